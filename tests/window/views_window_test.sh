#!/bin/sh
# A panel larger than the screen: the window shrinks it to fit, and a click
# there lands on the gauge under the pointer; switched with F to its own
# pixels it scrolls, and a click in the far corner, reached through the
# scroll bars, lands on the gauge there. A toggles the mouse-area overlay,
# drawn as panelhost --areas draws it. Every check compares the panel's own
# pixels with what panelhost draws for the same clicks. F12 and Ctrl+P save
# the picture beside the layout, each to a new file: the panel's own pixels
# as panelhost draws them, not the view's part of it nor the overlay.
# Usage: views_window_test.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/x_session.sh"

PANEL_WIDTH=2400 PANEL_HEIGHT=1500
XPDR_X=20 XPDR_Y=20
NAVCOM_X=1850 NAVCOM_Y=1300
THOUSANDS_KNOB_RIGHT_HALF="$((XPDR_X + 181)) $((XPDR_Y + 55))"
COM_OUTER_KNOB_RIGHT="$((NAVCOM_X + 196)) $((NAVCOM_Y + 100))"
THOUSANDS_DIGIT="$((XPDR_X + 168)) $((XPDR_Y + 19)) 72 30"
TRANSPONDER="$XPDR_X $XPDR_Y 443 115"
COM_WINDOW="$((NAVCOM_X + 1)) $((NAVCOM_Y + 2)) 236 71"

cat >"$SCRATCH/large.ini" <<LAYOUT
[panel]
size = $PANEL_WIDTH, $PANEL_HEIGHT

[gauges]
XPDR_ORNAK.gau,    $XPDR_X, $XPDR_Y
NAVCOM1_ORNAK.gau, $NAVCOM_X, $NAVCOM_Y

[clicks]
NAVCOM1_ORNAK: 66, 117      ; power on
LAYOUT
reference clicked "$SCRATCH/large.ini" --modules modules -c XPDR_ORNAK:181,55 -c NAVCOM1_ORNAK:196,100
reference areas "$SCRATCH/large.ini" --modules modules -c XPDR_ORNAK:181,55 --areas
reference saved "$SCRATCH/large.ini" --modules modules -c XPDR_ORNAK:181,55
draw_references

start_display
start_window "$SCRATCH/large.ini" --modules modules
out="$SCRATCH/window.out"

# said PATTERN: the two numbers of the latest line the window printed that
# matches, waited for up to a minute (an emulated Wine on a loaded machine).
said() {
  deadline=$(($(date +%s) + 60))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    line=$(grep "$1" "$out" | tail -n 1)
    [ -n "$line" ] && { echo "$line" | sed 's/[^0-9]*\([0-9]*\) x \([0-9]*\).*/\1 \2/'; return 0; }
    sleep 0.1
  done
  fail "the window did not say '$1'"
}

# At the start the whole panel is shown, shrunk: a click maps to panel pixels.
set -- $(said "shrunk to .* to fit")
shrunk_width=$1 shrunk_height=$2
[ "$shrunk_width" -lt "$PANEL_WIDTH" ] || fail "a panel of $PANEL_WIDTH pixels is not shrunk on a $SCREEN_WIDTH screen"
set -- $THOUSANDS_KNOB_RIGHT_HALF
click_panel $(( $1 * shrunk_width / PANEL_WIDTH )) $(( $2 * shrunk_height / PANEL_HEIGHT ))

# F: the panel's own pixels, scrolled to the top left.
timeout 10 xdotool key f
set -- $(said "scrolls in a view of")
view_width=$1 view_height=$2
# shellcheck disable=SC2086  # the regions are word lists on purpose
{
  await_region clicked $THOUSANDS_DIGIT "thousands digit 5 after a click on the shrunk panel's knob"
  echo "ok: a click on the shrunk panel landed on the transponder's knob"

  # Saved with the overlay on, a part of the panel in view: the picture holds
  # the whole panel, its gauges alone.
  timeout 10 xdotool key a F12 ctrl+p a
  for saved in large large-2; do
    deadline=$(($(date +%s) + 60))
    until grep -q "picture saved: .*$saved.png" "$out"; do
      [ "$(date +%s)" -lt "$deadline" ] || fail "the window did not say it saved $saved.png"
      sleep 0.1
    done
    count=$(compare -metric AE "$SCRATCH/$saved.png" "$SCRATCH/saved.png" null: 2>&1 | sed 's/ .*//' || true)
    [ "$count" = 0 ] || fail "the picture saved as $saved.png: $count pixels differ from panelhost's (or sizes differ)"
  done
  echo "ok: F12 and Ctrl+P save the panel's own pixels as panelhost draws them, each to a file of its own"

  timeout 10 xdotool key a
  await_region areas $TRANSPONDER "the transponder's mouse areas drawn over it"
  echo "ok: A shows the mouse areas as panelhost --areas draws them"
  timeout 10 xdotool key a
}

# To the far corner by the scroll bars' troughs, a page at a time.
for _ in 1 2 3; do
  click_panel $((view_width - 40)) $((view_height + 8))
  click_panel $((view_width + 8)) $((view_height - 40))
done
left=$((PANEL_WIDTH - view_width)) top=$((PANEL_HEIGHT - view_height))
set -- $COM_OUTER_KNOB_RIGHT
click_panel $(($1 - left)) $(($2 - top))

# The view's pixels at (x - left, y - top) show the panel's at (x, y).
set -- $COM_WINDOW
deadline=$(($(date +%s) + 60))
while [ "$(date +%s)" -lt "$deadline" ]; do
  shoot scrolled
  "$CONVERT" "$SCRATCH/scrolled.png" -crop "$3x$4+$((PANEL_X + $1 - left))+$((PANEL_Y + $2 - top))" +repage \
    -alpha off "$SCRATCH/region-a.png"
  "$CONVERT" "$SCRATCH/clicked.png" -crop "$3x$4+$1+$2" +repage -alpha off "$SCRATCH/region-b.png"
  count=$(compare -metric AE "$SCRATCH/region-a.png" "$SCRATCH/region-b.png" null: 2>&1 | sed 's/ .*//' || true)
  [ "$count" = 0 ] && break
  sleep 0.25
done
[ "$count" = 0 ] || fail "COM window in the scrolled corner: $count pixels differ from panelhost's"
echo "ok: a click in the scrolled corner landed on the radio's knob"

close_window
echo "window views: all checks passed"
