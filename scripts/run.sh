#!/usr/bin/env bash
# Installs what is missing, builds the release configuration (which regenerates the changed content)
# and starts the game on content/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DTARN_TESTS=OFF -DTARN_BENCHMARKS=OFF >/dev/null
cmake --build "$root/build/release" -j"$(nproc)"
exec "$root/build/release/tarn" "$root/content/" "$@"
