"""The gauge modules a build made, as the build lists them: the file
gauge_modules.txt in the build folder, written when the project is
configured from the folders of gauges/, one line per module: its name, its
gauge folder and its generation, separated by tabs."""
import os
import sys

LISTING = "gauge_modules.txt"


def built_modules(build):
    """The module names, in the build's order (that of the gauge folders)."""
    path = os.path.join(build, LISTING)
    try:
        with open(path, encoding="utf-8") as listing:
            return [line.split("\t")[0] for line in listing.read().splitlines() if line]
    except OSError as error:
        sys.exit("%s: %s: configure the build first" % (path, error.strerror))


def noted_modules(build, notes, tool):
    """The built modules that have notes, in the notes' order. A module
    without notes is an author's own: it is named and left out."""
    built = built_modules(build)
    missing = [m for m in notes if m not in built]
    if missing:
        sys.exit("%s: %s has notes but the build in %s made no such module" % (tool, ", ".join(missing), build))
    for module in built:
        if module not in notes:
            print("%s: %s has no notes in gauge_notes.py: left out of the reference" % (tool, module), file=sys.stderr)
    return [m for m in notes if m in built]
