#!/bin/sh
# Runs a test program under Wine with a private X display (Xvfb), for tests
# that make windows in-process; its exit status is the test's.
# The program runs on a Wine desktop of its own, started with it as the
# window tests start panelwindow: a desktop made from inside the program was
# refused its windows once other Wine programs had run. The desktop hands no
# exit status back, so the test's own summary is read instead.
# Usage: with_display.sh BUILD_DIR SOURCE_DIR PROGRAM.exe [ARGUMENTS...]
. "$(dirname "$0")/x_session.sh"
shift 2
start_display
desktop="window-test-$$"
cd "$BUILD_DIR"
WINDOW_TEST_DESKTOP=$desktop timeout 900 wine explorer "/desktop=$desktop,${SCREEN_WIDTH}x${SCREEN_HEIGHT}" "$@" \
  >"$SCRATCH/test.out" 2>&1 || true
cat "$SCRATCH/test.out"
grep -q '^\[  PASSED  \] [0-9]* test' "$SCRATCH/test.out" || fail "the test program did not finish its tests"
if grep -q '^\[  FAILED  \]' "$SCRATCH/test.out"; then fail "tests failed"; fi
