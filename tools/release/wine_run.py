"""Runs a program of the build folder under Wine and gives back what it printed.

Its output goes to files, never to pipes: the first Wine program to run
starts Wine's server and background processes, which inherit its output and
outlive it while any other Wine program keeps them busy, so a pipe handed to
it may not close for as long as that lasts."""
import os
import subprocess
import tempfile

WINE_ENV = dict(os.environ, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
# Far beyond any run of the release tools, even emulated; only a fault of ours
# would reach it.
TIMEOUT_SECONDS = 600


def wine(build, *arguments):
    """A finished run of `wine ARGUMENTS...` in the build folder, with
    returncode, stdout and stderr as subprocess.run gives them."""
    command = ["wine", *arguments]
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(command, cwd=build, env=WINE_ENV, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                              timeout=TIMEOUT_SECONDS)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(command, done.returncode, out.read().decode(errors="replace"),
                                           err.read().decode(errors="replace"))
