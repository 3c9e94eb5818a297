# The build configurations, shared by scripts/run.sh and scripts/test.sh so that both use one cache
# for build/release. Sourced, not run.
asan_args=(-DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=ON -DTARN_BENCHMARKS=OFF)
# The program users run, with its tests and the benchmarks: run.sh builds only the game out of it.
release_args=(-DCMAKE_BUILD_TYPE=Release -DTARN_TESTS=ON -DTARN_BENCHMARKS=ON)
# Only the tests of the threaded parts (target tarn_thread_tests).
tsan_args=(-DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE_THREAD=ON -DTARN_BENCHMARKS=OFF)
