#!/bin/sh
# The live window when a gauge cannot run: a layout of five gauges in which
# one module file does not exist and one is a DLL that is no gauge module.
# The window must still come up, say which two are not running and why, draw
# the three others exactly as panelhost draws a panel of those three alone
# (the missing ones' places left empty), and keep running them: a click on
# the transponder's mode knob turns it.
# Usage: missing_module_test.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/x_session.sh"

XPDR_X=41 XPDR_Y=197
MODE_KNOB="$((XPDR_X + 37)) $((XPDR_Y + 39)) 28 28"
RUNNING_GAUGES="0 0 1100 345"

cp "$BUILD_DIR/fixtures/not_a_gauge.dll" "$SCRATCH/"
cat >"$SCRATCH/panel.ini" <<'LAYOUT'
[panel]
size = 1100, 345

[gauges]
NAVCOM1_ORNAK.gau,  20,  30
XPDR_ORNAK.gau,     41, 197
KAVORN_NOWHERE.gau, 525, 20
not_a_gauge.dll,   847, 102
LUNDAR_TRIM.gau,  1005,  59
LAYOUT
grep -v -e NOWHERE -e not_a_gauge "$SCRATCH/panel.ini" >"$SCRATCH/running.ini"
reference running "$SCRATCH/running.ini" --modules modules
reference clicked "$SCRATCH/running.ini" --modules modules -c XPDR_ORNAK:60,50
draw_references

start_display
start_window "$SCRATCH/panel.ini" --modules modules

out="$SCRATCH/window.out"
grep -q "3 of 5 gauges running" "$out" || fail "the window does not say that 3 of 5 gauges run"
grep -q "not running: .*panel.ini:7: module 'KAVORN_NOWHERE.gau' not found (looked for " "$out" ||
  fail "the window does not name the missing module and why"
grep -q "not running: .*panel.ini:8: .*not_a_gauge.dll: not a gauge module: it exports no Linkage" "$out" ||
  fail "the window does not name the module that failed to load and why"
echo "ok: the two gauges that are not running are named with their reasons"

# shellcheck disable=SC2086  # the regions are word lists on purpose
{
  await_region running $RUNNING_GAUGES "the three running gauges, the others' places empty"
  echo "ok: the running gauges drawn as panelhost draws them"
  click_panel $((XPDR_X + 60)) $((XPDR_Y + 50))
  await_region clicked $MODE_KNOB "mode knob turned by a click while two gauges are missing"
  echo "ok: the transponder answers a click"
}

close_window
echo "window with missing modules: all checks passed"
