#!/bin/sh
# The live window clicked with a real mouse: on the default panel, with its
# scripted clicks left out so that the radio is off and the transponder at
# OFF, xdotool clicks the transponder's mode knob, twice the right half of
# its first code knob (at one spot: each click counts), and the radio's power
# knob, and drags in the trim slot.
# Each picture must change as the gauges say, to exactly what panelhost draws
# for that state:
#   - the mode knob turns from OFF to SBY (its knob picture);
#   - the thousands digit above the clicked knob steps from 4 to 6, and the
#     hundreds digit beside it stays;
#   - the radio's windows, dark while it is off, show the four frequencies;
#   - the trim ball follows the drag to where it was let go;
#   - a frequency typed into the strip's COM active entry and taken with
#     Enter shows in the radio's COM window.
# Then Alt+F4 closes the window, which must have run at 18 frames a second.
# Usage: clicks_test.sh BUILD_DIR SOURCE_DIR
. "$(dirname "$0")/x_session.sh"

# Where the gauges of panels/in_flight.ini stand, and their controls (gauge pixels).
XPDR_X=41 XPDR_Y=197
NAVCOM_X=20 NAVCOM_Y=30
TRIM_X=1005 TRIM_Y=59
MODE_KNOB_RIGHT_HALF="$((XPDR_X + 60)) $((XPDR_Y + 50))"
THOUSANDS_KNOB_RIGHT_HALF="$((XPDR_X + 181)) $((XPDR_Y + 55))"
POWER_KNOB_RIGHT_SIDE="$((NAVCOM_X + 66)) $((NAVCOM_Y + 117))"
# Regions of the pictures, in panel pixels: x y width height.
MODE_KNOB="$((XPDR_X + 37)) $((XPDR_Y + 39)) 28 28"
THOUSANDS_DIGIT="$((XPDR_X + 168)) $((XPDR_Y + 19)) 72 30"
HUNDREDS_DIGIT="$((XPDR_X + 240)) $((XPDR_Y + 19)) 73 30"
COM_WINDOW="$((NAVCOM_X + 1)) $((NAVCOM_Y + 2)) 236 71"
NAV_WINDOW="$((NAVCOM_X + 246)) $((NAVCOM_Y + 2)) 237 71"
TRIM_GAUGE="$TRIM_X $TRIM_Y 64 225"
# The strip stands right of the panel; its COM active entry is on the fifth
# row of controls, after a label 80 pixels wide.
COM_ACTIVE_ENTRY_IN_STRIP="121 177"

sed '/^\[clicks\]/,$d' "$SOURCE_DIR/panels/in_flight.ini" >"$SCRATCH/panel.ini"
reference before "$SCRATCH/panel.ini" --modules modules
reference after "$SCRATCH/panel.ini" --modules modules -s 38=word:0x6521 \
  -c XPDR_ORNAK:60,50 -c NAVCOM1_ORNAK:66,117 -c LUNDAR_TRIM:32,180,drag
reference typed "$SCRATCH/panel.ini" --modules modules -s 23=word:0x2150 -c NAVCOM1_ORNAK:66,117
draw_references

start_display
start_window "$SCRATCH/panel.ini" --modules modules

# shellcheck disable=SC2086  # the regions are word lists on purpose
{
  await_region before $MODE_KNOB "mode knob at OFF when the window opens"
  await_region before $COM_WINDOW "COM window dark while the radio is off"
  first=$LAST_SHOT
  await_region before $THOUSANDS_DIGIT "thousands digit 4 when the window opens"
  await_region before $TRIM_GAUGE "trim ball at the starting trim"

  click_panel $MODE_KNOB_RIGHT_HALF
  click_panel $THOUSANDS_KNOB_RIGHT_HALF
  click_panel $THOUSANDS_KNOB_RIGHT_HALF
  click_panel $POWER_KNOB_RIGHT_SIDE
  # Pressed high in the slot, dragged down, let go low: the last place counts.
  timeout 10 xdotool mousemove --sync $((PANEL_X + TRIM_X + 32)) $((PANEL_Y + TRIM_Y + 40)) mousedown 1 \
    mousemove --sync $((PANEL_X + TRIM_X + 30)) $((PANEL_Y + TRIM_Y + 110)) \
    mousemove --sync $((PANEL_X + TRIM_X + 32)) $((PANEL_Y + TRIM_Y + 180)) mouseup 1

  await_region after $MODE_KNOB "mode knob at SBY after a click on its right half"
  await_region after $THOUSANDS_DIGIT "thousands digit 6 after two clicks at one spot on the right half of the knob below it"
  await_region after $HUNDREDS_DIGIT "hundreds digit unchanged"
  await_region after $COM_WINDOW "COM frequencies shown once the radio is powered"
  await_region after $NAV_WINDOW "NAV frequencies shown once the radio is powered"
  await_region after $TRIM_GAUGE "trim ball where the drag in the slot ended"
  last=$LAST_SHOT
  expect_changed "$first" "$last" $MODE_KNOB "mode knob picture"
  expect_changed "$first" "$last" $THOUSANDS_DIGIT "thousands digit"
  expect_changed "$first" "$last" $COM_WINDOW "COM window"
  expect_changed "$first" "$last" $NAV_WINDOW "NAV window"
  expect_changed "$first" "$last" $TRIM_GAUGE "trim ball"

  strip_x=$(sed -n 's/.*the strip at x \([0-9]*\) .*/\1/p' "$SCRATCH/window.out")
  set -- $COM_ACTIVE_ENTRY_IN_STRIP
  click_panel $((strip_x + $1)) "$2"
  timeout 10 xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
  timeout 10 xdotool type --delay 30 "121.50"
  timeout 10 xdotool key Return
  await_region typed $COM_WINDOW "COM active 121.50 typed into the strip and taken with Enter"
  expect_changed "$last" "$LAST_SHOT" $COM_WINDOW "COM window after typing"
}

close_window
summary=$(grep "frames in" "$SCRATCH/window.out")
echo "$summary"
rate=$(echo "$summary" | sed 's/.*(\([0-9.]*\) frames\/s.*/\1/')
busy=$(echo "$summary" | sed 's/.*, busy \([0-9]*\)% of the time.*/\1/')
# Paced at 18 a second, never ahead. It may fall behind only when a frame and
# the messages between frames (painting, input) take longer than the turn, as
# on a loaded machine: then it is busy all the time.
awk -v r="$rate" -v b="$busy" 'BEGIN { exit !(r <= 18.3 && (r >= 14 || b >= 80)) }' ||
  fail "ran at $rate frames/s, not 18, though busy only $busy% of the time"
echo "window clicks: all checks passed"
