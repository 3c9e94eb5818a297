#!/usr/bin/env bash
# Installs what is missing, builds the game of the release configuration (which regenerates the
# changed content) and starts it on content/. TARN_JOBS sets the build's parallelism (default: the
# core count); further arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/configs.sh"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" "${release_args[@]}" >/dev/null
cmake --build "$root/build/release" -j"${TARN_JOBS:-$(nproc)}" --target tarn content
exec "$root/build/release/tarn" "$root/content/" "$@"
