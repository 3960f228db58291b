#!/bin/sh
# A module rebuilt while the window runs: the layout places a module file of
# the test's own; copying other module files over it stands for builds. The
# window must show each good build's gauge in the same place, say "reloaded"
# with the time, leave the place empty and say why when a build does not
# load, and bring the gauge back with the next good build.
# Then the layout file itself is edited on disk: the gauge moved shows where
# the file puts it; an edit that cannot be read is told with the file, line
# and reason while the last good panel stays; fixing it brings the new panel.
# Every message is also in the log file beside the layout.
# Usage: reload_window_test.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/x_session.sh"

# The gauge's top-left corner: the first fixture's see-through hole and grey
# face, or the second's icon and dark face.
CORNER="10 10 24 24"
# Where the first fixture (80 x 80) ends and the second (120 x 60) does not reach.
LOWER_PLACE="10 74 80 14"
WHOLE_PLACE="10 10 120 80"

cp "$BUILD_DIR/fixtures/fixture_first_generation.gau" "$SCRATCH/first.gau"
cp "$BUILD_DIR/fixtures/fixture_second_generation.gau" "$SCRATCH/second.gau"
cp "$BUILD_DIR/fixtures/not_a_gauge.dll" "$SCRATCH/broken.gau"
cp "$SCRATCH/first.gau" "$SCRATCH/rebuilt.gau"
layout() {
  printf '[panel]\nsize = 320, 120\n[gauges]\n%s, 10, 10\n' "$2" >"$SCRATCH/$1.ini"
}
layout panel rebuilt.gau
layout first first.gau
layout second second.gau
# The place left empty: a gauge only where the region does not reach.
printf '[panel]\nsize = 320, 120\n[gauges]\nsecond.gau, 200, 100\n' >"$SCRATCH/empty.ini"
# The layout edited: the gauge moved, then moved again after a bad edit.
printf '[panel]\nsize = 320, 120\n[gauges]\nfirst.gau, 150, 20\n' >"$SCRATCH/moved.ini"
printf '[panel]\nsize = 320, 120\n[gauges]\nfirst.gau, 60, 30\n' >"$SCRATCH/fixed.ini"
for name in first second empty moved fixed; do reference "$name" "$SCRATCH/$name.ini"; done
draw_references

start_display
start_window "$SCRATCH/panel.ini"
out="$SCRATCH/window.out"

# rebuild FILE: writes the module file as a build does, a new file in place.
rebuild() {
  cp "$SCRATCH/$1" "$SCRATCH/rebuilt.tmp" && mv "$SCRATCH/rebuilt.tmp" "$SCRATCH/rebuilt.gau"
}
# await_said TEXT COUNT: waits up to 60 s until the window has said TEXT COUNT times.
await_said() {
  for _ in $(seq 1 300); do
    [ "$(grep -c -- "$1" "$out" || true)" -ge "$2" ] && return 0
    sleep 0.2
  done
  fail "the window did not say '$1' (${2} times)"
}

# shellcheck disable=SC2086  # the regions are word lists on purpose
{
  await_region first $CORNER "the first build's gauge when the window opens"
  await_region first $LOWER_PLACE "the first build's gauge, its lower part"

  rebuild second.gau
  await_said "rebuilt.gau reloaded" 1
  grep -q "^panelwindow: [0-9][0-9]:[0-9][0-9]:[0-9][0-9] rebuilt.gau reloaded" "$out" ||
    fail "the reload is not told with its time: $(grep reloaded "$out")"
  await_region second $CORNER "the second build's gauge in the same place"
  await_region second $LOWER_PLACE "nothing left of the first build below the second"
  echo "ok: a rebuilt module shows in place"

  rebuild broken.gau
  await_said "rebuilt.gau did not reload, its gauges are not running: .*not a gauge module" 1
  await_region empty $WHOLE_PLACE "the place of a build that does not load left empty"
  echo "ok: a build that does not load leaves its place empty, and says why"

  rebuild first.gau
  await_said "rebuilt.gau reloaded" 2
  await_region first $CORNER "the next good build back in place"
  await_region first $LOWER_PLACE "the next good build back in place, its lower part"
  echo "ok: the next good build comes back"
}

# edit_layout TEXT: writes the layout file as an editor saves it, a new file in place.
edit_layout() {
  printf '%b' "$1" >"$SCRATCH/panel.tmp" && mv "$SCRATCH/panel.tmp" "$SCRATCH/panel.ini"
}
WHOLE_PANEL="0 0 320 120"
# shellcheck disable=SC2086  # the regions are word lists on purpose
{
  edit_layout '[panel]\nsize = 320, 120\n[gauges]\nrebuilt.gau, 150, 20\n'
  await_said "[0-9][0-9]:[0-9][0-9]:[0-9][0-9] panel.ini reloaded" 1
  await_region moved $WHOLE_PANEL "the gauge where the edited layout moved it"
  echo "ok: an edited layout file is read again and its panel shown"

  edit_layout '[panel]\nsize = 320, 120\n[gauges]\nrebuilt.gau, 60\n'
  await_said "panel.ini not reloaded, the last good panel stays: .*panel.ini:4: " 1
  await_region moved $WHOLE_PANEL "the last good panel kept after a bad edit"
  echo "ok: a bad edit is told with its file and line, and the last good panel stays"

  edit_layout '[panel]\nsize = 320, 120\n[gauges]\nrebuilt.gau, 60, 30\n'
  await_said "panel.ini reloaded" 2
  await_region fixed $WHOLE_PANEL "the panel of the fixed layout"
  echo "ok: the fixed layout brings its panel"
}

close_window
# The log file holds what the window said, line for line.
grep '^panelwindow: ' "$out" >"$SCRATCH/said.txt"
cmp -s "$SCRATCH/said.txt" "$SCRATCH/panel.log" || {
  diff "$SCRATCH/said.txt" "$SCRATCH/panel.log" | od -c | head -n 40 >&2
  fail "the log file beside the layout differs from what the window said"
}
echo "ok: the log file beside the layout holds every message"
echo "window reload: all checks passed"
