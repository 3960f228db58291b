#!/bin/sh
# Draws docs/panel-animation.gif, the README's animation of the whole panel:
# panelhost runs panels/animation.ini writing every frame, and ImageMagick
# makes the frames, at half size, into a looping GIF at the gauge rate of 18
# frames a second. Usage, after tools/build.sh: tools/panel-animation.sh [BUILD]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build}
FRAMES=$(mktemp -d)
trap 'rm -rf "$FRAMES"' EXIT
cd "$BUILD"
WINEDEBUG=-all wine panelhost.exe "$ROOT/panels/animation.ini" --frames-to "$FRAMES" -o "$FRAMES/last.png" -q
# 6 hundredths of a second a frame is the nearest a GIF comes to 1/18 s.
convert -delay 6 -loop 0 "$FRAMES"/frame-*.png -resize 50% -layers Optimize "$ROOT/docs/panel-animation.gif"
ls -l "$ROOT/docs/panel-animation.gif"
