#!/usr/bin/env python3
"""A captured Wine run of the tools ends in its own time while other Wine
programs start, stop and stay running around it in the same prefix.

The captured run is made the one that starts the prefix's server and
background processes (a private prefix, so no other test has started them);
while it runs, another program joins and stays (keeping them alive), wineboot
starts the background processes afresh, and short programs come and go. A
run whose output was handed over on pipes would wait for that server; the
tools' runs must not.
Usage: captured_run_test.py BUILD_FOLDER SOURCE_FOLDER"""
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

BUILD, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
sys.path.insert(0, os.path.join(SOURCE, "tools", "release"))
import wine_run  # noqa: E402

# Generous for an emulated, busy machine; a run held by the server would only
# end with the program that keeps the server alive, long after this.
LONGEST_RUN_SECONDS = 240
KEEPER_MARKER = "captured-run-keeper.%d" % os.getpid()


def fail(why):
    sys.exit("captured_run_test: FAILED: " + why)


def private_prefix(scratch):
    """A prefix of its own, so that its server is started by the run under test:
    the registry, its update stamp and the user folders copied, the system
    folder shared."""
    original = os.environ.get("WINEPREFIX") or os.path.expanduser("~/.wine")
    prefix = os.path.join(scratch, "prefix")
    os.makedirs(os.path.join(prefix, "drive_c"))
    # The update stamp too: without it, wineboot takes the prefix for one to
    # bring up to date and writes the system folder's DLLs anew, the
    # original prefix's, under every Wine program starting from it then.
    for name in ("system.reg", "user.reg", "userdef.reg", ".update-timestamp"):
        shutil.copy2(os.path.join(original, name), prefix)
    shutil.copytree(os.path.join(original, "dosdevices"), os.path.join(prefix, "dosdevices"), symlinks=True)
    for name in os.listdir(os.path.join(original, "drive_c")):
        source = os.path.join(original, "drive_c", name)
        if name == "windows":
            os.symlink(source, os.path.join(prefix, "drive_c", name))
        else:
            shutil.copytree(source, os.path.join(prefix, "drive_c", name), symlinks=True,
                            ignore=temporary_files)
    return prefix


def temporary_files(folder, names):
    """A temporary folder is copied empty: the Wine programs running meanwhile
    make and remove files there, and one gone half-way through would fail the copy."""
    return names if os.path.basename(folder).lower() == "temp" else []


def server_running(prefix):
    """Whether a Wine server serves this prefix: one started in it carries it in its environment."""
    wanted = b"WINEPREFIX=" + prefix.encode()
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                if b"wineserver" not in f.read():
                    continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if wanted in f.read().split(b"\0"):
                    return True
        except OSError:
            continue
    return False


def background(prefix, *command):
    """A Wine program of the build folder that nobody waits on."""
    return subprocess.Popen(["wine", *command], cwd=BUILD, env=dict(wine_run.WINE_ENV, WINEPREFIX=prefix),
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    with tempfile.TemporaryDirectory(prefix="captured-run.") as scratch:
        prefix = private_prefix(scratch)
        if server_running(prefix):
            fail("a server runs for a prefix just made")
        os.environ["WINEPREFIX"] = prefix
        wine_run.WINE_ENV["WINEPREFIX"] = prefix
        picture = os.path.join(scratch, "panel.png")
        result = {}

        def captured():
            began = time.monotonic()
            result["done"] = wine_run.wine(BUILD, "panelhost.exe", os.path.join(SOURCE, "panels", "in_flight.ini"),
                                           "-f", "40", "-q", "-o", picture)
            result["seconds"] = time.monotonic() - began

        run = threading.Thread(target=captured, daemon=True)
        run.start()
        deadline = time.monotonic() + LONGEST_RUN_SECONDS
        while not server_running(prefix):
            if not run.is_alive() or time.monotonic() > deadline:
                fail("the captured run started no Wine server")
            time.sleep(0.05)
        marker = os.path.join(BUILD, KEEPER_MARKER)
        open(marker, "w").close()
        keeper = background(prefix, "wine_keeper.exe", KEEPER_MARKER)
        try:
            others = [background(prefix, "wineboot"), background(prefix, "panelhost.exe", "--help")]
            run.join(max(0.0, deadline - time.monotonic()))
            if run.is_alive():
                fail("the captured run did not end within %d s while another Wine program kept the server up"
                     % LONGEST_RUN_SECONDS)
            if keeper.poll() is not None:
                fail("the program that keeps the server up ended early (status %d)" % keeper.returncode)
            for other in others:
                other.wait(timeout=LONGEST_RUN_SECONDS)
        finally:
            os.remove(marker)
            keeper.wait(timeout=LONGEST_RUN_SECONDS)
            subprocess.run(["wineserver", "-w"], env=dict(os.environ), timeout=LONGEST_RUN_SECONDS)
        done = result["done"]
        if done.returncode != 0 or not os.path.isfile(picture):
            fail("the captured run failed (%d): %s%s" % (done.returncode, done.stdout, done.stderr))
        print("the captured run ended in %.1f s while other Wine programs ran around it" % result["seconds"])


if __name__ == "__main__":
    main()
