"""Makes many panelhost runs in one program start, panelhost --batch: Wine
starts once for all of them, and each run's gauges are loaded afresh."""
import os
import re
import shlex
import sys
import tempfile

from wine_run import wine

FAILED_LINE = re.compile(r":(\d+): the run ended with status ")


def read(path):
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as text:
        return text.read()


def panelhost_runs(build, runs, tool):
    """Makes the runs (each a list of panelhost arguments) in the build folder;
    what each printed, in order. Ends the program with an error naming `tool`,
    each run that failed and what it printed, unless every run succeeds."""
    with tempfile.TemporaryDirectory(prefix="panelhost-batch.") as scratch:
        texts = [os.path.join(scratch, "%d.txt" % number) for number in range(1, len(runs) + 1)]
        batch = os.path.join(scratch, "runs.txt")
        with open(batch, "w") as lines:
            lines.writelines(shlex.join([*run, "--print-to", text]) + "\n" for run, text in zip(runs, texts))
        done = wine(build, "panelhost.exe", "--batch", batch)
        printed = [read(text) for text in texts]
    if done.returncode != 0:
        failed = [int(m.group(1)) for m in map(FAILED_LINE.search, done.stderr.splitlines()) if m]
        sys.exit("%s: panelhost --batch failed (%d):\n%s%s%s" % (
            tool, done.returncode, done.stdout, done.stderr,
            "".join("run %d: panelhost %s\n%s" % (n, shlex.join(runs[n - 1]), printed[n - 1]) for n in failed)))
    return printed
