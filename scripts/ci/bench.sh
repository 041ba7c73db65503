#!/usr/bin/env bash
# CI: the benchmarks keep compiling and running. Each runs once on the smallest set-ups with a
# tiny time budget, and the table script reads the results; nothing is asserted on time.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --preset bench
targets=(cosim_bench)
if grep -q '^build cosim_bench_report:' build/bench/build.ninja; then
  targets+=(cosim_bench_report)
fi
cmake --build build/bench --target "${targets[@]}"

out=build/bench/ci-results
mkdir -p "$out"
rm -f "$out"/*.json
for program in "${targets[@]}"; do
  "build/bench/bench/$program" --sizes=1000 --interfaces=1,10 --benchmark_min_time=0.01 \
    --benchmark_out_format=json --benchmark_out="$out/$program.json"
done
# The command beside its peers, once on small files; a peer that is not installed (Ajv, unless
# bench/run.sh installed it) is skipped, so nothing is downloaded.
if [ -x build/bench/bench/cosim_bench_peak ]; then
  python3 bench/peers.py build/bench/tools/cosim-settings build/bench/bench/cosim_bench_peak \
    "$out/peers.json" --smoke --ajv build/bench/peers
fi
python3 bench/table.py "$out"/*.json >/dev/null
# The collective load of MPI jobs, where MPI is found.
if grep -q '^build cosim_bench_mpi:' build/bench/build.ninja; then
  VORN_BENCH_OUT="$out/mpi" bash bench/mpi.sh smoke >/dev/null
fi
