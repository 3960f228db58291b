#!/bin/sh
# Builds the five gauge modules into build/modules (installing what the build
# needs first). Usage, as root on Debian 12: tools/build.sh
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/prerequisites.sh"
install_prerequisites
configure_and_build "$ROOT/build" -DBUILD_TESTING=OFF
echo "== modules:"
ls -l "$ROOT/build/modules/"*.gau
