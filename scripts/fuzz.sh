#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with clang (build-fuzz/) and runs
# each of them for a while:
#   scripts/fuzz.sh [SECONDS] [-j JOBS] [TARGET...]
# SECONDS per target (default 30); JOBS targets at a time (default 1); all
# targets unless some are named.  Each target starts from its seed corpus
# (tests/fuzz/corpus/NAME, and the files of the shared test data that
# tests/fuzz/shared_seeds.tsv names) and the corpus it grew in earlier runs
# (build-fuzz/corpus/NAME).  Prints executions, executions per second and
# coverage per target, and every crash, leak, timeout or out-of-memory input
# (kept in build-fuzz/artifacts/NAME); the status is 1 if there was any.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=30
jobs=1
wanted=()
while [ $# -gt 0 ]; do
    case "$1" in
    -j)
        jobs="$2"
        shift 2
        ;;
    [0-9]*)
        seconds="$1"
        shift
        ;;
    *)
        wanted+=("$1")
        shift
        ;;
    esac
done

dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVIX_FUZZ=ON \
    -DOVIX_BUILD_TESTS=OFF -DOVIX_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" --target fuzz_targets -j "$(nproc)" >/dev/null

# The shared test data (small Netlib files, MIPs and TSP instances) that
# tests/fuzz/shared_seeds.tsv adds to the seed corpora.
data="$PWD/../shared/data"

# Memory per target: far above what any reader needs for the inputs it gets.
rss_limit_mb=2048
# An input that one read and write takes this long for is reported.
timeout_s=30

run_target() { # run_target NAME BINARY DICT SEEDS
    local name="$1" binary="$2" dict="$3" seeds="$4"
    local corpus="$dir/corpus/$name" artifacts="$dir/artifacts/$name"
    mkdir -p "$corpus" "$artifacts"
    local status=0
    # The seeds taken from the shared test data, copied fresh for each run.
    local shared="$dir/shared-seeds/$name"
    rm -rf "$shared"
    mkdir -p "$shared"
    while IFS=$'\t' read -r target path; do
        if [ "$target" = "$name" ] && [ -f "$data/$path" ]; then cp "$data/$path" "$shared/"; fi
    done < <(grep -v '^#' tests/fuzz/shared_seeds.tsv)
    "$binary" "$corpus" "$seeds" "$shared" -dict="$dict" -max_total_time="$seconds" \
        -rss_limit_mb="$rss_limit_mb" -timeout="$timeout_s" -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" >"$dir/logs/$name.log" 2>&1 || status=$?
    echo "$status" >"$dir/logs/$name.status"
}

mkdir -p "$dir/logs"
names=()
while IFS=$'\t' read -r name binary dict seeds; do
    if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then continue; fi
    names+=("$name")
    rm -f "$dir/logs/$name.log" "$dir/logs/$name.status"
    run_target "$name" "$binary" "$dict" "$seeds" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
done <"$dir/tests/fuzz/targets.tsv"
wait

if [ ${#names[@]} -eq 0 ]; then
    echo "fuzz: no such target: ${wanted[*]}" >&2
    exit 2
fi

failed=0
printf '%-12s %12s %10s %8s %8s %8s  %s\n' target executions exec/s cov ft rss_mb result
for name in "${names[@]}"; do
    log="$dir/logs/$name.log"
    stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n 1; }
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
    cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    result=ok
    if [ "$(cat "$dir/logs/$name.status")" != 0 ]; then
        result="FAILED (see $log)"
        failed=1
    fi
    printf '%-12s %12s %10s %8s %8s %8s  %s\n' "$name" "$(stat number_of_executed_units)" \
        "$(stat average_exec_per_sec)" "${cov:-?}" "${ft:-?}" "$(stat peak_rss_mb)" "$result"
done
for name in "${names[@]}"; do
    for f in "$dir/artifacts/$name"/*; do
        [ -e "$f" ] || continue
        echo "fuzz: $name: $f"
        failed=1
    done
done
exit $failed
