#!/usr/bin/env bash
# Builds the benchmarks, runs the whole suite and prints the table of figures and ratios, with
# each goal beside its ratio. Progress goes to stderr, the table to stdout.
#   bench/run.sh                       sizes 1000, 100000 and 1000000
#   bench/run.sh 1000 100000           fewer sizes
#   bench/run.sh peers                 the command beside its peers only (about 5 minutes)
# Each size runs in a program of its own, its benchmarks in random order over five
# repetitions, so that a burst of load elsewhere on the machine does not fall on one side of
# a ratio only; the table keeps the fastest repetition. Then bench/peers.py runs the command,
# Ajv, python3-jsonschema and jq as processes on copies of the examples, in interleaved rounds;
# Ajv comes from the npm project bench/peers, installed from its lock file.
set -euo pipefail
cd "$(dirname "$0")/.."

peers_only=false
if [ "${1:-}" = peers ]; then
  peers_only=true
  shift
fi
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
peers() {
  if [ ! -x build/bench/bench/cosim_bench_peak ]; then
    echo "peers: skipped, cosim_bench_peak is not built (it needs the command and POSIX)" >&2
    return
  fi
  local project=build/bench/peers
  if command -v npm >/dev/null 2>&1 &&
    { ! cmp -s bench/peers/package-lock.json "$project/package-lock.json" ||
      [ ! -d "$project/node_modules" ]; }; then
    mkdir -p "$project"
    cp bench/peers/package.json bench/peers/package-lock.json "$project/"
    (cd "$project" && npm ci --no-audit --no-fund --loglevel=error) >&2
  fi
  python3 bench/peers.py build/bench/tools/cosim-settings build/bench/bench/cosim_bench_peak \
    "$out/peers.json" --ajv "$project" >&2
}
if $peers_only; then
  peers
  python3 bench/table.py "$out"/*.json
  exit 0
fi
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
peers
python3 bench/table.py "$out"/*.json
