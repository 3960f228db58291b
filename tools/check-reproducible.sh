#!/bin/sh
# Builds the gauge modules again, from a copy of the sources in another folder
# into another build folder, and fails unless every .gau and its symbol file
# are byte for byte the ones already built: a module may depend on its
# sources, the tools and the flags, never on where or when it was built.
# Usage: tools/check-reproducible.sh <modules folder> <build type> <version> <module>...
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
built=$1
build_type=$2
version=$3
shift 3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gauge-rebuild.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# What configuring the project reads; no build folder, no repository data.
mkdir "$scratch/sources"
(cd "$root" && tar cf - CMakeLists.txt cmake frame gauges host tools) | (cd "$scratch/sources" && tar xf -)
cmake -S "$scratch/sources" -B "$scratch/build" -DCMAKE_TOOLCHAIN_FILE="$scratch/sources/cmake/mingw-i686.cmake" \
  -DCMAKE_BUILD_TYPE="$build_type" -DGAUGES_VERSION="$version" -DBUILD_TESTING=OFF >/dev/null
# Each module's unstripped twin writes its symbol file, which must not
# depend on the place either.
cmake --build "$scratch/build" -j 2 --target "$@" $(printf '%s_unstripped ' "$@") >/dev/null

status=0
for module in "$@"; do
  for file in "$module.gau" "$module.sym"; do
    if ! cmp "$built/$file" "$scratch/build/modules/$file"; then
      echo "$file differs when built in $scratch" >&2
      status=1
    fi
  done
done
[ $status -eq 0 ] && echo "$# modules and their symbol files rebuilt elsewhere are byte for byte the same"
exit $status
