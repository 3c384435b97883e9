#!/usr/bin/env bash
# The library as an outside developer gets it: installs the library and its
# development files into a scratch prefix other than the configured one,
# then builds the plain C program against that tree twice, through
# pkg-config and through CMake's find_package, and runs both (the second
# also once installed, away from its build tree).
#   installed_library_test.sh BUILD_DIR C_COMPILER C_FLAGS
set -euo pipefail
build=$1 cc=$2 cflags=$3
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

for component in library development; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
test ! -e "$prefix/bin" || { echo "the library's packages install programs" >&2; exit 1; }

pc=$(find "$prefix" -name tavrolib.pc)
# shellcheck disable=SC2046,SC2086
"$cc" $cflags -std=c11 -o "$scratch/by-pkg-config" "$here/../outside/outside_program.c" \
  $(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs tavrolib)
mkdir "$scratch/root-1"
TAVRO_ROOT=$scratch/root-1 "$scratch/by-pkg-config" "$scratch/root-1"

cmake -S "$here/consumer" -B "$scratch/consumer" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_C_FLAGS="$cflags" -DOUTSIDE_PROGRAM="$here/../outside/outside_program.c" >/dev/null
cmake --build "$scratch/consumer" >/dev/null
mkdir "$scratch/root-2"
TAVRO_ROOT=$scratch/root-2 "$scratch/consumer/by-cmake" "$scratch/root-2"
cmake --install "$scratch/consumer" --prefix "$scratch/consumer-installed" >/dev/null
mkdir "$scratch/root-3"
TAVRO_ROOT=$scratch/root-3 "$scratch/consumer-installed/bin/by-cmake" "$scratch/root-3"
echo "built and ran against the installed library: pkg-config and find_package(TavroLib)"
