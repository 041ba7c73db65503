#!/bin/sh
# Installs a test's node project from its lock file into WORKDIR (once per lock file) and runs
# its SCRIPT there with the ARGUMENTs. Exits 77 (skipped) without node or npm.
# Usage: node_project_test.sh PROJECT WORKDIR SCRIPT [ARGUMENT...]
set -eu
project=$(cd "$1" && pwd)
workdir=$2
script=$3
shift 3
for tool in node npm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs nodejs and npm)"
    exit 77
  fi
done
mkdir -p "$workdir"
if ! cmp -s "$project/package-lock.json" "$workdir/package-lock.json" ||
  [ ! -d "$workdir/node_modules" ]; then
  cp "$project/package.json" "$project/package-lock.json" "$workdir/"
  (cd "$workdir" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$project/$script" "$workdir/"
exec node "$workdir/$script" "$@"
