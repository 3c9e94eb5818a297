#!/usr/bin/env bash
# Installs what is missing, then builds three configurations side by side and tests them in turn: the
# address and undefined-behaviour sanitizer build (build/asan), the release build that scripts/run.sh
# makes (build/release) and the thread sanitizer build of the threaded parts' tests (build/tsan). A
# configuration that does not build stops the command; a failed test fails it, after the other
# configurations ran. Arguments go to every ctest call; TARN_JOBS sets the parallelism (default: the
# core count).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/configs.sh"
"$root/scripts/deps.sh"
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# intercept_tls_get_addr=0: a fault of the sanitizer runtime (GCC up to 13): its __tls_get_addr hook
# takes a dynamic thread-local block of glibc 2.25 and later for the old layout with a header when the
# block happens to start at that header's size past a page, reads a bogus range from before it, and
# the leak checker crashes scanning it at exit. The GL driver's libraries, loaded at run time, make such
# blocks in every GL test; the tests had passed. Our code makes no dynamic thread-local blocks.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
jobs="${TARN_JOBS:-$(nproc)}"

times=()
failed=()
ctest_args=("$@")
# name, build folder, build target ("all" for everything), then the cmake arguments.
configurations=(
    "asan $root/build/asan all"
    "release $root/build/release all"
    "tsan $root/build/tsan tarn_thread_tests"
)
configure() {
    local build="$1"
    shift
    cmake -S "$root" -B "$build" "$@" >/dev/null
}
# Once more one job at a time, so that the first compiler message of a configuration that does not
# build comes last.
report_build_failure() {
    local name build target
    for entry in "${configurations[@]}"; do
        read -r name build target <<<"$entry"
        if ! cmake --build "$build" -j"$jobs" --target "$target" >/dev/null 2>&1; then
            cmake --build "$build" -j1 --target "$target" 2>&1 | tail -n 40 >&2 || true
            echo "test.sh: the $name configuration does not build; nothing is reported as passed" >&2
            exit 1
        fi
    done
    echo "test.sh: the build failed; nothing is reported as passed" >&2
    exit 1
}

start=$SECONDS
echo "== building build/asan, build/release and build/tsan"
configure "$root/build/asan" "${asan_args[@]}" && configure "$root/build/release" "${release_args[@]}" &&
    configure "$root/build/tsan" "${tsan_args[@]}" || report_build_failure
# Every configuration writes the generated content into content/: one at a time, before the rest.
for entry in "${configurations[@]}"; do
    read -r name build target <<<"$entry"
    cmake --build "$build" -j"$jobs" --target content || report_build_failure
done
# The three builds share one pool of jobs, so that one configuration's links and last files leave
# no core idle.
{
    echo ".PHONY: all asan release tsan"
    echo "all: asan release tsan"
    for entry in "${configurations[@]}"; do
        read -r name build target <<<"$entry"
        printf '%s:\n\t+$(MAKE) --no-print-directory -C %s %s\n' "$name" "$build" "$target"
    done
} | make -j"$jobs" --no-print-directory -f - all || report_build_failure
times+=("$(printf '%-8s %5ds' "build" $((SECONDS - start)))")

for entry in "${configurations[@]}"; do
    read -r name build target <<<"$entry"
    echo "== $name: testing"
    start=$SECONDS
    result=passed
    if ! (cd "$build" && ctest --output-on-failure -j"$jobs" "${ctest_args[@]}"); then
        result=FAILED
        failed+=("$name")
    fi
    times+=("$(printf '%-8s test %5ds  %s' "$name" $((SECONDS - start)) "$result")")
done

# The failed tests once more at the end, where a log cut to its last lines still shows them: each
# one's name and the last lines of its output, read from ctest's record of the run.
report_failed_tests() {
    local name="$1" build="$2" log="$2/Testing/Temporary/LastTest.log"
    local list="$2/Testing/Temporary/LastTestsFailed.log"
    [ -f "$list" ] || return 0
    echo "== $name: failed tests"
    sed 's/^[0-9]*://' "$list"
    [ -f "$log" ] || return 0
    while IFS= read -r test; do
        echo "-- $name: $test (the output's last lines)"
        awk -v want="$test" '
            index($0, "Testing: ") && substr($0, index($0, "Testing: ") + 9) == want { on = 1; n = 0; next }
            on && /^<end of output>$/ { on = 0; next }
            on { lines[n++ % 40] = $0 }
            END { for (i = (n > 40 ? n - 40 : 0); i < n; ++i) print lines[i % 40] }' "$log"
    done < <(sed 's/^[0-9]*://' "$list")
}

for entry in "${configurations[@]}"; do
    read -r name build target <<<"$entry"
    if [[ " ${failed[*]:-} " == *" $name "* ]]; then
        report_failed_tests "$name" "$build"
    fi
done

echo "== times (TARN_JOBS=$jobs)"
printf '%s\n' "${times[@]}"
echo "== disk"
du -sh "$root"/build/asan "$root"/build/release "$root"/build/tsan 2>/dev/null || true
if [ ${#failed[@]} -gt 0 ]; then
    echo "test.sh: tests failed in: ${failed[*]}" >&2
    exit 1
fi
echo "test.sh: all configurations passed"
