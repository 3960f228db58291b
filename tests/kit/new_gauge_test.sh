#!/bin/sh
# The new-gauge command as an author uses it, in a copy of the sources: a
# gauge of each generation is written and built, and each
#   - draws at the size of its bitmaps, from its own bitmaps/ folder;
#   - shows its variable: drawn with the variable at the value its click
#     asks the host for, it is what it draws after that click, and it is
#     not what it draws as loaded;
#   - passes gaugecheck at level 10;
#   - passes its own scenario: the expected files new-gauge.sh writes when
#     it builds, or, for a gauge only written, once --update has written
#     them (until then the scenario fails and says to run --update);
# and a bitmap the host cannot draw, dropped into a gauge's bitmaps/, stops
# its build with the file and the reason.
# The first is built by new-gauge.sh; the second is only written, then built
# by its target, with no cmake run: the build finds the new folder itself.
# Usage: new_gauge_test.sh BUILD_FOLDER SOURCE_FOLDER  (BUILD_FOLDER holds
# panelhost.exe and gaugecheck.exe)
set -eu
build=$(cd "$1" && pwd)
. "$2/tests/kit/scratch_tree.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/new-gauge-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
copy_sources "$2" "$scratch/sources"
tree="$scratch/sources"
start=$(date +%s)
# Ninja reloads its build file after the glob has changed it, so that a
# target named on the command line may be one the new folder brought.
cmake -S "$tree" -B "$scratch/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$tree/cmake/mingw-i686.cmake" \
  -DBUILD_TESTING=OFF >"$scratch/configure.out" 2>&1 || fail "configure: $(cat "$scratch/configure.out")"

"$tree/tools/new-gauge.sh" needle_dial --generation first --build "$scratch/build" --tools "$build" >"$scratch/first.out" 2>&1 ||
  fail "new-gauge.sh needle_dial --generation first: $(cat "$scratch/first.out")"
"$tree/tools/new-gauge.sh" code_box --generation second --no-build >"$scratch/second.out" 2>&1 ||
  fail "new-gauge.sh code_box --generation second: $(cat "$scratch/second.out")"
cmake --build "$scratch/build" --target CODE_BOX >"$scratch/build.out" 2>&1 ||
  fail "the new folder's target does not build without a cmake run: $(cat "$scratch/build.out")"
echo "ok: both gauges written and built in $(($(date +%s) - start)) s"
for file in needle_dial/needle_dial.cpp needle_dial/bitmaps/4096.bmp needle_dial/bitmaps/8192.bmp \
  needle_dial/scenarios/needle_dial.scenario code_box/code_box.cpp code_box/bitmaps/256.bmp code_box/code_box.rc \
  code_box/scenarios/code_box.scenario; do
  [ -f "$tree/gauges/$file" ] || fail "new-gauge.sh did not write gauges/$file"
done

cd "$build"
# check_gauge MODULE SIZE VARIABLE VALUE EVENT POINT: the module drawn, clicked
# at POINT (inside its area 1), which sends EVENT and sets VARIABLE to VALUE,
# and checked.
check_gauge() {
  module="$scratch/build/modules/$1.gau"
  [ -f "$module" ] || fail "$1.gau was not built"
  wine_run "$1-as-loaded" panelhost.exe "$module" -o "$scratch/$1-as-loaded.png" ||
    fail "$1 does not draw: $(cat "$scratch/$1-as-loaded.out")"
  grep -q "wrote .*, $2 pixels" "$scratch/$1-as-loaded.out" || fail "$1 is not drawn at $2: $(cat "$scratch/$1-as-loaded.out")"
  wine_run "$1-set" panelhost.exe "$module" -q -s "$3=$4" -o "$scratch/$1-set.png" || fail "$1 with $3=$4"
  wine_run "$1-clicked" panelhost.exe "$module" -c "$6" -o "$scratch/$1-clicked.png" ||
    fail "$1 clicked: $(cat "$scratch/$1-clicked.out")"
  grep -q "^key event $5, value 0, from $1" "$scratch/$1-clicked.out" ||
    fail "$1's click did not send $5: $(cat "$scratch/$1-clicked.out")"
  cmp -s "$scratch/$1-clicked.png" "$scratch/$1-set.png" || fail "$1 clicked is not drawn as with $3=$4"
  ! cmp -s "$scratch/$1-clicked.png" "$scratch/$1-as-loaded.png" || fail "$1 clicked is drawn as loaded"
  echo "ok: $1 draws at $2, its click sends $5 and it then shows $3=$4"
  wine_run "$1-check" gaugecheck.exe "$module" --level 10 || fail "gaugecheck --level 10 fails $1: $(cat "$scratch/$1-check.out")"
  echo "ok: gaugecheck --level 10 passes $1: $(tail -n 1 "$scratch/$1-check.out")"
}
# Its own scenario: the first gauge's expected files, written by new-gauge.sh,
# hold on a second run; the second's are missing until --update writes them.
scenario_of() { echo "$tree/gauges/$1/scenarios/$1.scenario"; }
[ -f "$tree/gauges/needle_dial/scenarios/needle_dial/clicked.png" ] ||
  fail "new-gauge.sh did not write the scenario's expected files: $(cat "$scratch/first.out")"
wine_run needle-dial-expect gaugecheck.exe "$scratch/build/modules/NEEDLE_DIAL.gau" --expect "$(scenario_of needle_dial)" ||
  fail "NEEDLE_DIAL fails its own scenario: $(cat "$scratch/needle-dial-expect.out")"
if wine_run code-box-unwritten gaugecheck.exe "$scratch/build/modules/CODE_BOX.gau" --expect "$(scenario_of code_box)"; then
  fail "CODE_BOX passes a scenario with no expected files"
fi
grep -q -- "--update" "$scratch/code-box-unwritten.out" || fail "missing expected files do not say to run --update"
wine_run code-box-update gaugecheck.exe "$scratch/build/modules/CODE_BOX.gau" --expect "$(scenario_of code_box)" --update ||
  fail "CODE_BOX's expected files: $(cat "$scratch/code-box-update.out")"
wine_run code-box-expect gaugecheck.exe "$scratch/build/modules/CODE_BOX.gau" --expect "$(scenario_of code_box)" ||
  fail "CODE_BOX fails its own scenario: $(cat "$scratch/code-box-expect.out")"
echo "ok: both gauges pass their own scenarios: $(tail -n 1 "$scratch/code-box-expect.out")"

check_gauge NEEDLE_DIAL "128 x 96" 319 0 "0x100E6 trim set" 64,48
check_gauge CODE_BOX "160 x 60" 38 word:0x4522 "0x10076 transponder ones up" 132,30

# A bitmap the host cannot draw, added to the folder, stops the next build
# before the module is linked, naming the file and why.
cp "$tree/gauges/code_box/bitmaps/256.bmp" "$tree/gauges/code_box/bitmaps/300.bmp"
printf '\040' | dd of="$tree/gauges/code_box/bitmaps/300.bmp" bs=1 seek=28 conv=notrunc 2>/dev/null
if cmake --build "$scratch/build" --target CODE_BOX >"$scratch/bad-bitmap.out" 2>&1; then
  fail "a 32-bit bitmap in bitmaps/ did not stop the build"
fi
grep -q "bitmaps/300.bmp: error: 32 bits per pixel" "$scratch/bad-bitmap.out" ||
  fail "the build's refusal does not name the file and the depth: $(cat "$scratch/bad-bitmap.out")"
echo "ok: a 32-bit bitmaps/300.bmp stops the build: $(grep -o "300.bmp: error: .*" "$scratch/bad-bitmap.out")"
echo "new gauges of both generations pass, in $(($(date +%s) - start)) s"
