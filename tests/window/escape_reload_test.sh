#!/bin/sh
# The escaping fixtures reloaded in the live window: the layout places a
# healthy gauge and a module file of the test's own, which starts as the
# well-behaved control. Each fixture of the table (tests/fixtures/escape_cases.txt)
# is copied over it as a build writes it; the window must reload it, say
# what the table says panelhost says (an unloading's failure once the next
# build replaces it), keep drawing the healthy gauge exactly as panelhost
# draws it alone, and bring the control back with the next build.
# Usage: escape_reload_test.sh BUILD_DIR SOURCE_DIR PART PARTS
#   the table's rows whose place, counted from 0, leaves PART over by PARTS
. "$(dirname "$0")/x_session.sh"
PART=$3 PARTS=$4

HEALTHY_PLACE="0 0 138 138"
WHOLE_PANEL="0 0 440 140"
cp "$BUILD_DIR/fixtures/escape_well_behaved.gau" "$SCRATCH/rebuilt.gau"
printf '[panel]\nsize = 440, 140\n[gauges]\nKAVORN_CHT.gau, 0, 0\nrebuilt.gau, 300, 0\n' >"$SCRATCH/panel.ini"
cp "$BUILD_DIR/fixtures/escape_well_behaved.gau" "$SCRATCH/control.gau"
printf '[panel]\nsize = 440, 140\n[gauges]\nKAVORN_CHT.gau, 0, 0\ncontrol.gau, 300, 0\n' >"$SCRATCH/control.ini"
reference control "$SCRATCH/control.ini" --modules modules
draw_references

start_display
start_window "$SCRATCH/panel.ini" --modules modules --hang-limit 2
out="$SCRATCH/window.out"

# said REGEX: how many lines of the window's output match.
said() { grep -c -- "$1" "$out" || true; }
# await_more REGEX BEFORE WHY: waits up to a minute until more lines match than BEFORE.
await_more() {
  deadline=$(($(date +%s) + 60))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    [ "$(said "$1")" -gt "$2" ] && return 0
    kill -0 "$WINDOW_PID" 2>/dev/null || fail "panelwindow ended: $3"
    sleep 0.1
  done
  fail "$3 (the window did not say '$1')"
}
# rebuild FILE: writes the module file as a build does, a new file in place.
rebuild() {
  cp "$BUILD_DIR/fixtures/$1" "$SCRATCH/rebuilt.tmp" && mv "$SCRATCH/rebuilt.tmp" "$SCRATCH/rebuilt.gau"
}
# expected FIXTURE SAYS: the table's parts as one pattern, after the module
# file's path: the window names the module by its file, not by the private
# copy it loaded, and offsets in it by its name, rebuilt.gau.
expected() {
  printf '%s' "$2" | sed -e "s/$1\\.gau/rebuilt.gau/g" -e 's/[][\.*^$]/\\&/g' -e 's/ \\\.\\\.\\\. /.*/g' |
    sed "s|^|stopped: $(printf '%s' "$SCRATCH" | sed 's/[][\.*^$]/\\&/g').rebuilt\\.gau: |"
}

RELOADED="rebuilt.gau reloaded"
grep -v '^#' "$SOURCE_DIR/tests/fixtures/escape_cases.txt" >"$SCRATCH/rows.txt"
row=0
# shellcheck disable=SC2086  # the regions are word lists on purpose
while IFS= read -r line; do
  [ -n "$line" ] || continue
  row=$((row + 1))
  [ $(((row - 1) % PARTS)) -eq "$PART" ] || continue
  fixture=${line%% | *}
  says=$(printf '%s' "$line" | awk -F ' [|] ' '{print $3}')
  named=$(expected "$fixture" "$says")
  named_before=$(said "$named")
  stopped_before=$(said "stopped: ")
  reloads=$(said "$RELOADED")
  rebuild "$fixture.gau"
  await_more "$RELOADED" "$reloads" "$fixture was not reloaded"
  case $says in
    -) ;;
    "unloading failed"* | "after its unloading"*) ;;
    *)
      await_more "$named" "$named_before" "$fixture is not named with what it did"
      echo "ok: $fixture is named" ;;
  esac
  await_region control $HEALTHY_PLACE "the healthy gauge beside $fixture"
  reloads=$(said "$RELOADED")
  rebuild escape_well_behaved.gau
  await_more "$RELOADED" "$reloads" "the control was not reloaded after $fixture"
  case $says in
    "unloading failed"* | "after its unloading"*)
      await_more "$named" "$named_before" "$fixture's unloading is not named with what went wrong"
      echo "ok: $fixture's unloading is named" ;;
  esac
  await_region control $WHOLE_PANEL "the control and the healthy gauge after $fixture"
  if [ "$says" = "-" ] && [ "$(said "stopped: ")" -ne "$stopped_before" ]; then
    fail "$fixture stopped: $(grep "stopped: " "$out" | tail -n 1)"
  fi
  echo "ok: $fixture contained, the control back in its place"
done <"$SCRATCH/rows.txt"

close_window
echo "escaping fixtures reloaded in the window: all checks passed"
