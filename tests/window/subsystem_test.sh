#!/bin/sh
# panelwindow is a windowed program, so that started from Explorer it opens
# no console window; panelhost and gaugecheck stay console programs. Read from
# each program's PE header: the subsystem, 2 for windows, 3 for a console.
# panelwindow must not make a console of its own either: it imports none of
# the calls that make or join one.
# Usage: subsystem_test.sh BUILD_DIR
set -eu
BUILD_DIR=$1

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# number FILE OFFSET BYTES: a little-endian number read from the file.
number() {
  od -An -t "u$3" -j "$2" -N "$3" "$1" | tr -d ' '
}

subsystem() {
  header=$(number "$1" 60 4)
  [ "$(od -An -c -j "$header" -N 2 "$1" | tr -d ' ')" = PE ] || fail "$1 has no PE header"
  # After the signature (4) and the file header (20), at 68 into the optional header.
  number "$1" $((header + 24 + 68)) 2
}

for program in panelwindow:2 panelhost:3 gaugecheck:3; do
  name=${program%:*} expected=${program#*:}
  found=$(subsystem "$BUILD_DIR/$name.exe")
  [ "$found" = "$expected" ] || fail "$name.exe has subsystem $found, not $expected"
  echo "ok: $name.exe has subsystem $found"
done

OBJDUMP=i686-w64-mingw32-objdump
command -v "$OBJDUMP" >/dev/null || fail "$OBJDUMP is not installed"
imports=$("$OBJDUMP" -p "$BUILD_DIR/panelwindow.exe") || fail "$OBJDUMP cannot read panelwindow.exe"
echo "$imports" | grep -q "DLL Name: KERNEL32.dll" || fail "no import table read from panelwindow.exe"
made=$(echo "$imports" | grep -E "\b(AllocConsole|AttachConsole)\b" || true)
[ -z "$made" ] || fail "panelwindow.exe imports a call that makes a console: $made"
echo "ok: panelwindow.exe makes no console"
