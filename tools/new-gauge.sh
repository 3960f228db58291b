#!/bin/sh
# Starts a new gauge: writes gauges/NAME/ (a minimal, commented gauge of the
# given generation, its resource script, its bitmaps, its scenario and its
# CMakeLists.txt) from the templates in tools/new-gauge/, builds it, and
# says what to do next.
usage() {
  cat >&2 <<'EOF'
Usage: tools/new-gauge.sh NAME --generation first|second [--build FOLDER] [--tools FOLDER] [--no-build]
  NAME        lower-case letters, digits and '_', starting with a letter, at
              most 32 characters: the folder gauges/NAME/; the module file is
              NAME in upper case (oil_temp makes OIL_TEMP.gau)
  first       a header-version-610 gauge: a needle on a dial, a click sends a key event
  second      a header-version-800 gauge: a text on a face, a click sends a key event
  --build     the build folder to build it in (default: build/, configured
              for the cross compiler if it is not yet)
  --tools     the folder that holds gaugecheck.exe, to write the
              scenario's expected files with (default: the build folder)
  --no-build  write the files only
EOF
  exit 2
}
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
TEMPLATES="$ROOT/tools/new-gauge"
refuse() {
  echo "new-gauge: $*" >&2
  exit 1
}

name=""
generation=""
build="$ROOT/build"
tools=""
do_build=1
while [ $# -gt 0 ]; do
  case $1 in
    --generation) [ $# -ge 2 ] || usage; generation=$2; shift 2 ;;
    --build) [ $# -ge 2 ] || usage; build=$2; shift 2 ;;
    --tools) [ $# -ge 2 ] || usage; tools=$2; shift 2 ;;
    --no-build) do_build=0; shift ;;
    -*) usage ;;
    *) [ -z "$name" ] || usage; name=$1; shift ;;
  esac
done
[ -n "$name" ] || usage
case $generation in
  first | second) ;;
  *) usage ;;
esac

# The folder is the name; the module file, and the gauge name the host
# places, are the name in upper case.
printf '%s' "$name" | grep -Eq '^[a-z][a-z0-9_]{0,31}$' ||
  refuse "'$name' is not a gauge name: lower-case letters, digits and '_', starting with a letter, at most 32"
module=$(printf '%s' "$name" | tr 'a-z' 'A-Z')
case $module in
  CON | PRN | AUX | NUL | COM[1-9] | LPT[1-9])
    refuse "'$name' is not a gauge name: $module is a device name on Windows, no file can have it" ;;
esac
folder="$ROOT/gauges/$name"
[ ! -e "$folder" ] || refuse "gauges/$name already exists: pick another name, or remove it first"
taken=$(grep -lis "add_gauge_module( *$module\b" "$ROOT"/gauges/*/CMakeLists.txt | head -n 1 || true)
[ -z "$taken" ] || refuse "$module.gau is already the module of ${taken#"$ROOT/"}"

# C++ names in the gauge start with the name in camel case: oil_temp, OilTemp.
prefix=$(printf '%s' "$name" | awk -F_ '{ for (i = 1; i <= NF; i++) printf "%s", toupper(substr($i, 1, 1)) substr($i, 2) }')
case $generation in
  first) token=319 low=-16383 high=16383 ;;
  second) token=38 low=word:0x0000 high=word:0x7777 ;;
esac
fill() {
  sed -e "s/@MODULE@/$module/g" -e "s/@PREFIX@/$prefix/g" -e "s/@NAME@/$name/g" \
    -e "s/@GENERATION@/$generation/g" -e "s/@TOKEN@/$token/g" -e "s/@LOW@/$low/g" -e "s/@HIGH@/$high/g" "$1" >"$2"
}
mkdir -p "$folder/scenarios"
fill "$TEMPLATES/$generation.cpp.in" "$folder/$name.cpp"
fill "$TEMPLATES/gauge.rc.in" "$folder/$name.rc"
fill "$TEMPLATES/CMakeLists.txt.in" "$folder/CMakeLists.txt"
fill "$TEMPLATES/gauge.scenario.in" "$folder/scenarios/$name.scenario"
python3 "$TEMPLATES/bitmaps.py" "$folder/bitmaps" "$generation"
# The names' lengths move line breaks: the house style is the formatter's.
if command -v clang-format >/dev/null; then
  (cd "$ROOT" && clang-format -i "gauges/$name/$name.cpp")
fi
echo "new-gauge: wrote gauges/$name/ ($generation generation, module $module.gau)"

if [ $do_build -eq 1 ]; then
  if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$build" >/dev/null
  else
    cmake -S "$ROOT" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-i686.cmake" -DBUILD_TESTING=OFF >/dev/null
  fi
  # The module and its symbol file, which names the function of a fault.
  cmake --build "$build" --target "$module" "${module}_unstripped" >/dev/null
  echo "new-gauge: built $build/modules/$module.gau"
  # The scenario's expected files, written at once, so that the gauge's
  # scenario test passes from the start; the author looks at them.
  gaugecheck="${tools:-$build}/gaugecheck.exe"
  case $(uname -s) in
    MINGW* | MSYS* | CYGWIN*) run="" ;;
    *) run=wine ;;
  esac
  expect="$folder/scenarios/$name.scenario"
  if [ -f "$gaugecheck" ] && { [ -z "$run" ] || command -v "$run" >/dev/null; }; then
    log="$build/new-gauge-$name.log"
    # Output to a file, not a pipe: Wine's server may keep a pipe open.
    if $run "$gaugecheck" "$build/modules/$module.gau" --expect "$expect" --update >"$log" 2>&1; then
      echo "new-gauge: wrote the scenario's expected files in gauges/$name/scenarios/$name/: look at them"
    else
      echo "new-gauge: gaugecheck could not write the scenario's expected files (see $log)" >&2
      exit 1
    fi
  else
    echo "new-gauge: no $gaugecheck to run: build it (cmake --build $build --target gaugecheck), then"
    echo "  write the scenario's expected files with: gaugecheck $build/modules/$module.gau --expect $expect --update"
  fi
fi
cat <<EOF

Next:
  draw it:      wine $build/panelhost.exe $build/modules/$module.gau -o $name.png
  its areas:    wine $build/panelhost.exe --describe $build/modules/$module.gau
  check it:     wine $build/gaugecheck.exe $build/modules/$module.gau --level 10
  (panelhost and gaugecheck: cmake --build $build --target panelhost gaugecheck)
  make it yours: gauges/$name/$name.cpp holds the records, gauges/$name/bitmaps/
  the pictures, named by resource number; the build checks them.
  pin it:       gauges/$name/scenarios/$name.scenario (docs/scenario-format.md);
                after a change: gaugecheck $build/modules/$module.gau --expect gauges/$name/scenarios [--update]
  guide:        docs/gauge-authors.md
EOF
