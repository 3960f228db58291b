#!/bin/sh
# Runs a GoogleTest program under Wine with a private X display (Xvfb), for
# tests that make windows in-process; it passes as run_gtest.sh passes it.
# The program runs on a Wine desktop of its own, started with it as the
# window tests start panelwindow: a desktop made from inside the program was
# refused its windows once other Wine programs had run. The desktop hands no
# exit status back, so the program's own report decides alone. Its output
# goes to a file, as the desktop may outlive it holding what it was given.
# Usage: with_display.sh BUILD_DIR SOURCE_DIR PROGRAM.exe [ARGUMENTS...]
. "$(dirname "$0")/x_session.sh"
shift 2
start_display
desktop="window-test-$$"
cd "$BUILD_DIR"
status=0
WINDOW_TEST_DESKTOP=$desktop sh "$SOURCE_DIR/tests/wine/run_gtest.sh" --report-only \
  --through "timeout 900 wine explorer /desktop=$desktop,${SCREEN_WIDTH}x${SCREEN_HEIGHT}" "$@" \
  >"$SCRATCH/test.out" 2>&1 || status=$?
cat "$SCRATCH/test.out"
[ "$status" -eq 0 ] || fail "the test program did not pass"
