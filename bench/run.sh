#!/usr/bin/env bash
# Builds the benchmarks, runs the whole suite and prints the table of figures and ratios, with
# each goal beside its ratio. Progress goes to stderr, the table to stdout.
#   bench/run.sh                      every size, three repetitions of each benchmark
#   bench/run.sh --sizes=1000,100000  fewer sizes; other arguments go to Google Benchmark
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
targets=(cosim_bench)
if grep -q '^build cosim_bench_report:' build/bench/build.ninja; then
  targets+=(cosim_bench_report)
fi
cmake --build build/bench --target "${targets[@]}" >&2

out=${VORN_BENCH_OUT:-build/bench/results}
mkdir -p "$out"
rm -f "$out"/*.json
common=(--benchmark_repetitions=3 --benchmark_min_time=0.2 --benchmark_out_format=json)
for program in "${targets[@]}"; do
  "build/bench/bench/$program" "${common[@]}" --benchmark_out="$out/$program.json" "$@" >&2
done
python3 bench/table.py "$out"/*.json
