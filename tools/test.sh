#!/bin/sh
# Builds everything and runs every test under Wine (installing what the build
# and the tests need first). Usage, as root on Debian 12: tools/test.sh
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/tools/prerequisites.sh"
install_prerequisites
configure_and_build "$ROOT/build-tests" -DBUILD_TESTING=ON
echo "== running the tests"
cd "$ROOT/build-tests"
ctest --output-on-failure -j "$(nproc)"
