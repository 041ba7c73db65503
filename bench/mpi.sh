#!/usr/bin/env bash
# The collective load of MPI jobs against every rank reading the file itself: builds
# cosim_bench_mpi, writes the generated set-ups, runs each way on 1 to 64 ranks and prints the
# table of doc/mpi.md. Progress goes to stderr, the table to stdout.
#   bench/mpi.sh          the table of doc/mpi.md
#   bench/mpi.sh smoke    one small set-up on two ranks, to show that it runs
# A rank of the million-value set-up peaks near 365 MiB, so that set-up runs on up to 16
# ranks; 64 ranks load the 100,000-value one. More ranks than cores are oversubscribed.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset bench >/dev/null
cmake --build build/bench --target cosim_bench_mpi >&2
program=build/bench/bench/cosim_bench_mpi
out=${VORN_BENCH_OUT:-build/bench/mpi}
mkdir -p "$out"
rm -f "$out"/*.json

mpirun=(mpirun --oversubscribe)
[ "$(id -u)" -ne 0 ] || mpirun+=(--allow-run-as-root)

run() {  # run VALUES RANKS...
  local values=$1
  shift
  local setup="$out/setup-$values.json"
  [ -e "$setup" ] || "$program" --write-setup="$setup" --values="$values"
  for ranks in "$@"; do
    for way in collective each; do
      echo "== $values values, $ranks ranks, $way" >&2
      "${mpirun[@]}" -n "$ranks" "$program" --file="$setup" --way="$way" \
        --benchmark_out_format=json --benchmark_out="$out/$values-$ranks-$way.json" >&2
    done
  done
}
if [ "${1:-}" = smoke ]; then
  run 1000 2
else
  run 1000000 1 4 16
  run 100000 1 4 16 64
fi

python3 - "$out" <<'PY'
import json, pathlib, sys

rows = {}
for path in sorted(pathlib.Path(sys.argv[1]).glob("*-*-*.json")):
    values, ranks, way = path.stem.split("-")
    run = json.loads(path.read_text())["benchmarks"][0]
    rows.setdefault((int(values), int(ranks)), {})[way] = run

print("| Values | Ranks | Collective load | Every rank reads | Ratio | Peak per rank, collective | Peak per rank, every rank reads |")
print("|---:|---:|---:|---:|---:|---:|---:|")
for (values, ranks), ways in sorted(rows.items(), key=lambda item: (-item[0][0], item[0][1])):
    one, each = ways["collective"], ways["each"]
    print(f"| {values:,} | {ranks} | {one['real_time']:.0f} ms | {each['real_time']:.0f} ms "
          f"| {one['real_time'] / each['real_time']:.2f} | {one['peak_MiB_max']:.0f} MiB "
          f"| {each['peak_MiB_max']:.0f} MiB |")
PY
