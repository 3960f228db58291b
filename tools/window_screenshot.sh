#!/bin/sh
# Takes the designers' guide's picture of the panel window, docs/panel-window.png: the
# default panel on a private X display, after a turn of the COM knob so that
# the strip lists a key event, cropped to the inside of the window.
# Usage, after tools/build.sh or tools/test.sh: tools/window_screenshot.sh [BUILD_DIR]
ROOT=$(cd "$(dirname "$0")/.." && pwd)
set -- "${1:-$ROOT/build}" "$ROOT"
. "$ROOT/tests/window/x_session.sh"

start_display
start_window
inside=$(sed -n 's/.*a window \([0-9]*\) x \([0-9]*\) inside.*/\1x\2/p' "$SCRATCH/window.out")
click_panel $((20 + 196)) $((30 + 100))  # COM outer knob, right side: standby up a MHz
sleep 2  # the strip's rate line comes once a second
shoot window
"$CONVERT" "$SCRATCH/window.png" -crop "$inside+$PANEL_X+$PANEL_Y" +repage "$ROOT/docs/panel-window.png"
close_window
echo "wrote $ROOT/docs/panel-window.png ($inside)"
