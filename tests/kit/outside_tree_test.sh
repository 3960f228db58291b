#!/bin/sh
# A gauge built in an author's own folder outside the repository, on the
# frame found as a CMake package (find_package(GaugeFrame)), draws exactly
# as the same gauge built in gauges/: as loaded and after its click; and the
# package refuses a compiler that does not make 32-bit Windows DLLs.
# Usage: outside_tree_test.sh BUILD_FOLDER SOURCE_FOLDER  (BUILD_FOLDER holds panelhost.exe)
set -eu
build=$(cd "$1" && pwd)
. "$2/tests/kit/scratch_tree.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/outside-tree-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
copy_sources "$2" "$scratch/sources"
tree="$scratch/sources"
start=$(date +%s)

"$tree/tools/new-gauge.sh" far_box --generation second --build "$scratch/in-tree" >"$scratch/new-gauge.out" 2>&1 ||
  fail "new-gauge.sh far_box: $(cat "$scratch/new-gauge.out")"

# The author's repository: the gauge's folder and a CMakeLists.txt of their own.
mkdir "$scratch/author"
cp -R "$tree/gauges/far_box" "$scratch/author/far_box"
cat >"$scratch/author/CMakeLists.txt" <<'AUTHOR'
cmake_minimum_required(VERSION 3.25)
project(my_gauges C CXX)
find_package(GaugeFrame REQUIRED)
add_subdirectory(far_box)
AUTHOR
cmake -S "$scratch/author" -B "$scratch/outside" -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-i686.cmake" \
  -DGaugeFrame_DIR="$tree/frame" >"$scratch/configure.out" 2>&1 || fail "configure outside: $(cat "$scratch/configure.out")"
cmake --build "$scratch/outside" >"$scratch/build.out" 2>&1 || fail "build outside: $(cat "$scratch/build.out")"
[ -f "$scratch/outside/modules/FAR_BOX.gau" ] || fail "the outside build wrote no modules/FAR_BOX.gau"
echo "ok: built in the tree and outside it in $(($(date +%s) - start)) s"

cd "$build"
for where in in-tree outside; do
  wine_run "$where" panelhost.exe "$scratch/$where/modules/FAR_BOX.gau" -o "$scratch/$where.png" ||
    fail "FAR_BOX.gau built $where does not draw: $(cat "$scratch/$where.out")"
  wine_run "$where-clicked" panelhost.exe "$scratch/$where/modules/FAR_BOX.gau" -c 132,30 -o "$scratch/$where-clicked.png" ||
    fail "FAR_BOX.gau built $where, clicked: $(cat "$scratch/$where-clicked.out")"
done
cmp "$scratch/in-tree.png" "$scratch/outside.png" || fail "built outside, the gauge draws otherwise than built in the tree"
cmp "$scratch/in-tree-clicked.png" "$scratch/outside-clicked.png" ||
  fail "built outside, the gauge clicked draws otherwise than built in the tree"
cmp -s "$scratch/in-tree.png" "$scratch/in-tree-clicked.png" && fail "the click changed nothing: the comparison shows little"
echo "ok: built outside the tree, the gauge draws as built in it, as loaded and clicked ($(($(date +%s) - start)) s)"

# Configured for the machine's own compiler, the package says what it needs.
if cmake -S "$scratch/author" -B "$scratch/native" -DGaugeFrame_DIR="$tree/frame" >"$scratch/native.out" 2>&1; then
  fail "the package took a build that does not make 32-bit Windows DLLs"
fi
grep -q "GaugeFrame: modules are 32-bit Windows DLLs built by MinGW-w64's i686 g++" "$scratch/native.out" ||
  fail "configured natively, the package does not say what it needs: $(cat "$scratch/native.out")"
echo "ok: configured without the cross compiler, the package says it needs MinGW-w64's i686 g++"
