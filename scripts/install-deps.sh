#!/bin/sh
# Installs, from Debian's packages, what building and testing the project needs; with
# arguments, those packages instead. Packages already installed are skipped.
set -eu
if [ "$#" -gt 0 ]; then
  packages="$*"
else
  packages="cmake ninja-build g++ gfortran pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
nlohmann-json3-dev libcli11-dev libsimdjson-dev libboost-dev graphviz clang-tidy-14 iwyu \
python3-dev pybind11-dev python3-pytest mypy python3-jsonschema neovim nodejs \
libopenmpi-dev openmpi-bin python3-mpi4py"
  # For the language server's client tests; some builds of nodejs bring npm with them.
  command -v npm >/dev/null 2>&1 || packages="$packages npm"
fi
missing=""
for package in $packages; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $package"
done
[ -z "$missing" ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing >/dev/null
