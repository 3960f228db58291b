#!/bin/sh
# Fails unless the committed gauge reference, docs/reference, is what
# reference.py draws and writes now from the given build's modules.
# Usage: tools/release/check-reference.sh BUILD_FOLDER
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gauge-reference.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
python3 "$root/tools/release/reference.py" "$1" "$scratch/reference"
if ! diff -r "$root/docs/reference" "$scratch/reference"; then
  echo "docs/reference is not what tools/release/reference.py writes: run tools/release.sh and commit docs/reference" >&2
  exit 1
fi
echo "docs/reference is what the generator writes"
