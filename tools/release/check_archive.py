#!/usr/bin/env python3
"""Checks a release archive as a designer would receive it: it unpacks into
one folder panel-gauges-VERSION/ holding the modules and their symbol
files, LICENSE, INSTALL, CHANGES, SHA256SUMS and the reference; every file's
checksum verifies and
every file but SHA256SUMS has one; each module loads through panelhost and
draws exactly the reference's first picture of its gauge (all in one
panelhost --batch); and each module's version resource names VERSION.
Usage: check_archive.py ARCHIVE.zip VERSION BUILD_FOLDER   (BUILD_FOLDER holds
panelhost.exe and module_version.exe)"""
import hashlib
import os
import sys
import tempfile
import zipfile

from gauge_notes import GAUGES
from built_gauges import built_modules, noted_modules
from panelhost_batch import panelhost_runs
from wine_run import wine


def expected_files(build):
    """Every built module with its symbol file, and a reference page for each one with notes."""
    return ["LICENSE", "INSTALL", "CHANGES", "SHA256SUMS", "reference/README.md"] + \
        [m + ext for m in built_modules(build) for ext in (".gau", ".sym")] + \
        ["reference/%s.md" % m for m in noted_modules(build, GAUGES, "check_archive")]


def fail(why):
    sys.exit("check_archive: " + why)


def verify_checksums(folder):
    listed = {}
    with open(os.path.join(folder, "SHA256SUMS")) as sums:
        for line in sums:
            digest, path = line.rstrip("\n").split("  ", 1)
            listed[path] = digest
    present = {os.path.relpath(os.path.join(p, n), folder).replace(os.sep, "/")
               for p, _, names in os.walk(folder) for n in names} - {"SHA256SUMS"}
    if set(listed) != present:
        fail("SHA256SUMS lists %s, the archive holds %s" % (sorted(listed), sorted(present)))
    for path, digest in listed.items():
        with open(os.path.join(folder, path), "rb") as data:
            if hashlib.sha256(data.read()).hexdigest() != digest:
                fail("%s does not match its checksum" % path)


def check_symbol_files(build, folder):
    """Each module's symbol file beside it lists functions, as the host reads them."""
    for module in built_modules(build):
        with open(os.path.join(folder, module + ".sym")) as symbols:
            rows = symbols.read().split("\n")
        if rows[0] != "gauge symbols 1" or not any(r.startswith("function ") for r in rows):
            fail("%s.sym is not a symbol file listing functions" % module)


def check_drawings(build, folder, scratch):
    """Each unpacked module draws its reference's first picture without clicks, byte for byte."""
    pictures = {m: next(p for p in GAUGES[m]["pictures"] if not any("AREA:" in o for o in p[2]))
                for m in noted_modules(build, GAUGES, "check_archive")}
    runs = [[os.path.join(folder, m + ".gau"), "-q", "-o", os.path.join(scratch, stem + ".png"), *options]
            for m, (_, stem, options) in pictures.items()]
    panelhost_runs(build, runs, "check_archive")
    for module, (caption, stem, _) in pictures.items():
        with open(os.path.join(scratch, stem + ".png"), "rb") as a, \
                open(os.path.join(folder, "reference", "images", stem + ".png"), "rb") as b:
            if a.read() != b.read():
                fail("%s.gau from the archive draws \"%s\" otherwise than its reference picture" % (module, caption))


def main():
    archive, version, build = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    top = "panel-gauges-" + version
    with tempfile.TemporaryDirectory(prefix="panel-gauges-check.") as scratch:
        with zipfile.ZipFile(archive) as unpacked:
            names = unpacked.namelist()
            if any(not n.startswith(top + "/") for n in names):
                fail("entries outside %s/, such as %s" % (top, next(n for n in names if not n.startswith(top + "/"))))
            unpacked.extractall(scratch)
        folder = os.path.join(scratch, top)
        missing = [f for f in expected_files(build) if not os.path.isfile(os.path.join(folder, f))]
        if missing:
            fail("the archive lacks " + ", ".join(missing))
        verify_checksums(folder)
        check_symbol_files(build, folder)
        check_drawings(build, folder, scratch)
        done = wine(build, "module_version.exe", version, *[os.path.join(folder, m + ".gau") for m in built_modules(build)])
        if done.returncode != 0:
            fail("version resources:\n" + done.stdout + done.stderr)
    print("%s: unpacks, checksums verify, every module draws its reference picture and carries version %s"
          % (os.path.basename(archive), version))


if __name__ == "__main__":
    main()
