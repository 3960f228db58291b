#!/bin/sh
# Runs one GoogleTest program of the suite under Wine, and passes it only
# when the program's own report says that every test case it ran passed.
#
# The exit status alone is not enough: a program that crashes may still end
# with 0 (a crash debugger that takes over the process ends it so), and one
# that ends half-way through its cases has passed none of the rest. So the
# program writes GoogleTest's XML report, which it writes only once its last
# case has run, and the report is read back: it must be whole, name at
# least one case run, and hold no failure; and the program must end with 0.
# A program that was never built is named as such, not left to Wine's "file
# not found" status.
#
# Usage: run_gtest.sh [--through 'WORDS'] [--report-only] PROGRAM.exe [ARGUMENTS...]
#   --through 'WORDS'  the command that runs the program (default: wine)
#   --report-only      that command hands back no exit status of the program
#                      (wine explorer /desktop=...): the report alone decides
set -u
through=wine
report_only=0
while [ $# -gt 0 ]; do
  case $1 in
    --through) through=$2; shift 2 ;;
    --report-only) report_only=1; shift ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: run_gtest.sh [--through 'WORDS'] [--report-only] PROGRAM.exe [ARGUMENTS...]" >&2
  exit 2
fi
program=$1
shift
name=$(basename "$program")
if [ ! -f "$program" ]; then
  # CTest runs the tests in the build folder.
  [ -f CMakeCache.txt ] && folder=$PWD || folder=BUILD_FOLDER
  echo "run_gtest: $program: not built (build its target: cmake --build $folder --target ${name%.exe})" >&2
  exit 1
fi
export WINEDEBUG="${WINEDEBUG--all}" WINEDLLOVERRIDES="${WINEDLLOVERRIDES-mscoree,mshtml=}"

# In the working folder, so that the Windows program names it without
# knowing how Wine maps drives; a folder of its own for each run.
scratch=$(mktemp -d ./gtest-report.XXXXXX) || exit 1
trap 'rm -rf "$scratch"' EXIT
trap 'exit 1' INT TERM
report=$scratch/report.xml

# The program's output goes where ours goes, as it comes; the suite's Wine
# services hold no pipe of it (tests/wine/wine_services.sh).
# shellcheck disable=SC2086
$through "$program" "--gtest_output=xml:$report" "$@"
status=$?

verdict() {
  if [ ! -f "$report" ] || ! grep -q '</testsuites>' "$report"; then
    echo "ended with status $status without its report: it crashed, or ended before its last test case"
    return 1
  fi
  # One element a line, as GoogleTest writes them: a failure follows its case.
  counts=$(awk '
    /<testcase / {
      match($0, /classname="[^"]*"/); suite = substr($0, RSTART + 11, RLENGTH - 12)
      match($0, / name="[^"]*"/); test = substr($0, RSTART + 7, RLENGTH - 8)
      if ($0 !~ /status="run"/) next
      if ($0 ~ /result="skipped"/) skipped++; else ran++
    }
    /<failure|<error/ && !((suite "." test) in failed) {
      failed[suite "." test] = 1; failures++; ran--
      names = names (names == "" ? "" : ", ") suite "." test
    }
    END { printf "%d %d %d %s\n", ran, skipped, failures, names }' "$report")
  ran=$(echo "$counts" | cut -d' ' -f1)
  skipped=$(echo "$counts" | cut -d' ' -f2)
  failures=$(echo "$counts" | cut -d' ' -f3)
  if [ "$failures" -gt 0 ]; then
    echo "$failures test case(s) failed: $(echo "$counts" | cut -d' ' -f4-)"
    return 1
  fi
  if [ "$ran" -eq 0 ]; then
    echo "ran no test case (a filter that matches none?)"
    return 1
  fi
  if [ "$status" -ne 0 ] && [ "$report_only" -eq 0 ]; then
    echo "reported $ran test case(s) passed, but ended with status $status"
    return 1
  fi
  [ "$skipped" -gt 0 ] && skipped_words=", $skipped skipped" || skipped_words=""
  echo "$ran test case(s) passed$skipped_words"
}

words=$(verdict)
passed=$?
echo "run_gtest: $name: $words"
exit $passed
