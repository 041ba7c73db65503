#!/usr/bin/env bash
# CI: every C and C++ file of the repository as .clang-format lays it out. Prints each file
# that differs, with the difference, and fails; `bash scripts/ci/format.sh --fix` reformats them.
set -euo pipefail
cd "$(dirname "$0")/../.."

sh scripts/install-deps.sh clang-format

fix=false
[ "${1:-}" = "--fix" ] && fix=true
status=0
while IFS= read -r file; do
  if $fix; then
    clang-format -i "$file"
  elif ! clang-format "$file" | cmp -s - "$file"; then
    echo "$file: not formatted; run: clang-format -i $file (or bash scripts/ci/format.sh --fix)"
    clang-format "$file" | diff -u "$file" - | head -40 || true
    status=1
  fi
done < <(git ls-files '*.c' '*.cpp' '*.h')
exit "$status"
