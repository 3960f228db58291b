# Sourced by the window tests: a private X display (Xvfb), panelwindow.exe
# started on it under Wine, clicks and keys through xdotool, screenshots, and
# comparisons of screen regions with pictures panelhost draws.
#
# Every step has a time limit and whatever was started is stopped on exit,
# by process id. The window runs on a Wine desktop of its own, so it is drawn
# on this display even when a Wine process without one already set up the
# default desktop.
set -eu

BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/panelwindow-test.XXXXXX")
SCREEN_WIDTH=1600
SCREEN_HEIGHT=1000
# The real ImageMagick, not a wrapper that may stand before it on the PATH.
CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=convert
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
XVFB_PID=""
WINDOW_PID=""
APP_PID=""
SHOTS=0

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

stop_all() {
  status=$?
  [ -n "$WINDOW_PID" ] && kill "$WINDOW_PID" 2>/dev/null || true
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  if [ "$status" -ne 0 ] && [ -f "$SCRATCH/window.out" ]; then
    echo "--- what panelwindow printed:" >&2
    cat "$SCRATCH/window.out" >&2
  fi
  # KEEP_SHOTS=FOLDER keeps the screenshots and references for a look.
  if [ -n "${KEEP_SHOTS:-}" ]; then
    mkdir -p "$KEEP_SHOTS" && cp "$SCRATCH"/*.png "$KEEP_SHOTS"/ 2>/dev/null || true
    echo "screenshots kept in $KEEP_SHOTS" >&2
  fi
  rm -rf "$SCRATCH"
  exit "$status"
}
trap stop_all EXIT
trap 'exit 1' INT TERM

# Starts Xvfb on the first free display number, which it writes to fd 3.
start_display() {
  for tool in Xvfb xdotool import compare wine; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (tools/prerequisites.sh installs it)"
  done
  Xvfb -displayfd 3 -screen 0 "${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24" -nolisten tcp \
    3>"$SCRATCH/display" >"$SCRATCH/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 100); do
    [ -s "$SCRATCH/display" ] && break
    sleep 0.1
  done
  [ -s "$SCRATCH/display" ] || fail "Xvfb did not start: $(cat "$SCRATCH/xvfb.log")"
  DISPLAY=:$(head -n 1 "$SCRATCH/display")
  export DISPLAY
}

# start_window ARGUMENTS...: runs panelwindow.exe from the build folder and
# waits until it says where its panel is (PANEL_X, PANEL_Y on the screen).
start_window() {
  desktop="panelwindow-test-$$"
  # The window ends with the test (stop_all); the time limit only stops one
  # left over if the test itself is killed, so it allows a loaded machine's pace.
  (cd "$BUILD_DIR" && exec timeout 1200 wine explorer "/desktop=$desktop,${SCREEN_WIDTH}x${SCREEN_HEIGHT}" \
    panelwindow.exe "$@") >"$SCRATCH/window.out" 2>&1 &
  WINDOW_PID=$!
  for _ in $(seq 1 600); do
    grep -q "panel at" "$SCRATCH/window.out" && break
    kill -0 "$WINDOW_PID" 2>/dev/null || fail "panelwindow ended before showing its window"
    sleep 0.1
  done
  at=$(sed -n 's/.*panel at \([0-9-]*\),\([0-9-]*\) on the screen.*/\1 \2/p' "$SCRATCH/window.out")
  [ -n "$at" ] || fail "panelwindow did not show its window within a minute"
  # The Wine desktop's own place on the X screen, normally the corner.
  desktop_window=$(timeout 20 xdotool search --sync --name "^$desktop - Wine desktop\$" | head -n 1)
  desktop_at=$(xdotool getwindowgeometry "$desktop_window" | sed -n 's/.*Position: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p')
  APP_PID=$(xdotool search --name '^panelwindow - ' getwindowpid 2>/dev/null | head -n 1 || true)
  PANEL_X=$(( ${at% *} + ${desktop_at% *} ))
  PANEL_Y=$(( ${at#* } + ${desktop_at#* } ))
}

# pointer_at: where the pointer is on the screen, "X Y".
pointer_at() {
  timeout 10 xdotool getmouselocation | sed -n 's/^x:\([0-9-]*\) y:\([0-9-]*\) .*/\1 \2/p'
}

# move_pointer X Y: moves the pointer to screen pixels and waits until it is
# there. xdotool's --sync waits for a move, so it would wait for ever when the
# pointer is there already.
move_pointer() {
  [ "$(pointer_at)" = "$1 $2" ] || timeout 10 xdotool mousemove --sync "$1" "$2" ||
    fail "the pointer did not move to $1,$2"
}

# click_panel X Y [BUTTON]: a click at panel pixels (button 1 left, 3 right).
# X hands the window its events in order, so one click may follow another at once.
click_panel() {
  move_pointer $((PANEL_X + $1)) $((PANEL_Y + $2))
  timeout 10 xdotool click "${3:-1}" || fail "xdotool could not click at $1,$2"
}

# shoot NAME: a screenshot of the whole display, $SCRATCH/NAME.png.
shoot() {
  timeout 20 import -window root "$SCRATCH/$1.png"
}

# reference NAME PANELHOST-ARGUMENTS...: asks for the panel as panelhost
# draws it, $SCRATCH/NAME.png, from the next draw_references.
reference() {
  name=$1
  shift
  for word in -q "$@" -o "$SCRATCH/$name.png"; do
    printf "'%s' " "$(printf '%s' "$word" | sed "s/'/'\\\\''/g")"
  done >>"$SCRATCH/references.txt"
  echo >>"$SCRATCH/references.txt"
}

# draw_references: draws the references asked for, all in one panelhost run.
draw_references() {
  (cd "$BUILD_DIR" && timeout 120 wine panelhost.exe --batch "$SCRATCH/references.txt") ||
    fail "panelhost could not draw the references"
  rm "$SCRATCH/references.txt"
}

# differing SHOT REFERENCE X Y W H: how many pixels of the region (panel
# pixels) differ between a screenshot and a panelhost picture.
differing() {
  "$CONVERT" "$SCRATCH/$1.png" -crop "$5x$6+$((PANEL_X + $3))+$((PANEL_Y + $4))" +repage -alpha off \
    "$SCRATCH/region-a.png"
  "$CONVERT" "$SCRATCH/$2.png" -crop "$5x$6+$3+$4" +repage -alpha off "$SCRATCH/region-b.png"
  compare -metric AE "$SCRATCH/region-a.png" "$SCRATCH/region-b.png" null: 2>&1 | sed 's/ .*//' || true
}

# await_region REFERENCE X Y W H WHAT: takes screenshots for up to a minute
# (an emulated Wine on a loaded machine can take that long to draw) until the
# region shows exactly what the reference shows there.
await_region() {
  deadline=$(($(date +%s) + 60))
  while :; do
    SHOTS=$((SHOTS + 1))
    shoot "shot$SHOTS"
    count=$(differing "shot$SHOTS" "$@")
    [ "$count" = 0 ] && { LAST_SHOT="shot$SHOTS"; return 0; }
    [ "$(date +%s)" -lt "$deadline" ] || break
    sleep 0.25
  done
  fail "$6: $count pixels of the region $4x$5 at $2,$3 still differ from $1"
}

# expect_changed BEFORE AFTER X Y W H WHAT: two screenshots differ in the region.
expect_changed() {
  "$CONVERT" "$SCRATCH/$1.png" -crop "$5x$6+$((PANEL_X + $3))+$((PANEL_Y + $4))" +repage "$SCRATCH/region-a.png"
  "$CONVERT" "$SCRATCH/$2.png" -crop "$5x$6+$((PANEL_X + $3))+$((PANEL_Y + $4))" +repage "$SCRATCH/region-b.png"
  count=$(compare -metric AE "$SCRATCH/region-a.png" "$SCRATCH/region-b.png" null: 2>&1 | sed 's/ .*//' || true)
  [ "$count" -gt 0 ] || fail "$7: the region $5x$6 at $3,$4 did not change"
  echo "ok: $7 ($count pixels changed)"
}

# close_window: Alt+F4 as a user closes it; waits for panelwindow to end.
close_window() {
  click_panel 0 0
  timeout 10 xdotool key alt+F4
  deadline=$(($(date +%s) + 60))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    if grep -q "frames in" "$SCRATCH/window.out"; then
      # panelwindow ended well; a Wine process around it may still have crashed.
      if grep -q "Unhandled" "$SCRATCH/window.out"; then
        echo "warning: a Wine process of the window's desktop crashed:" >&2
        grep "Unhandled" "$SCRATCH/window.out" >&2
      fi
      return 0
    fi
    sleep 0.1
  done
  fail "panelwindow did not end after Alt+F4"
}
