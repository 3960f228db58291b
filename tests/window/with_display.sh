#!/bin/sh
# Runs a test program under Wine with a private X display (Xvfb), for tests
# that make windows in-process; its exit status is the test's.
# The Wine desktop the test's windows go on is brought up first and awaited:
# left to the test program, Wine gives it only a few seconds, which an
# emulated Wine on a loaded machine can overrun, and the windows then fail.
# Usage: with_display.sh BUILD_DIR SOURCE_DIR PROGRAM.exe [ARGUMENTS...]
. "$(dirname "$0")/x_session.sh"
shift 2
start_display
desktop="window-test-$$"
(cd "$BUILD_DIR" && exec timeout 1100 wine explorer "/desktop=$desktop,${SCREEN_WIDTH}x${SCREEN_HEIGHT}") \
  >"$SCRATCH/desktop.out" 2>&1 &
WINDOW_PID=$!
timeout 120 xdotool search --sync --name "^$desktop - Wine desktop\$" >/dev/null ||
  fail "the Wine desktop $desktop did not come up: $(cat "$SCRATCH/desktop.out")"
cd "$BUILD_DIR"
WINDOW_TEST_DESKTOP=$desktop timeout 900 wine "$@"
