#!/bin/bash
# fuzz.sh [seconds]: builds the libFuzzer targets with clang in build-fuzz/ and runs each one
# on its seeds (fuzz/corpus/<target>/) for that many seconds (default 60), as many at once as
# there are cores. Fails when any run reports a fault; the input that caused it is kept in
# build-fuzz/runs/<target>/ next to the run's log. The seed is fixed (FUZZ_SEED, default 1), so
# every run walks the same inputs and a slower machine walks a prefix of them: CI fails only on
# inputs that were fuzzed here before it landed, or on a change. FUZZ_SEED=0 picks a new seed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DFUZZ=ON -DSANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --target fuzzers -j"$jobs"

runs=build-fuzz/runs
rm -rf "$runs"
mkdir -p "$runs"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp"

# A unit slower than 20 s is a hang; one allocation above 512 MB is more than any input
# the fuzzer makes (a few kilobytes) could describe.
run() {
    local t=$1 dir=$runs/$1
    mkdir -p "$dir/corpus" "$dir/tmp"
    local args=(-max_total_time="$seconds" -seed="${FUZZ_SEED:-1}" -timeout=20 -rss_limit_mb=2048 -malloc_limit_mb=512
                -print_final_stats=1 -artifact_prefix="$dir/")
    [ -f "fuzz/$t.dict" ] && args+=(-dict="fuzz/$t.dict")
    local rc=0
    TMPDIR="$dir/tmp" "build-fuzz/fuzz/$t" "${args[@]}" "$dir/corpus" "fuzz/corpus/$t" >"$dir/log" 2>&1 || rc=$?
    echo "$rc" >"$dir/rc"
}

mapfile -t targets < build-fuzz/fuzz/targets.txt
for t in "${targets[@]}"; do
    [ -n "$t" ] || continue
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    run "$t" &
done
wait

failed=0
for t in "${targets[@]}"; do
    [ -n "$t" ] || continue
    dir=$runs/$t
    rc=$(cat "$dir/rc")
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
    cov=$(grep -o 'cov: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
    ft=$(grep -o 'ft: [0-9]*' "$dir/log" | tail -1 | cut -d' ' -f2)
    if [ "$rc" = 0 ]; then
        echo "fuzz: $t: ${execs:-?} executions, cov ${cov:-?}, ft ${ft:-?}: no fault"
    else
        failed=1
        echo "fuzz: $t: FAULT (exit $rc) after ${execs:-?} executions; log $dir/log"
        grep -m1 -E 'ERROR: |runtime error|SUMMARY' "$dir/log" || true
        ls "$dir" | grep -E '^(crash|leak|timeout|oom|slow-unit)-' | sed "s|^|  input: $dir/|" || true
    fi
done
exit $failed
