#!/bin/sh
# new-gauge.sh refuses, with the reason, a name that is taken or that is not
# a gauge name, and writes nothing then. Run in a copy of the sources, so
# that a fault cannot leave a folder in the working tree.
# Usage: new_gauge_refusals_test.sh SOURCE_FOLDER
set -eu
. "$1/tests/kit/scratch_tree.sh"
scratch=$(mktemp -d "${TMPDIR:-/tmp}/new-gauge-refusals.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
copy_sources "$1" "$scratch/sources"
before=$(ls "$scratch/sources/gauges")

# NAME|what the refusal says
while IFS='|' read -r name reason; do
  status=0
  "$scratch/sources/tools/new-gauge.sh" "$name" --generation first --no-build >"$scratch/out" 2>&1 || status=$?
  [ $status -eq 1 ] || fail "'$name': exit status $status, not 1: $(cat "$scratch/out")"
  grep -qF "$reason" "$scratch/out" || fail "'$name': the refusal does not say \"$reason\": $(cat "$scratch/out")"
  [ "$(ls "$scratch/sources/gauges")" = "$before" ] || fail "'$name': a folder was written though it was refused"
  echo "ok: '$name' refused: $(cat "$scratch/out")"
done <<'TABLE'
cyltemp|gauges/cyltemp already exists
kavorn_cht|KAVORN_CHT.gau is already the module of gauges/cyltemp/CMakeLists.txt
Oil_temp|'Oil_temp' is not a gauge name
oil-temp|'oil-temp' is not a gauge name
9lives|'9lives' is not a gauge name
a23456789012345678901234567890123|is not a gauge name
con|CON is a device name on Windows
lpt1|LPT1 is a device name on Windows
TABLE

status=0
"$scratch/sources/tools/new-gauge.sh" oil_temp --generation third >"$scratch/out" 2>&1 || status=$?
[ $status -eq 2 ] && grep -q "^Usage:" "$scratch/out" || fail "--generation third: status $status: $(cat "$scratch/out")"
echo "ok: a generation other than first or second gets the usage"
