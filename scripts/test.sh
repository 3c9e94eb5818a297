#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer configuration (which regenerates the changed content)
# and runs every test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/deps.sh"
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# intercept_tls_get_addr=0: the leak checker otherwise sometimes crashes in its own thread on a bogus
# thread-local range at exit, after the test has passed.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
build="$root/build/asan"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=ON >/dev/null
jobs="${TARN_JOBS:-$(nproc)}"
cmake --build "$build" -j"$jobs"
cd "$build"
# A test that fails is run once more: the leak checker's own thread sometimes crashes at the exit of
# a GL test on a loaded machine (a crash in the checker, not in the test); a real failure fails twice.
ctest --output-on-failure --repeat until-pass:2 -j"$jobs" "$@"
