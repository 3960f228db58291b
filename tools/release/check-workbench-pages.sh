#!/bin/sh
# The workbench's reference pages work in a real browser. First the check
# itself must name every fault of a small set of broken pages, or it could
# pass anything. Then the given build is packed with docs/reference into the
# workbench archive, which is unpacked into a folder with a space in its
# name; README.txt must name the index page that is there, no page may carry
# a path of this machine, and headless Chromium loads every page from
# file:// (check_pages.py): every picture, stylesheet and link in place,
# every page reached from the index. Screenshots of the index and the
# transponder's page go to SCREENSHOT_FOLDER, to be looked at.
# Usage: tools/release/check-workbench-pages.sh BUILD_FOLDER VERSION SCREENSHOT_FOLDER
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
version=$2
shots=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/gauge-pages.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() {
  printf 'check-workbench-pages: FAILED: %s\n' "$*" >&2
  exit 1
}

if python3 "$root/tools/release/check_pages.py" "$root/tests/release/broken_pages" >"$scratch/broken.txt" 2>&1; then
  fail "the check passed pages that are broken"
fi
while IFS='|' read -r fault said; do
  grep -qF "$said" "$scratch/broken.txt" || fail "the check did not find $fault: $(cat "$scratch/broken.txt")"
done <<FAULTS
a missing stylesheet|index.html: missing.css does not load
a missing picture|index.html: missing.png does not load
a file that is no picture|index.html: picture not-a-picture.png is not drawn
a link to no file|index.html: link missing.html leads to no file
a link outside the folder|outside.html leads outside the pages' folder
a link to the network|index.html: link https://example.org/ needs the network
a missing anchor|index.html: link to other.html#nowhere: that page has no such anchor
a page without a stylesheet|other.html: has no stylesheet
a page no link reaches|orphan.html: no link reaches it from index.html
FAULTS
if grep -qE 'drawn\.png|other\.html: link|#top' "$scratch/broken.txt"; then
  fail "the check found fault with what is sound: $(cat "$scratch/broken.txt")"
fi
echo "ok: the check names each fault of the broken pages, and nothing else"

archive="$scratch/panel-workbench-$version.zip"
# Debian's own Python, which has python3-markdown (a python3 earlier on PATH may not).
/usr/bin/python3 "$root/tools/release/workbench.py" "$build" "$version" "$root/docs/reference" "$archive"
mkdir "$scratch/un packed"
python3 -m zipfile -e "$archive" "$scratch/un packed"
folder="$scratch/un packed/panel-workbench-$version"
index=$(grep -o 'reference\\[a-z-]*\.html' "$folder/README.txt" | head -n 1)
[ -n "$index" ] || fail "README.txt names no reference page"
# shellcheck disable=SC1003  # tr takes '\\' as one backslash
[ -f "$folder/$(echo "$index" | tr '\\' /)" ] || fail "README.txt names $index, which the archive lacks"
if grep -rlF -e "$root" -e "$build" -e "$scratch" "$folder/reference"; then
  fail "the pages above carry a path of this machine"
fi
mkdir -p "$shots"
python3 "$root/tools/release/check_pages.py" "$folder/reference" \
  --screenshot index.html="$shots/index.png" --screenshot XPDR_ORNAK.html="$shots/XPDR_ORNAK.png" ||
  fail "the workbench's pages do not all work in Chromium"
echo "ok: README.txt names $index; screenshots in $shots"
