#!/bin/sh
# The unpacked workbench's panelwindow, started with no arguments as a
# double-click starts it, opens the sample panel and shows it exactly as the
# reference picture. Run by check-workbench.sh in its fresh Wine prefix.
# Usage: check-workbench-window.sh UNPACKED_FOLDER SOURCE_DIR REFERENCE.png
. "$(dirname "$0")/../../tests/window/x_session.sh"
cp "$3" "$SCRATCH/reference.png"
size=$(identify -format '%w %h' "$SCRATCH/reference.png")
start_display
start_window
grep -q 'panels\\in_flight.ini' "$SCRATCH/window.out" || fail "panelwindow did not open panels\\in_flight.ini"
# shellcheck disable=SC2086  # the size is two words on purpose
await_region reference 0 0 $size "the window's panel against the reference picture"
echo "ok: panelwindow, started with no arguments, shows the in-flight panel as the reference picture"
close_window
