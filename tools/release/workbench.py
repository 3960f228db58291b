#!/usr/bin/env python3
"""Packs the workbench archive for Windows users: the host's tools, the five
modules, the fonts the tools draw with and their licences, the sample panels,
the reference as HTML pages (reference_html.py, from the reference
reference.py wrote) and a README.txt, under one folder
panel-workbench-VERSION/. Packed like the release archive (package.py), so
the same build and reference pack to the same bytes.
Usage: workbench.py BUILD_FOLDER VERSION REFERENCE_FOLDER ARCHIVE.zip"""
import os
import shutil
import sys
import tempfile

from built_gauges import built_modules
from package import ROOT, git, write_checksums, write_zip
from reference_html import write_pages

TOOLS = ["panelhost.exe", "panelwindow.exe", "gaugecheck.exe", "gaugerunner.exe"]
PANELS = ["in_flight.ini", "animation.ini"]
# The faces host/drawing/fonts.cpp maps the gauges' fonts to, as Debian
# installs them, and each family's licence as its package gives it.
FONTS = {
    "/usr/share/fonts/truetype/liberation": ["LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                             "LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf"],
    "/usr/share/fonts/truetype/dseg": ["DSEG7Classic-Regular.ttf", "DSEG7Classic-Bold.ttf"],
}
FONT_LICENCES = {
    "LICENSE-Liberation.txt": ["/usr/share/doc/fonts-liberation/copyright", "/usr/share/common-licenses/GPL-2"],
    "LICENSE-DSEG.txt": ["/usr/share/doc/fonts-dseg/copyright"],
}


def windows_text(path_or_text, is_path=True):
    """Text with Windows line ends, as Notepad shows it."""
    text = open(path_or_text, encoding="utf-8").read() if is_path else path_or_text
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def stage(build, version, reference, folder):
    for tool in TOOLS:
        shutil.copyfile(os.path.join(build, tool), os.path.join(folder, tool))
    os.mkdir(os.path.join(folder, "modules"))
    for module in built_modules(build):
        for name in (module + ".gau", module + ".sym"):
            shutil.copyfile(os.path.join(build, "modules", name), os.path.join(folder, "modules", name))
    os.mkdir(os.path.join(folder, "fonts"))
    for source_folder, names in FONTS.items():
        for name in names:
            shutil.copyfile(os.path.join(source_folder, name), os.path.join(folder, "fonts", name))
    for name, sources in FONT_LICENCES.items():
        with open(os.path.join(folder, "fonts", name), "wb") as out:
            out.write(windows_text("\n\n".join(open(s, encoding="utf-8").read() for s in sources), False))
    os.mkdir(os.path.join(folder, "panels"))
    for panel in PANELS:
        with open(os.path.join(folder, "panels", panel), "wb") as out:
            out.write(windows_text(os.path.join(ROOT, "panels", panel)))
    write_pages(reference, os.path.join(folder, "reference"))
    with open(os.path.join(folder, "README.txt"), "wb") as out:
        out.write(windows_text(open(os.path.join(ROOT, "tools", "release", "WORKBENCH.txt")).read()
                               .replace("VERSION", version), False))
    with open(os.path.join(folder, "LICENSE"), "wb") as out:
        out.write(windows_text(os.path.join(ROOT, "LICENSE")))
    write_checksums(folder)


def main():
    build, version, reference, archive = sys.argv[1:5]
    os.makedirs(os.path.dirname(os.path.abspath(archive)), exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="panel-workbench-release.") as scratch:
        folder = os.path.join(scratch, "contents")
        os.mkdir(folder)
        stage(build, version, reference, folder)
        write_zip(folder, "panel-workbench-" + version, archive + ".part", int(git("log", "-1", "--format=%ct")))
    os.replace(archive + ".part", archive)


if __name__ == "__main__":
    main()
