#!/bin/sh
# Installs, from Debian's packages, what building the project and running it need; with
# --dev, also what its tests, benchmarks and static checks need; with other arguments, those
# packages instead. Packages already installed are skipped.
set -eu
# The default preset builds the libraries, the command, the Python and Fortran modules, the
# manual page and the test programs.
build="cmake ninja-build g++ gfortran pkg-config libgtest-dev libgmock-dev nlohmann-json3-dev \
libcli11-dev libsimdjson-dev python3-dev pybind11-dev help2man"
# The tests' runners and clients, MPI for the collective load and its tests, the benchmarks'
# libraries and peers (jq), and the static checks.
dev="python3-pytest python3-venv python3-pip mypy python3-jsonschema jq neovim \
nodejs graphviz libopenmpi-dev openmpi-bin python3-mpi4py libbenchmark-dev libboost-dev \
clang-tidy-14 clang-format iwyu"
if [ "${1:-}" = "--dev" ]; then
  packages="$build $dev"
  # For the language server's client tests; some builds of nodejs bring npm with them.
  command -v npm >/dev/null 2>&1 || packages="$packages npm"
elif [ "$#" -gt 0 ]; then
  packages="$*"
else
  packages="$build"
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
