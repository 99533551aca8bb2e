#!/bin/bash
# Installs the dependencies, builds, and runs every test (unit, gl and window labels); then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and a short fuzz run
# of every reader (FUZZ_SECONDS per target, default 60; 0 skips the fuzzing).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The system's GL, GTK+ and X libraries leak at exit: suppressed by library. A GLX window's DRI
# driver is unloaded before the leak report, so no suppression can name it: window tests run
# without leak checking (ASan still catches every memory error there).
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON
cmake --build build-asan -j"$jobs"
export UBSAN_OPTIONS=print_stacktrace=1
LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -LE window
ASAN_OPTIONS=detect_leaks=0 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs" -L window

seconds=${FUZZ_SECONDS:-60}
if [ "$seconds" != 0 ]; then
    bash scripts/fuzz.sh "$seconds"
fi
