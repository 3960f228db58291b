#!/bin/sh
# The live window when gauges fault or hang: beside the five real gauges
# stand one that writes through a null pointer at every frame, one that
# loops for ever, and one whose mouse function faults. The window must keep
# running, name each stopped gauge with the call it failed in, cross out
# their places, and draw and run the real gauges exactly as panelhost draws
# them alone.
# Usage: stopped_gauge_test.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/x_session.sh"

XPDR_X=41 XPDR_Y=197
MODE_KNOB="$((XPDR_X + 37)) $((XPDR_Y + 39)) 28 28"
REAL_GAUGES="0 0 1100 345"
MOUSE_X=300 MOUSE_Y=360

for fixture in faulty_service faulty_loop faulty_mouse; do cp "$BUILD_DIR/fixtures/$fixture.gau" "$SCRATCH/"; done
cat >"$SCRATCH/panel.ini" <<LAYOUT
[panel]
size = 1100, 430

[gauges]
NAVCOM1_ORNAK.gau,  20,  30
XPDR_ORNAK.gau,     41, 197
KAVORN_CHT.gau,    525,  20
KAVORN_FUEL.gau,   847, 102, 151, 151
LUNDAR_TRIM.gau,  1005,  59
faulty_service.gau, 20, 360
faulty_loop.gau,   160, 360
faulty_mouse.gau,  $MOUSE_X, $MOUSE_Y
LAYOUT
grep -v faulty "$SCRATCH/panel.ini" >"$SCRATCH/real.ini"
reference real "$SCRATCH/real.ini" --modules modules
reference clicked "$SCRATCH/real.ini" --modules modules -c XPDR_ORNAK:60,50
draw_references

start_display
start_window "$SCRATCH/panel.ini" --modules modules --hang-limit 2.5

out="$SCRATCH/window.out"
# await_output TEXT WHY: waits up to a minute (a loaded, emulated machine) for TEXT.
await_output() {
  deadline=$(($(date +%s) + 60))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    grep -q "$1" "$out" && return 0
    kill -0 "$WINDOW_PID" 2>/dev/null || fail "panelwindow ended: $2"
    sleep 0.1
  done
  fail "$2"
}
await_output "stopped: .*faulty_service.gau: gauge \"faulty gauge\" stopped: .* at faulty_service.gau+0x.* in the gauge callback, service 6" \
  "the gauge that faults at every frame is not named with its call"
await_output "stopped: .*faulty_loop.gau: gauge \"faulty gauge\" stopped: did not return within 2.5 s from the gauge callback, service 6" \
  "the gauge that loops for ever is not named as hung"
echo "ok: the faulting and the hanging gauge are named with the call"

click_panel $((MOUSE_X + 10)) $((MOUSE_Y + 10))
await_output "stopped: .*faulty_mouse.gau: .* in the mouse function of mouse area 1" \
  "the gauge whose mouse function faults is not named"
echo "ok: the gauge that faults when clicked is named"

# shellcheck disable=SC2086  # the regions are word lists on purpose
{
  await_region real $REAL_GAUGES "the real gauges beside three stopped ones"
  echo "ok: the real gauges drawn as panelhost draws them alone"
  click_panel $((XPDR_X + 60)) $((XPDR_Y + 50))
  await_region clicked $MODE_KNOB "mode knob turned by a click after three gauges stopped"
  echo "ok: the transponder answers a click"
}
# The stopped places are crossed out: their corner pixel is the mark's red frame.
"$CONVERT" "$SCRATCH/$LAST_SHOT.png" -crop "1x1+$((PANEL_X + 160))+$((PANEL_Y + 360))" -depth 8 txt:- |
  grep -qi "#FF2828" || fail "the hung gauge's place is not crossed out"
echo "ok: the hung gauge's place is crossed out"

close_window
echo "window with stopped gauges: all checks passed"
