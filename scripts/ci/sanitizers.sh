#!/usr/bin/env bash
# CI: the whole test suite once under AddressSanitizer with UndefinedBehaviorSanitizer (no
# recovery, leaks fail), and once under ThreadSanitizer, which the concurrent-readers test
# needs to be evidence of the store's threading contract.
set -euo pipefail
cd "$(dirname "$0")/../.."

cmake --workflow --preset asan
cmake --workflow --preset tsan
