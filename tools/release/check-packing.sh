#!/bin/sh
# Packs the given build's modules with docs/reference into a release archive
# twice, the second time in another time zone, with another umask and from
# another folder, and fails unless both archives are byte for byte the same
# and the archive passes check_archive.py.
# Usage: tools/release/check-packing.sh BUILD_FOLDER VERSION
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gauge-packing.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
python3 "$root/tools/release/package.py" "$build" "$version" "$root/docs/reference" "$scratch/first.zip"
(cd "$scratch" && umask 077 && TZ=Pacific/Kiritimati \
  python3 "$root/tools/release/package.py" "$build" "$version" "$root/docs/reference" second.zip)
if ! cmp "$scratch/first.zip" "$scratch/second.zip"; then
  echo "the same build packed twice gives different archives" >&2
  exit 1
fi
python3 "$root/tools/release/check_archive.py" "$scratch/first.zip" "$version" "$build"
