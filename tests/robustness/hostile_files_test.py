#!/usr/bin/env python3
"""Hostile module files, made from the built modules, through every tool that
reads one: panelhost alone, --describe --json, --describe --records-only
--json, and panelhost with the file beside a healthy gauge.

Each case is one row of CASES: the module it starts from, what it changes,
and the status and message panelhost gives alone. For every case and run:
the status; the message; no crash of the tool itself; stdout of a --json run
empty or one JSON value; the run ending within the hang limit and a margin;
and beside the healthy gauge, that gauge's pixels equal to its picture alone.
With --in-process, the runs that run a module's code run it in panelhost's
own process under the guard, as --in-process does, and --records-only,
which runs none, is left out.
Usage: hostile_files_test.py [--in-process] BUILD_FOLDER SOURCE_FOLDER [CASE-NAME-PART]"""
import concurrent.futures
import json
import os
import struct
import subprocess
import sys
import tempfile
import time

ARGUMENTS = [a for a in sys.argv[1:] if a != "--in-process"]
MODE = ["--in-process"] if "--in-process" in sys.argv[1:] else []
BUILD, SOURCE = os.path.abspath(ARGUMENTS[0]), os.path.abspath(ARGUMENTS[1])
ONLY = ARGUMENTS[2] if len(ARGUMENTS) > 2 else ""
sys.path.insert(0, os.path.join(SOURCE, "tools", "release"))
import wine_run  # noqa: E402

HANG_LIMIT = 2
# Starting Wine, emulated on a busy machine, takes most of it.
MARGIN_SECONDS = 120
HEALTHY = "modules/KAVORN_CHT.gau"
HEALTHY_SIZE = (138, 138)
HOSTILE_X = 150
# Signs that the tool itself died rather than said what was wrong.
CRASH_SIGNS = ("Unhandled exception", "Backtrace:", "wine: ", "Program Error")


class Pe:
    """A module file to alter in place: its sections, exports and words,
    addressed as the loaded module addresses them."""

    def __init__(self, data):
        self.data = bytearray(data)
        pe = self.word(0x3C)
        self.sections_at = pe + 24 + struct.unpack_from("<H", self.data, pe + 20)[0]
        self.section_count = struct.unpack_from("<H", self.data, pe + 6)[0]
        optional = pe + 24
        self.base = self.word(optional + 28)
        self.image_size = self.word(optional + 56)
        self.export_rva = self.word(optional + 96)

    def word(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]

    def set_word(self, offset, value):
        struct.pack_into("<I", self.data, offset, value & 0xFFFFFFFF)

    def section(self, name):
        """File offset of the section's table entry."""
        for i in range(self.section_count):
            entry = self.sections_at + 40 * i
            if self.data[entry:entry + 8].rstrip(b"\0").decode() == name:
                return entry
        raise KeyError(name)

    def file_offset(self, rva):
        for i in range(self.section_count):
            entry = self.sections_at + 40 * i
            start, size, raw = self.word(entry + 12), self.word(entry + 16), self.word(entry + 20)
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(hex(rva))

    def export_slot(self, name):
        """File offset of the export address table entry of `name`."""
        directory = self.file_offset(self.export_rva)
        count = self.word(directory + 0x18)
        names = self.file_offset(self.word(directory + 0x20))
        ordinals = self.file_offset(self.word(directory + 0x24))
        functions = self.file_offset(self.word(directory + 0x1C))
        for i in range(count):
            at = self.file_offset(self.word(names + 4 * i))
            if self.data[at:self.data.index(b"\0", at)].decode() == name:
                return functions + 4 * struct.unpack_from("<H", self.data, ordinals + 2 * i)[0]
        raise KeyError(name)

    def export(self, name):
        """File offset of the record the export `name` points at."""
        return self.file_offset(self.word(self.export_slot(name)))

    def pointee(self, offset):
        """File offset of the record the pointer at `offset` points at."""
        return self.file_offset(self.word(offset) - self.base)

    def last_byte(self):
        return self.base + self.image_size - 1


# What each case changes, given the module file as a Pe.
def linkage_outside(pe):
    pe.set_word(pe.export_slot("Linkage"), pe.image_size + 0x1000)


def import_table_outside(pe):
    pe.set_word(pe.export_slot("ImportTable"), pe.image_size + 0x1000)


def header_at_end(pe):
    pe.set_word(pe.export("Linkage") + 0x18, pe.last_byte())


def root_list_at_end(pe):
    pe.set_word(pe.pointee(pe.export("Linkage") + 0x18) + 0x08, pe.last_byte())


def data_no_access(pe):
    entry = pe.section(".data")
    pe.set_word(entry + 36, pe.word(entry + 36) & ~0xE0000000)


def huge_export_counts(pe):
    directory = pe.file_offset(pe.export_rva)
    pe.set_word(directory + 0x14, 0x7FFFFFFF)
    pe.set_word(directory + 0x18, 0x7FFFFFFF)


def area_list_at_end(pe):
    pe.set_word(pe.pointee(pe.export("Linkage") + 0x18) + 0x50, pe.last_byte() - 3)


def children_at_end(pe):
    header = pe.pointee(pe.export("Linkage") + 0x18)
    root = pe.pointee(pe.file_offset(pe.word(header + 0x08) - pe.base))
    pe.set_word(root + 0x28, pe.last_byte() - 1)


def unchanged(pe):
    pass


# name, module it is made from, change, panelhost's status alone, a part of what it says
CASES = [
    ("linkage-outside", "modules/KAVORN_CHT.gau", linkage_outside, 1,
     "not a gauge module: its export Linkage points outside the module"),
    ("import-table-outside", "modules/KAVORN_CHT.gau", import_table_outside, 1,
     "not a gauge module: its export ImportTable points outside the module"),
    ("header-at-image-end", "modules/XPDR_ORNAK.gau", header_at_end, 1, "gauge header at +0x"),
    ("root-list-at-image-end", "modules/XPDR_ORNAK.gau", root_list_at_end, 1, "gauge header has no root element"),
    ("data-no-access", "modules/KAVORN_FUEL.gau", data_no_access, 1, "(.data)"),
    ("huge-export-counts", "modules/LUNDAR_TRIM.gau", huge_export_counts, 1,
     "its export directory lists 2147483647 entries, more than the host reads (4096)"),
    ("const-import-table", "fixtures/const_import_table.dll", unchanged, 1,
     "ImportTable is in a read-only section (.rdata): the host cannot store its services table there"),
    ("area-list-at-image-end", "modules/NAVCOM1_ORNAK.gau", area_list_at_end, 0, "wrote "),
    ("children-at-image-end", "modules/KAVORN_CHT.gau", children_at_end, 0,
     "children array of element +0x"),
]


def run(scratch, *arguments):
    """(status, stdout, stderr, seconds) of one panelhost run, output in files."""
    start = time.monotonic()
    done = wine_run.wine(BUILD, "panelhost.exe", *arguments)
    return done.returncode, done.stdout, done.stderr, time.monotonic() - start


def pixels(png, x, y, width, height):
    return subprocess.run(["/usr/bin/convert", png, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                           "rgba:-"], check=True, capture_output=True).stdout


def check_case(case, scratch, alone_png):
    name, source, change, status, message = case
    problems = []
    with open(os.path.join(BUILD, source), "rb") as f:
        pe = Pe(f.read())
    change(pe)
    # Paths relative to the build folder, where the tools run: Wine reads them as they are.
    hostile = os.path.join(scratch, name + os.path.splitext(source)[1])
    with open(os.path.join(BUILD, hostile), "wb") as f:
        f.write(pe.data)

    def expect(what, got_status, out, err, seconds, want_status):
        said = out + err
        if got_status != want_status:
            problems.append("%s: status %d, not %d\n%s" % (what, got_status, want_status, said))
        for sign in CRASH_SIGNS:
            if sign in said:
                problems.append("%s: the tool crashed (%r)\n%s" % (what, sign, said))
        if seconds > HANG_LIMIT + MARGIN_SECONDS:
            problems.append("%s: took %.0f s" % (what, seconds))
        return said

    png = os.path.join(scratch, name + ".png")  # written only by panelhost
    said = expect("alone", *run(scratch, hostile, "--hang-limit", str(HANG_LIMIT), "-o", png, *MODE), status)
    if message not in said:
        problems.append("alone: does not say %r\n%s" % (message, said))
    print("%s alone: %s" % (name, said.strip()))

    describing = [("--describe --json", MODE)]
    if not MODE:
        describing.append(("--describe --records-only --json", ["--records-only"]))
    for what, extra in describing:
        got, out, err, seconds = run(scratch, "--describe", hostile, "--json", *extra)
        expect(what, got, out, err, seconds, status)
        if out.strip():
            try:
                json.loads(out)
            except ValueError as e:
                problems.append("%s: stdout is not JSON (%s)\n%s" % (what, e, out[:400]))
        print("%s %s: status %d, %s" % (name, what, got, (err.strip() or "JSON of %d bytes" % len(out))))

    layout = os.path.join(scratch, name + ".ini")
    with open(os.path.join(BUILD, layout), "w") as f:
        f.write("[panel]\nbackground = 000000\n[gauges]\n%s, 0, 0\n%s, %d, 0\n"
                % (os.path.basename(HEALTHY), os.path.basename(hostile), HOSTILE_X))
    beside = os.path.join(scratch, name + "-beside.png")
    got, out, err, seconds = run(scratch, layout, "--hang-limit", str(HANG_LIMIT), "-o", beside, *MODE)
    # A file that does not load leaves its place empty and fails the run, as alone.
    expect("beside a healthy gauge", got, out, err, seconds, status)
    print("%s beside a healthy gauge: status %d, %s" % (name, got, (out + err).strip().replace("\n", " | ")))
    if not os.path.exists(os.path.join(BUILD, beside)):
        problems.append("beside a healthy gauge: no picture")
    elif pixels(os.path.join(BUILD, beside), 0, 0, *HEALTHY_SIZE) != pixels(alone_png, 0, 0, *HEALTHY_SIZE):
        problems.append("beside a healthy gauge: its pixels differ from its picture alone")
    return name, problems


def main():
    cases = [c for c in CASES if ONLY in c[0]]
    with tempfile.TemporaryDirectory(prefix="hostile-files-", dir=BUILD) as folder:
        scratch = os.path.basename(folder)
        alone_png = os.path.join(folder, "healthy-alone.png")
        layout = os.path.join(scratch, "healthy.ini")
        with open(os.path.join(BUILD, layout), "w") as f:
            f.write("[panel]\nbackground = 000000\n[gauges]\n%s, 0, 0\n" % os.path.basename(HEALTHY))
        status, out, err, _ = run(scratch, layout, "-o", os.path.join(scratch, "healthy-alone.png"), *MODE)
        if status != 0:
            sys.exit("hostile_files_test: the healthy gauge alone failed: " + out + err)
        failed = []
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            for name, problems in pool.map(lambda c: check_case(c, scratch, alone_png), cases):
                if problems:
                    failed.append(name)
                    print("FAILED %s:\n  %s" % (name, "\n  ".join(problems)))
        if failed:
            sys.exit("hostile_files_test: FAILED: " + ", ".join(failed))
        print("hostile_files_test: %d cases passed%s" % (len(cases), " in panelhost's own process" if MODE else ""))


main()
