# The build configurations, shared by scripts/run.sh and scripts/test.sh so that both use one cache
# for build/release. Sourced, not run.
# The sanitizer builds keep line tables only (-g1): their reports name functions, files and lines all
# the same, at a fraction of the compile, link and disk of full debug information (for a debugger,
# configure a folder of your own with the default -g).
debug_info=(-DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
asan_args=(-DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=ON -DTARN_BENCHMARKS=OFF "${debug_info[@]}")
# The program users run, with its tests and the benchmarks: run.sh builds only the game out of it.
release_args=(-DCMAKE_BUILD_TYPE=Release -DTARN_TESTS=ON -DTARN_BENCHMARKS=ON)
# Only the tests of the threaded parts (target tarn_thread_tests).
tsan_args=(-DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE_THREAD=ON -DTARN_BENCHMARKS=OFF "${debug_info[@]}")
