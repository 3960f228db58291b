"""Turns the gauge reference (the Markdown pages reference.py writes) and the
layout format (docs/layout-format.md) into HTML pages for the workbench:
index.html, a page per gauge, layout-format.html, the pictures and a
stylesheet. They open from the unpacked folder with a double-click: every link
is relative, and nothing needs a script or the network. Python-Markdown
(Debian's python3-markdown) renders the text; links between the Markdown
pages become links between the HTML pages, and every page starts with the
same bar of links to the others."""
import html
import os
import shutil
import urllib.parse

import markdown
from markdown.treeprocessors import Treeprocessor

from gauge_notes import GAUGES
from package import ROOT

LAYOUT_FORMAT = os.path.join(ROOT, "docs", "layout-format.md")
STYLESHEET = os.path.join(ROOT, "tools", "release", "reference.css")
PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%s</title>
<link rel="stylesheet" href="style.css">
</head>
<body>
<nav>%s</nav>
<main>
%s
</main>
</body>
</html>
"""


def pages(reference):
    """(Markdown source, HTML file name, label in the bar) of every page, in the bar's order."""
    return ([(os.path.join(reference, "README.md"), "index.html", "All gauges")] +
            [(os.path.join(reference, m + ".md"), m + ".html", GAUGES[m]["title"]) for m in GAUGES
             if os.path.isfile(os.path.join(reference, m + ".md"))] +
            [(LAYOUT_FORMAT, "layout-format.html", "Layout format")])


class Relink(Treeprocessor):
    """Points links to the Markdown pages at their HTML pages, and links to
    files of the reference folder (its pictures) at their copies beside the
    HTML. Any other link is left as written."""

    def __init__(self, md, source, reference, html_names):
        super().__init__(md)
        self.folder = os.path.dirname(os.path.abspath(source))
        self.reference = os.path.abspath(reference)
        self.html_names = html_names

    def relink(self, target):
        parts = urllib.parse.urlsplit(target)
        if parts.scheme or parts.netloc or not parts.path:
            return target
        path = os.path.normpath(os.path.join(self.folder, urllib.parse.unquote(parts.path)))
        if path in self.html_names:
            relinked = self.html_names[path]
        elif path.startswith(self.reference + os.sep):
            relinked = urllib.parse.quote(os.path.relpath(path, self.reference).replace(os.sep, "/"))
        else:
            return target
        return relinked + ("#" + parts.fragment if parts.fragment else "")

    def run(self, root):
        for element in root.iter():
            for attribute in ("href", "src"):
                if element.get(attribute):
                    element.set(attribute, self.relink(element.get(attribute)))


def render(source, reference, html_names):
    renderer = markdown.Markdown(extensions=["tables", "fenced_code", "toc"])
    renderer.treeprocessors.register(Relink(renderer, source, reference, html_names), "relink", 0)
    with open(source, encoding="utf-8") as text:
        return renderer.convert(text.read())


def title(source):
    with open(source, encoding="utf-8") as text:
        return next(line[2:].strip() for line in text if line.startswith("# "))


def bar(current, listed):
    links = []
    for _, name, label in listed:
        if name == current:
            links.append('<a href="%s" aria-current="page">%s</a>' % (name, html.escape(label)))
        else:
            links.append('<a href="%s">%s</a>' % (name, html.escape(label)))
    return " ".join(links)


def write_pages(reference, out):
    """The HTML pages of the reference in `reference` (reference.py's output), into `out`."""
    listed = pages(reference)
    html_names = {os.path.abspath(source): name for source, name, _ in listed}
    os.makedirs(os.path.join(out, "images"))
    for source, name, _ in listed:
        with open(os.path.join(out, name), "w", encoding="utf-8", newline="\n") as page:
            page.write(PAGE % (html.escape(title(source)), bar(name, listed),
                               render(source, reference, html_names)))
    shutil.copyfile(STYLESHEET, os.path.join(out, "style.css"))
    for picture in sorted(os.listdir(os.path.join(reference, "images"))):
        if picture.endswith(".png") and not picture.startswith("."):
            shutil.copyfile(os.path.join(reference, "images", picture), os.path.join(out, "images", picture))
