#!/usr/bin/env bash
# Builds the benchmarks, runs the whole suite and prints the table of figures and ratios, with
# each goal beside its ratio. Progress goes to stderr, the table to stdout.
#   bench/run.sh                       sizes 1000, 100000 and 1000000
#   bench/run.sh 1000 100000           fewer sizes
# Each size runs in a program of its own, its benchmarks in random order over five
# repetitions, so that a burst of load elsewhere on the machine does not fall on one side of
# a ratio only; the table keeps the fastest repetition.
set -euo pipefail
cd "$(dirname "$0")/.."

sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 100000 1000000)

cmake --preset bench >/dev/null
targets=(cosim_bench)
if grep -q '^build cosim_bench_report:' build/bench/build.ninja; then
  targets+=(cosim_bench_report)
fi
cmake --build build/bench --target "${targets[@]}" >&2

out=${VORN_BENCH_OUT:-build/bench/results}
mkdir -p "$out"
rm -f "$out"/*.json
common=(--benchmark_repetitions=5 --benchmark_min_time=0.2 --benchmark_enable_random_interleaving=true
        --benchmark_out_format=json)
for size in "${sizes[@]}"; do
  for program in "${targets[@]}"; do
    "build/bench/bench/$program" "${common[@]}" --sizes="$size" --interfaces=none \
      --benchmark_out="$out/$program-$size.json" >&2
  done
done
build/bench/bench/cosim_bench "${common[@]}" --sizes=none \
  --benchmark_out="$out/cosim_bench-fixed.json" >&2
if [[ " ${targets[*]} " == *" cosim_bench_report "* ]]; then
  build/bench/bench/cosim_bench_report "${common[@]}" --sizes=none --mistakes=1000,2000,4000,8000 \
    --benchmark_out="$out/cosim_bench_report-check.json" >&2
fi
python3 bench/table.py "$out"/*.json
