#!/bin/sh
# Installs the protocol libraries from the lock file into WORKDIR (once per lock file) and
# runs the protocol test against the server. Exits 77 (skipped) without node or npm.
# Usage: protocol_client_test.sh WORKDIR COSIM_SETTINGS EXAMPLES
set -eu
workdir=$1
here=$(cd "$(dirname "$0")/protocol-client" && pwd)
for tool in node npm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs nodejs and npm)"
    exit 77
  fi
done
mkdir -p "$workdir"
if ! cmp -s "$here/package-lock.json" "$workdir/package-lock.json" ||
  [ ! -d "$workdir/node_modules" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$workdir/"
  (cd "$workdir" && npm ci --no-audit --no-fund --loglevel=error)
fi
cp "$here/protocol-client.test.js" "$workdir/"
exec node "$workdir/protocol-client.test.js" "$2" "$3"
