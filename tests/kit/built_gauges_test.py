#!/usr/bin/env python3
"""What the release tools take from the build's list of gauge modules
(tools/release/built_gauges.py), on planted lists: every listed module is
built and packed; the reference covers the modules with notes, in the notes'
order, and names and leaves out one without (an author's own gauge), so
that a new gauge folder does not make the committed reference stale; a
module with notes that the build did not make stops the tool.
Usage: built_gauges_test.py SOURCE_FOLDER"""
import contextlib
import io
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(sys.argv[1], "tools", "release"))
from built_gauges import built_modules, noted_modules  # noqa: E402

NOTES = {"KAVORN_CHT": {}, "LUNDAR_TRIM": {}}


def outcome(listing):
    """(built, noted, what noted_modules said, its exit message or None) for a planted list."""
    with tempfile.TemporaryDirectory(prefix="built-gauges-test.") as build:
        if listing is not None:
            with open(os.path.join(build, "gauge_modules.txt"), "w") as out:
                out.write(listing)
        said = io.StringIO()
        try:
            with contextlib.redirect_stderr(said):
                return built_modules(build), noted_modules(build, NOTES, "reference"), said.getvalue(), None
        except SystemExit as stop:
            return None, None, said.getvalue(), str(stop.code)


CASES = [
    ("the modules with notes",
     "LUNDAR_TRIM\tgauges/trim\tfirst\nKAVORN_CHT\tgauges/cyltemp\tfirst\n",
     (["LUNDAR_TRIM", "KAVORN_CHT"], ["KAVORN_CHT", "LUNDAR_TRIM"], "", None)),
    ("an author's gauge besides",
     "KAVORN_CHT\tgauges/cyltemp\tfirst\nOIL_TEMP\tgauges/oil_temp\tfirst\nLUNDAR_TRIM\tgauges/trim\tfirst\n",
     (["KAVORN_CHT", "OIL_TEMP", "LUNDAR_TRIM"], ["KAVORN_CHT", "LUNDAR_TRIM"],
      "reference: OIL_TEMP has no notes in gauge_notes.py: left out of the reference\n", None)),
    ("a noted module not built", "KAVORN_CHT\tgauges/cyltemp\tfirst\n",
     (None, None, "", "has notes but the build in")),
    ("no list: the build is not configured", None, (None, None, "", "configure the build first")),
]


def main():
    failed = 0
    for name, listing, (built, noted, said, stop) in CASES:
        got = outcome(listing)
        ok = got[:3] == (built, noted, said) and (stop is None) == (got[3] is None) and (stop is None or stop in got[3])
        print("%s %s%s" % ("ok:" if ok else "FAIL", name, "" if ok else ": got %r" % (got,)))
        failed += not ok
    if failed:
        sys.exit("%d cases failed" % failed)


if __name__ == "__main__":
    main()
