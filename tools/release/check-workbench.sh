#!/bin/sh
# Packs the given build into the workbench archive twice (the second time in
# another time zone, with another umask and from another folder) and fails
# unless both are byte for byte the same. Then checks the archive as a
# Windows user gets it: unpacked into a folder with a space in its name, on
# drive D: of a fresh Wine prefix that sees nothing of the Linux system (no
# drive Z:, and a font configuration with an empty font folder, so Wine lists
# no Linux fonts), where
#   - every file's checksum verifies;
#   - panelhost draws the in-flight panel from panels\ exactly as the
#     reference picture docs/reference/images/panel.png, without a word about
#     fonts;
#   - without its fonts folder, each missing face is named once, with what is
#     drawn instead;
#   - every tool carries a version resource naming VERSION;
#   - gaugecheck passes every module the build lists;
#   - panelwindow, started with no arguments as a double-click starts it,
#     shows the same panel (check-workbench-window.sh).
# Usage: tools/release/check-workbench.sh BUILD_FOLDER VERSION
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gauge-workbench.XXXXXX")
export WINEPREFIX="$scratch/prefix"
export FONTCONFIG_FILE="$scratch/fonts.conf"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  status=$?
  [ -d "$WINEPREFIX" ] && timeout 60 wineserver -k >/dev/null 2>&1 || true
  rm -rf "$scratch"
  exit "$status"
}
trap finish EXIT
trap 'exit 1' INT TERM
fail() {
  printf 'check-workbench: FAILED: %s\n' "$*" >&2
  exit 1
}

archive="panel-workbench-$version.zip"
# Debian's own Python, which has python3-markdown (a python3 earlier on PATH may not).
/usr/bin/python3 "$root/tools/release/workbench.py" "$build" "$version" "$root/docs/reference" "$scratch/$archive"
mkdir "$scratch/other"
(cd "$scratch/other" && umask 077 && TZ=Pacific/Kiritimati \
  /usr/bin/python3 "$root/tools/release/workbench.py" "$build" "$version" "$root/docs/reference" "$archive")
cmp "$scratch/$archive" "$scratch/other/$archive" || fail "the same build packed twice gives different archives"
echo "ok: packing twice gives the same bytes ($(stat -c %s "$scratch/$archive") bytes)"

drive="$scratch/drive d"
mkdir -p "$drive/Panel tools"
python3 -m zipfile -e "$scratch/$archive" "$drive/Panel tools"
folder="$drive/Panel tools/panel-workbench-$version"
(cd "$folder" && sha256sum --quiet -c SHA256SUMS) || fail "checksums do not verify"
echo "ok: unpacks into one folder and every checksum verifies"

# A font configuration that lists no font at all.
mkdir "$scratch/no-fonts"
cat >"$FONTCONFIG_FILE" <<CONFIG
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$scratch/no-fonts</dir><cachedir>$scratch/no-fonts-cache</cachedir></fontconfig>
CONFIG
timeout 600 wineboot -i >"$scratch/wineboot.log" 2>&1 || fail "wineboot could not make a prefix: $(cat "$scratch/wineboot.log")"
timeout 120 wineserver -w || true
# No crash debugger here either: a tool that crashes ends with a status that is not 0.
(cd "$root/tests/wine" && timeout 300 wine regedit /S no_crash_debugger.reg) >"$scratch/regedit.log" 2>&1 ||
  fail "the crash debugger could not be turned off: $(cat "$scratch/regedit.log")"
rm -f "$WINEPREFIX/dosdevices/z:"
ln -s "$drive" "$WINEPREFIX/dosdevices/d:"
[ ! -e "$WINEPREFIX/dosdevices/z:" ] || fail "the prefix still has drive Z:"

# run NAME PROGRAM ARGUMENTS...: runs a program of the unpacked folder, its
# output to files (never a pipe a Wine server could inherit).
run() {
  name=$1
  shift
  (cd "$folder" && timeout 600 wine "$@") >"$scratch/$name.out" 2>"$scratch/$name.err"
}

run panelhost panelhost.exe 'panels\in_flight.ini' -q -o 'D:\panel.png' ||
  fail "panelhost did not draw the panel: $(cat "$scratch/panelhost.out" "$scratch/panelhost.err")"
cmp -s "$drive/panel.png" "$root/docs/reference/images/panel.png" ||
  fail "the panel drawn from the archive differs from docs/reference/images/panel.png"
if grep -i "font" "$scratch/panelhost.out" "$scratch/panelhost.err"; then
  fail "panelhost spoke of fonts, though the archive carries them"
fi
echo "ok: panelhost draws the in-flight panel from panels\\ as the reference picture, with no Linux file or font in sight"

# Without its fonts folder a run names each missing family it needs once,
# and what it draws instead, whatever sizes and weights it is asked in: the
# radio and the transponder each at their own size and scaled, and a test
# gauge that sets text in Arial at another weight.
cp "$build/fixtures/fixture_second_generation.gau" "$drive/"
# A module placed twice keeps one state: one click powers both radios, three
# turn both transponders to ALT.
cat >"$drive/fonts.ini" <<LAYOUT
[panel]
bus = on
[gauges]
NAVCOM1_ORNAK.gau, 0, 0
NAVCOM1_ORNAK.gau, 0, 150, 323, 98
XPDR_ORNAK.gau, 0, 250
XPDR_ORNAK.gau, 0, 370, 295, 77
fixture_second_generation.gau, 500, 0
[clicks]
1: 66, 117
3: 60, 50
3: 60, 50
3: 60, 50
LAYOUT
mv "$folder/fonts" "$drive/fonts-aside"
run nofonts panelhost.exe 'D:\fonts.ini' -q -o 'D:\nofonts.png' || true
mv "$drive/fonts-aside" "$folder/fonts"
[ -s "$drive/nofonts.png" ] || fail "without fonts\\, no picture: $(cat "$scratch/nofonts.out" "$scratch/nofonts.err")"
# The transponder's digits and the radio's displays are drawn; the
# transponder's code carrier (Liberation Mono) is not shown.
for family in "Liberation Sans" "DSEG7 Classic"; do
  said=$(grep -c "font \"$family\" .* is not in .*drawn in" "$scratch/nofonts.err" || true)
  [ "$said" = 1 ] || fail "without fonts\\, \"$family\" was named $said times: $(cat "$scratch/nofonts.err")"
done
printf 'ok: without fonts\\ each missing family is named once: %s\n' "$(head -n 1 "$scratch/nofonts.err")"

cp "$build/module_version.exe" "$drive/"
run versions 'D:\module_version.exe' "$version" panelhost.exe panelwindow.exe gaugecheck.exe gaugerunner.exe ||
  fail "the tools' version resources do not all name $version: $(cat "$scratch/versions.out")"
echo "ok: every tool's version resource names $version"

for module in $(cut -f1 "$build/gauge_modules.txt"); do
  run gaugecheck gaugecheck.exe "modules\\$module.gau" ||
    fail "gaugecheck does not pass $module.gau: $(cat "$scratch/gaugecheck.out" "$scratch/gaugecheck.err")"
  printf 'ok: gaugecheck passes %s.gau: %s\n' "$module" "$(tail -n 1 "$scratch/gaugecheck.out")"
done

cp "$root/docs/reference/images/panel.png" "$scratch/reference-panel.png"
sh "$root/tools/release/check-workbench-window.sh" "$folder" "$root" "$scratch/reference-panel.png"
