#!/bin/sh
# Redraws every bitmap with the artwork program and fails if any differs from
# the committed one: the artwork must stay reproducible from its geometry.
# Usage: tools/check-artwork.sh <scratch directory>
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$1
cmake -S "$root/tools/artwork" -B "$scratch/build" >/dev/null
cmake --build "$scratch/build" >/dev/null
rm -rf "$scratch/out"
"$scratch/build/draw_artwork" "$scratch/out"
status=0
for drawn in $(cd "$scratch/out" && find gauges -name '*.bmp' | sort); do
  if ! cmp -s "$scratch/out/$drawn" "$root/$drawn"; then
    echo "differs from what the artwork program draws: $drawn" >&2
    status=1
  fi
done
committed=$(cd "$root" && find gauges -path '*/art/*.bmp' | wc -l)
drawn=$(cd "$scratch/out" && find gauges -name '*.bmp' | wc -l)
if [ "$committed" -ne "$drawn" ]; then
  echo "committed bitmaps: $committed, drawn by the program: $drawn" >&2
  status=1
fi
[ $status -eq 0 ] && echo "all $drawn bitmaps match the artwork program"
exit $status
