#!/usr/bin/env bash
# CI: builds the libFuzzer targets and runs each for a bounded time, seeded from the examples
# and from fuzz/corpus/. A crash, a leak or a sanitizer report fails the run; the input that
# caused it is left in build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds="${VORN_FUZZ_SECONDS:-60}"

# The fuzzers need clang and its sanitizer run-times, from Debian's packages.
sh scripts/install-deps.sh clang-14 libclang-rt-14-dev

cmake --preset fuzz
cmake --build --preset fuzz

build=build/fuzz
mkdir -p "$build/artifacts"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# fuzz TARGET SEED-FOLDER...: a fresh working corpus from the seeds, then a bounded run.
fuzz() {
  local target="$1"
  shift
  local corpus="$build/corpus/$target"
  rm -rf "$corpus"
  mkdir -p "$corpus"
  for seeds in "$@"; do find "$seeds" -maxdepth 1 -type f -exec cp {} "$corpus"/ \;; done
  echo "== $target, ${seconds} s"
  # libFuzzer reports every new input; keep that in a log and show its end, or all of it
  # when the run fails.
  local log="$build/$target.log"
  # A dictionary that the build writes (from the query table) wins over the checked-in one.
  local dict="$build/fuzz/${target#fuzz_}.dict"
  [ -f "$dict" ] || dict="fuzz/${target#fuzz_}.dict"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -dict="$dict" \
    -artifact_prefix="$build/artifacts/$target-" "$corpus" > "$log" 2>&1; then
    cat "$log"
    echo "$target failed; the input is in $build/artifacts/"
    return 1
  fi
  tail -n 12 "$log"
}

fuzz fuzz_settings_file fuzz/corpus/settings-file examples
fuzz fuzz_key_resolution fuzz/corpus/key-resolution
fuzz fuzz_query_dispatch fuzz/corpus/query-dispatch
fuzz fuzz_language_server fuzz/corpus/language-server
