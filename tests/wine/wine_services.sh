#!/bin/sh
# Starts Wine's server and background processes for a test run, or lets them
# go after it. CTest waits for the output of every test to close, and Wine's
# server and background processes keep the output of the program that
# started them; started here, with no output of anybody's, they serve every
# test and hold none.
# Usage: wine_services.sh start|stop BUILD_DIR
set -eu
action=$1
build=$(cd "$2" && pwd)
marker=wine-keeper.marker  # in the build folder, named as the keeper sees it
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
case $action in
start)
  : >"$build/$marker"
  (cd "$build" && setsid wine wine_keeper.exe "$marker" </dev/null >/dev/null 2>&1 &)
  # wineboot returns once the prefix's services run, started with no output.
  timeout 300 wineboot </dev/null >/dev/null 2>&1
  # No crash debugger: a test program that crashes ends with a status that
  # is not 0, at once, rather than waiting for winedbg, which has ended one
  # with 0.
  (cd "$(dirname "$0")" && timeout 300 wine regedit /S no_crash_debugger.reg </dev/null >/dev/null 2>&1) ||
    { echo "wine_services.sh: could not turn the crash debugger off in the Wine prefix" >&2; exit 1; }
  echo "Wine's server and background processes run for the tests, with no crash debugger"
  ;;
stop)
  rm -f "$build/$marker"
  echo "Wine's server and background processes end after the last test"
  ;;
*)
  echo "usage: wine_services.sh start|stop BUILD_DIR" >&2
  exit 2
  ;;
esac
