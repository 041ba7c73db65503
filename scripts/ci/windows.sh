#!/usr/bin/env bash
# CI: cross-builds for 64-bit Windows with MinGW-w64 the library, the settings-file loader,
# cosim-settings.exe and all their tests, and runs the tests under Wine: the export-table
# checks of both DLLs (windows_exports_*), the DOT of the Windows command rendered by the
# build machine's Graphviz (windows_graph_renders_with_dot) and its output on a console that
# Wine opens on a terminal made by script (windows_console_shows_utf8).
set -euo pipefail
cd "$(dirname "$0")/../.."

sh scripts/install-deps.sh cmake ninja-build libgtest-dev g++-mingw-w64-x86-64-posix wine wine64 \
  nlohmann-json3-dev libcli11-dev graphviz bsdutils

# Wine, quiet and without dialogs, in a prefix of its own that every run starts afresh. The
# test preset names the same prefix.
build=build/mingw
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX="$PWD/$build/wineprefix"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
stopWine() { wineserver -k 2>/dev/null || true; }
trap stopWine EXIT
# One server for the whole run, rather than one started for each test program.
wineserver -p
timeout 300 wineboot -i >/dev/null 2>&1

# VORN_WINDOWS_JOBS caps the parallel jobs on a shared machine.
jobs="${VORN_WINDOWS_JOBS:-$(nproc)}"
timeout 300 cmake --preset mingw >/dev/null
timeout 1200 cmake --build --preset mingw -j "$jobs"
# A test program that Wine fails to start under load ends at once with no output; each
# failing test is run once more, and a failure's output is shown.
timeout 1200 ctest --preset mingw -j "$jobs" --output-on-failure --repeat until-pass:2
