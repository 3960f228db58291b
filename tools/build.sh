#!/bin/sh
# Builds the gauge modules into build/modules and the stand-in host's
# tools, build/panelhost.exe and build/gaugecheck.exe, then draws the whole panel in flight to
# build/panel-preview.png (installing what the build needs first).
# Usage, as root on Debian 12: tools/build.sh
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/prerequisites.sh"
install_prerequisites
configure_and_build "$ROOT/build" -DBUILD_TESTING=OFF
echo "== modules:"
ls -l "$ROOT/build/modules/"*.gau
echo "== drawing the panel preview from panels/in_flight.ini"
cd "$ROOT/build"
wine panelhost.exe ../panels/in_flight.ini --output panel-preview.png
echo "== preview: $ROOT/build/panel-preview.png"
