#!/usr/bin/env bash
# CI: the static checks over the library (src/), the store (kernel/), the settings catalogue
# (catalogue/), the loader (loader/), the command (tools/) and the bindings (bindings/):
# clang-tidy with the checks of .clang-tidy, and include-what-you-use for includes that nothing
# uses. Any warning fails the run, and each is printed as file:line.
#   bash scripts/ci/clang-tidy.sh            every file
#   bash scripts/ci/clang-tidy.sh FILE...    only these (paths from the repository root)
# VORN_TIDY_JOBS sets how many files are checked at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"

sh scripts/install-deps.sh --dev

build=build/clang-tidy
jobs="${VORN_TIDY_JOBS:-$(nproc)}"
logs="$build/logs"

# Only a configured tree is needed: compile_commands.json and the generated headers.
mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DVORN_COSIM_BUILD_TESTS=OFF -DVORN_COSIM_BUILD_BENCHMARKS=OFF > "$build/configure.log" 2>&1 ||
  { cat "$build/configure.log"; exit 1; }

if [ "$#" -gt 0 ]; then
  files=()
  for file in "$@"; do files+=("$root/$file"); done
else
  mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    grep -E "^$root/(src|kernel|catalogue|loader|tools|bindings)/" | sort -u)
fi
[ "${#files[@]}" -gt 0 ] || { echo "no source files found in $build/compile_commands.json"; exit 1; }

rm -rf "$logs"
mkdir -p "$logs"
started=$SECONDS

# One log per file, so that parallel runs do not mix their lines.
echo "== clang-tidy: ${#files[@]} files, $jobs at a time"
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
  'log="$2/$(echo "$1" | tr / _).log"; clang-tidy-14 -p "$3" --quiet "$1" > "$log" 2>&1 || true' \
  _ {} "$logs" "$build"

# include-what-you-use, read for its "should remove" lists only: what it would add is a matter
# of taste, an include that nothing uses is not.
echo "== include-what-you-use: unused includes"
iwyu_tool -j "$jobs" -p "$build" "${files[@]}" -- -Xiwyu --no_fwd_decls \
  -Xiwyu "--mapping_file=$root/scripts/ci/iwyu.imp" > "$logs/iwyu.out" 2>&1 || true
awk '
  / should remove these lines:$/ { file = $1; removing = 1; next }
  removing && /^- #include/ {
    line = $0; sub(/.*lines /, "", line); sub(/-.*/, "", line)
    include = $0; sub(/^- /, "", include); sub(/ +\/\/.*/, "", include)
    print file ":" line ": warning: " include " is not used [include-what-you-use]"
    next
  }
  { removing = 0 }
  /(fatal )?error: / { print }
' "$logs/iwyu.out" > "$logs/iwyu.log"

# Each finding once (a header's is reported for every file that includes it), as file:line.
findings="$build/findings.txt"
cat "$logs"/*.log | grep -E ': (warning|error): ' | sed "s|^$root/||" | sort -u > "$findings" || true

elapsed=$((SECONDS - started))
if [ -s "$findings" ]; then
  cat "$findings"
  echo
  echo "$(wc -l < "$findings") findings in $(cut -d: -f1 "$findings" | sort -u | wc -l) files" \
    "(${elapsed} s); the full output is in $logs/"
  exit 1
fi
echo "no findings in ${#files[@]} files (${elapsed} s)"
