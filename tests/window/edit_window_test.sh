#!/bin/sh
# Laying a panel out by hand in the window, in one session: edit mode on,
# a gauge dragged to a new place, another scaled by its corner keeping its
# shape, a nudge of three pixels and one of ten, the last undone, a gauge
# deleted and brought back by undo, the layout saved. The saved file must
# equal the expected one (its comments, blank line and spacing kept), the
# window must show what panelhost draws from it, and panelhost must draw the
# saved file as it draws the expected one. Then a gauge is added through the
# open dialog and saved on a line of its own, and closing with a change not
# saved asks whether to save it.
# Usage: edit_window_test.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/x_session.sh"

cp "$BUILD_DIR/fixtures/fixture_first_generation.gau" "$SCRATCH/first.gau"
cp "$BUILD_DIR/fixtures/fixture_second_generation.gau" "$SCRATCH/second.gau"
cat >"$SCRATCH/panel.ini" <<'LAYOUT'
; a panel laid out by hand
[panel]
size = 400, 200          ; fixed, so that the window keeps its size

[gauges]
; the first fixture at its own size, 80 x 80
first.gau, 10, 10
second.gau,  200, 20, 120, 60   ; scaled by a corner below
LAYOUT
cat >"$SCRATCH/expected.ini" <<'LAYOUT'
; a panel laid out by hand
[panel]
size = 400, 200          ; fixed, so that the window keeps its size

[gauges]
; the first fixture at its own size, 80 x 80
first.gau, 43, 30
second.gau,  200, 20, 180, 90   ; scaled by a corner below
LAYOUT
reference expected "$SCRATCH/expected.ini"
grep -v second.gau "$SCRATCH/expected.ini" >"$SCRATCH/removed.ini"
reference removed "$SCRATCH/removed.ini"
draw_references

start_display
start_window "$SCRATCH/panel.ini"
out="$SCRATCH/window.out"

# await_said TEXT COUNT: waits up to a minute until the window has said TEXT COUNT times.
await_said() {
  deadline=$(($(date +%s) + 60))
  while [ "$(grep -c -- "$1" "$out" || true)" -lt "$2" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || fail "the window did not say '$1' ($2 times)"
    sleep 0.2
  done
}
# drag_panel X Y DX DY: the left button pressed at panel pixels, moved, released.
drag_panel() {
  move_pointer $((PANEL_X + $1)) $((PANEL_Y + $2))
  timeout 10 xdotool mousedown 1 || fail "xdotool could not press at $1,$2"
  move_pointer $((PANEL_X + $1 + $3 / 2)) $((PANEL_Y + $2 + $4 / 2))
  move_pointer $((PANEL_X + $1 + $3)) $((PANEL_Y + $2 + $4))
  timeout 10 xdotool mouseup 1 || fail "xdotool could not release at $(($1 + $3)),$(($2 + $4))"
}
key() {
  timeout 10 xdotool key "$1" || fail "xdotool could not press $1"
}

key e
await_said "edit mode on" 1
deadline=$(($(date +%s) + 60))
until timeout 10 xdotool search --name "^panelwindow - panel.ini - edit mode\$" >/dev/null; do
  [ "$(date +%s)" -lt "$deadline" ] ||
    fail "the title does not say edit mode: $(xdotool search --name '^panelwindow' getwindowname 2>&1)"
  sleep 0.2
done
echo "ok: E turns edit mode on, and the title says so"

drag_panel 50 50 30 20
await_said "gauge 1 moved to 40, 30" 1
echo "ok: a gauge dragged to a new place"

click_panel 260 50
drag_panel 320 80 60 31
await_said "gauge 2 scaled to 200, 20, 180 x 90" 1
echo "ok: a gauge scaled by its corner, keeping its shape"

click_panel 60 60
for _ in 1 2 3; do key Right; done
await_said "gauge 1 at 43, 30" 1
key shift+Down
await_said "gauge 1 at 43, 40" 1
key ctrl+z
await_said "undone" 1
echo "ok: nudged by arrows, one pixel and ten, and the last step undone"

click_panel 260 80
key Delete
await_said "gauge 2 (second.gau) removed" 1
await_region removed 200 55 200 145 "the place of the removed gauge left empty"
key ctrl+z
await_said "undone" 2
echo "ok: Delete removes a gauge, and undo brings it back"

key ctrl+s
await_said "layout saved to" 1
diff "$SCRATCH/expected.ini" "$SCRATCH/panel.ini" || fail "the saved layout differs from the expected one"
echo "ok: the saved layout is the expected one, comments and spacing kept"

key e
await_said "edit mode off" 1
# All but the second fixture's frame count, which runs on in the window.
await_region expected 0 0 200 200 "the moved gauge as panelhost draws the expected layout"
await_region expected 200 55 200 145 "the scaled gauge as panelhost draws the expected layout"
await_region expected 200 0 28 55 "the scaled gauge's corner as panelhost draws the expected layout"
echo "ok: the window shows the edited panel as panelhost draws it"

reference saved "$SCRATCH/panel.ini"
draw_references
count=$(compare -metric AE "$SCRATCH/saved.png" "$SCRATCH/expected.png" null: 2>&1 | sed 's/ .*//' || true)
[ "$count" = 0 ] || fail "panelhost draws the saved layout otherwise than the expected one"
echo "ok: panelhost draws the saved layout as the expected one"

# A gauge added from a module file chosen in the open dialog, where the
# panel was last clicked, gets a line of its own after the last gauge line.
key e
await_said "edit mode on" 2
click_panel 100 115
key Insert
deadline=$(($(date +%s) + 60))
until timeout 10 xdotool search --name "^Add a gauge to the panel\$" >/dev/null; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "Insert did not open the dialog to choose a module"
  sleep 0.2
done
timeout 20 xdotool type --delay 20 "Z:$(printf '%s' "$SCRATCH" | tr / '\\')\\first.gau" ||
  fail "xdotool could not type the module's path"
key Return
await_said "first.gau added at 100, 115" 1
key ctrl+s
await_said "layout saved to" 2
{ cat "$SCRATCH/expected.ini"; echo "first.gau, 100, 115"; } >"$SCRATCH/expected-added.ini"
diff "$SCRATCH/expected-added.ini" "$SCRATCH/panel.ini" || fail "the saved layout with a gauge added differs"
echo "ok: a gauge added from the open dialog is saved on a line of its own"

# A change not saved when the window closes: asked about, and left unsaved on No.
click_panel 60 60
key Right
await_said "gauge 1 at 44, 30" 1
timeout 10 xdotool key alt+F4
deadline=$(($(date +%s) + 60))
until timeout 10 xdotool search --name "^panelwindow\$" >/dev/null; do
  [ "$(date +%s)" -lt "$deadline" ] || fail "closing with a change not saved did not ask about it"
  sleep 0.2
done
key n
await_said "frames in" 1
diff "$SCRATCH/expected-added.ini" "$SCRATCH/panel.ini" || fail "the change not saved was written on closing"
echo "ok: closing with a change not saved asks, and No leaves the file as saved"
echo "window edit mode: all checks passed"
