#!/bin/sh
# Runs a test program under Wine with a private X display (Xvfb), for tests
# that make windows in-process; its exit status is the test's.
# Usage: with_display.sh BUILD_DIR SOURCE_DIR PROGRAM.exe [ARGUMENTS...]
. "$(dirname "$0")/x_session.sh"
shift 2
start_display
cd "$BUILD_DIR"
timeout 900 wine "$@"
