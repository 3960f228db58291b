#!/usr/bin/env python3
"""Packs a release archive: the built modules and their symbol files,
SHA256SUMS, LICENSE, INSTALL, CHANGES and the reference, under one folder
panel-gauges-VERSION/. The
archive depends only on those files and the checked-out commit: entries are
sorted, dated at the commit's time, stored with fixed permissions (files
0644, folders 0755) and deflated at level 9, so that packing the same commit
twice gives the same bytes.
Usage: package.py BUILD_FOLDER VERSION REFERENCE_FOLDER ARCHIVE.zip"""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

from built_gauges import built_modules

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TAG_PATTERN = "v[0-9]*"


def git(*arguments):
    return subprocess.run(["git", "-C", ROOT, *arguments], check=True, capture_output=True, text=True).stdout


def changes(version):
    """The release's version and commit, and the subjects of the commits since the tag before its own."""
    commit_time = int(git("log", "-1", "--format=%ct"))
    head = git("rev-parse", "--short=7", "HEAD").strip()
    tags = git("tag", "--merged", "HEAD", "--list", TAG_PATTERN, "--sort=-creatordate").split()
    since = [t for t in tags if t != "v" + version][:1]
    revisions = ["%s..HEAD" % since[0]] if since else ["HEAD"]
    subjects = git("log", "--no-merges", "--format=- %s", *revisions)
    heading = "panel-gauges %s, %s, commit %s" % (version, time.strftime("%Y-%m-%d", time.gmtime(commit_time)), head)
    return "%s\n%s\n\n%s\n\n%s" % (
        heading, "=" * len(heading),
        "Changes since %s:" % since[0] if since else "Everything in this first release, newest first:", subjects)


def stage(build, version, reference, folder):
    for module in built_modules(build):
        # Each module with its symbol file, which names the function and line of a fault.
        for name in (module + ".gau", module + ".sym"):
            shutil.copyfile(os.path.join(build, "modules", name), os.path.join(folder, name))
    shutil.copyfile(os.path.join(ROOT, "LICENSE"), os.path.join(folder, "LICENSE"))
    shutil.copyfile(os.path.join(ROOT, "tools", "release", "INSTALL"), os.path.join(folder, "INSTALL"))
    with open(os.path.join(folder, "CHANGES"), "w") as out:
        out.write(changes(version))
    shutil.copytree(reference, os.path.join(folder, "reference"))
    write_checksums(folder)


def write_checksums(folder):
    """SHA256SUMS: every file under `folder`, sorted by path."""
    files = sorted(os.path.relpath(os.path.join(parent, name), folder).replace(os.sep, "/")
                   for parent, _, names in os.walk(folder) for name in names)
    with open(os.path.join(folder, "SHA256SUMS"), "w") as out:
        for path in files:
            with open(os.path.join(folder, path), "rb") as data:
                out.write("%s  %s\n" % (hashlib.sha256(data.read()).hexdigest(), path))


def write_zip(folder, top, archive, epoch):
    """Every folder and file under `folder`, sorted by path, beneath `top`/."""
    date_time = time.gmtime(max(epoch, 315532800))[:6]  # zip times start in 1980
    paths = [""]
    for parent, folders, files in os.walk(folder):
        relative = os.path.relpath(parent, folder)
        prefix = "" if relative == "." else relative.replace(os.sep, "/") + "/"
        paths += [prefix + name + "/" for name in folders] + [prefix + name for name in files]
    with zipfile.ZipFile(archive, "w") as out:
        for path in sorted(paths):
            info = zipfile.ZipInfo(top + "/" + path, date_time)
            info.create_system = 3  # Unix, so that the permissions count
            if path == "" or path.endswith("/"):
                info.external_attr = (0o40755 << 16) | 0x10
                out.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(os.path.join(folder, path), "rb") as data:
                    out.writestr(info, data.read(), compresslevel=9)


def main():
    build, version, reference, archive = sys.argv[1:5]
    os.makedirs(os.path.dirname(os.path.abspath(archive)), exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="panel-gauges-release.") as scratch:
        folder = os.path.join(scratch, "contents")
        os.mkdir(folder)
        stage(build, version, reference, folder)
        write_zip(folder, "panel-gauges-" + version, archive + ".part", int(git("log", "-1", "--format=%ct")))
    os.replace(archive + ".part", archive)


if __name__ == "__main__":
    main()
