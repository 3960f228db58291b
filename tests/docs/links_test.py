#!/usr/bin/env python3
"""Every relative link of the documents leads somewhere: the file it names
exists, and a #heading it names is a heading of that file, as a Markdown
renderer makes the anchors (lower case, punctuation dropped, spaces as
hyphens). Links to other sites are not followed.

Usage: links_test.py SOURCE_FOLDER
"""
import os
import re
import sys

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)\)")
HEADING = re.compile(r"^#{1,6}\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s*(```|~~~)")


def without_code(lines):
    """The lines outside fenced code blocks, where a link is only text."""
    fenced = False
    for line in lines:
        if FENCE.match(line):
            fenced = not fenced
            continue
        if not fenced:
            yield line


def anchor(heading):
    text = re.sub(r"`([^`]*)`", r"\1", heading).strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    with open(path, encoding="utf-8") as page:
        found = set()
        for line in without_code(page):
            match = HEADING.match(line)
            if match:
                found.add(anchor(match.group(1)))
        return found


def documents(source):
    yield os.path.join(source, "README.md")
    docs = os.path.join(source, "docs")
    for folder, _, names in os.walk(docs):
        for name in sorted(names):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def broken_links(path, source):
    problems = []
    name = os.path.relpath(path, source)
    with open(path, encoding="utf-8") as page:
        for number, line in enumerate(without_code(page), 1):
            for target in LINK.findall(re.sub(r"`[^`]*`", "", line)):
                if re.match(r"[a-z]+:", target):
                    continue
                file_part, _, fragment = target.partition("#")
                linked = os.path.normpath(os.path.join(os.path.dirname(path), file_part)) if file_part else path
                if not os.path.exists(linked):
                    problems.append("%s: %s: no such file" % (name, target))
                elif fragment and (not linked.endswith(".md") or fragment not in anchors(linked)):
                    problems.append("%s: %s: no such heading" % (name, target))
    return problems


def main():
    source = os.path.abspath(sys.argv[1])
    problems, checked = [], 0
    for path in documents(source):
        problems += broken_links(path, source)
        checked += 1
    for problem in problems:
        print("FAILED: " + problem)
    if not problems:
        print("every relative link of %d documents leads somewhere" % checked)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
