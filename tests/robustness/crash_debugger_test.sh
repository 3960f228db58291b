#!/bin/sh
# No crash debugger is ever started for a module's fault in a runner, even
# where Wine starts one for every crash, as it does by default (the tests'
# own prefix turns it off, tests/wine/no_crash_debugger.reg). In a scratch
# Wine prefix of its own, with Wine's default crash debugger on: a thread of
# the gauge's own that faults, run by panelhost in a runner and through
# --describe, is named and the run fails, with no sign of the debugger; the
# same module run in panelhost's own process (--in-process) starts the
# debugger, which shows that it is on and that its signs are seen.
# Usage: crash_debugger_test.sh BUILD_DIR
set -eu
BUILD_DIR=$(cd "$1" && pwd)
WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/crash-debugger-prefix.XXXXXX")
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Only this prefix's server is ended; its output went to a file, as every run's does.
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
FIXTURE=fixtures/escape_thread_fault.gau
SAYS='stopped: faulted in a thread of its own: access violation writing 0x00000000 (0xC0000005) at escape_thread_fault.gau+0x'
SIGNS='starting debugger|Unhandled exception|Backtrace:|winedbg'

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
# run NAME ARGUMENTS...: panelhost from the build folder, its output and status in $WINEPREFIX/NAME.out.
run() {
  name=$1
  shift
  status=0
  (cd "$BUILD_DIR" && timeout 600 wine panelhost.exe "$@") >"$WINEPREFIX/$name.out" 2>&1 </dev/null || status=$?
  echo "status $status" >>"$WINEPREFIX/$name.out"
}

# The first run makes the prefix, as Wine makes every new one.
(cd "$BUILD_DIR" && timeout 600 wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger) \
  >"$WINEPREFIX/debugger.out" 2>&1 </dev/null || true
grep -q 'winedbg' "$WINEPREFIX/debugger.out" || fail "the scratch prefix has no crash debugger on: $(cat "$WINEPREFIX/debugger.out")"
run runner "$FIXTURE" --hang-limit 2 -o "$WINEPREFIX/runner.png"
run describe --describe --json "$FIXTURE" --hang-limit 2
for name in runner describe; do
  out="$WINEPREFIX/$name.out"
  grep -qx 'status 1' "$out" || fail "$name: not status 1: $(cat "$out")"
  grep -qF "$SAYS" "$out" || fail "$name: the fault is not named: $(cat "$out")"
  if grep -qE "$SIGNS" "$out"; then fail "$name: a crash debugger started: $(cat "$out")"; fi
  echo "ok: $name: the fault named, no crash debugger"
done

run in_process --in-process "$FIXTURE" --hang-limit 2 -o "$WINEPREFIX/in_process.png"
grep -qE "$SIGNS" "$WINEPREFIX/in_process.out" ||
  fail "in its own process the crash did not start the debugger: $(cat "$WINEPREFIX/in_process.out")"
echo "ok: in panelhost's own process the crash started the debugger, which is on"
echo "crash debugger: all checks passed"
