#!/bin/sh
# Builds the release archives from the checked-out commit (installing what the
# build needs first): dist/panel-gauges-VERSION.zip, the modules and their
# reference, and dist/panel-workbench-VERSION.zip, the host's tools for
# Windows users with the modules, fonts, sample panels and the reference as
# HTML pages. Builds the modules and tools with VERSION stamped into their
# version resources, runs every test on them (unless --no-tests), redraws the
# gauge reference into docs/reference, packs both archives and checks them
# (tools/release/check_archive.py, tools/release/check-workbench.sh).
# VERSION is that of the nearest tag vMAJOR.MINOR.PATCH (v1.2.0 gives 1.2.0);
# with no such tag it is 0.0.0+ and the commit's short hash (0.0.0+abc1234).
# The same commit gives the same archives, byte for byte.
# Usage, as root on Debian 12: tools/release.sh [--no-tests]
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
run_tests=1
case "${1:-}" in
  "") ;;
  --no-tests) run_tests=0 ;;
  *) echo "usage: tools/release.sh [--no-tests]" >&2; exit 2 ;;
esac
. "$ROOT/tools/prerequisites.sh"
install_prerequisites

cd "$ROOT"
if tag=$(git describe --tags --abbrev=0 --match 'v[0-9]*' 2>/dev/null); then
  VERSION=${tag#v}
else
  VERSION=0.0.0+$(git rev-parse --short=7 HEAD)
fi
if [ -n "$(git status --porcelain -- . ':!docs/reference')" ]; then
  echo "== warning: the working tree has uncommitted changes; the archive is built from them, not from $(git rev-parse --short=7 HEAD) alone" >&2
fi
echo "== release $VERSION"

BUILD=$ROOT/build-release
if [ $run_tests = 1 ]; then
  configure_and_build "$BUILD" -DBUILD_TESTING=ON -DGAUGES_VERSION="$VERSION"
  echo "== running the tests on the release's modules"
  (cd "$BUILD" && ctest --output-on-failure -j "$(nproc)")
else
  configure_and_build "$BUILD" -DBUILD_TESTING=OFF -DGAUGES_VERSION="$VERSION"
fi

echo "== drawing the gauge reference into docs/reference"
rm -rf "$ROOT/docs/reference"
python3 "$ROOT/tools/release/reference.py" "$BUILD" "$ROOT/docs/reference"
if [ -n "$(git status --porcelain -- docs/reference)" ]; then
  echo "== warning: docs/reference differed from what is committed; commit the redrawn pages" >&2
fi

ARCHIVE=$ROOT/dist/panel-gauges-$VERSION.zip
echo "== packing $ARCHIVE"
python3 "$ROOT/tools/release/package.py" "$BUILD" "$VERSION" "$ROOT/docs/reference" "$ARCHIVE"
python3 "$ROOT/tools/release/check_archive.py" "$ARCHIVE" "$VERSION" "$BUILD"

WORKBENCH=$ROOT/dist/panel-workbench-$VERSION.zip
echo "== packing $WORKBENCH"
# Debian's own Python, which has python3-markdown (a python3 earlier on PATH may not).
/usr/bin/python3 "$ROOT/tools/release/workbench.py" "$BUILD" "$VERSION" "$ROOT/docs/reference" "$WORKBENCH"
sh "$ROOT/tools/release/check-workbench.sh" "$BUILD" "$VERSION"
for archive in "$ARCHIVE" "$WORKBENCH"; do
  echo "== $(basename "$archive"): $(stat -c %s "$archive") bytes, SHA-256 $(sha256sum "$archive" | cut -d' ' -f1)"
done
