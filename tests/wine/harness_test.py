#!/usr/bin/env python3
"""The suite's own harness never passes a broken test program: run_gtest.sh
is run on harness_probe.exe, whose cases end as broken programs end, and
must pass the one that passes and fail every other, saying why; no crash
debugger may start in the tests' Wine prefix, and a crashed program must end
with a status that is not 0.

Usage: harness_test.py BUILD_FOLDER RUN_GTEST.sh HARNESS_PROBE.exe
"""
import os
import subprocess
import sys
import tempfile

# Far above what a run takes on a loaded, emulated machine; only there so
# that no wait is unbounded.
LONGEST_RUN_SECONDS = 300

# What a crash debugger prints (winedbg's report on the crashed process).
DEBUGGER_WORDS = ("System information:", "Wine build:")

# filter, passes, words the verdict holds, words the output holds
CASES = [
    ("Probe.Passes", True, "1 test case(s) passed", None),
    ("Probe.Fails", False, "1 test case(s) failed: Probe.Fails", None),
    ("Probe.Passes:Probe.Fails:Probe.Breakpoint", False, "without its report", "[  FAILED  ] Probe.Fails"),
    ("Probe.Passes:Probe.AccessViolation", False, "without its report", None),
    ("Probe.Passes:Probe.EndsTheProcessWithZero", False, "ended with status 0 without its report", None),
    ("Probe.CrashesAtExit", False, "reported 1 test case(s) passed, but ended with status", None),
    ("NoSuchCase.*", False, "ran no test case", None),
]


def run(command, scratch, name):
    """(exit status, everything printed), the output through a file: a Wine
    program's output is never a pipe waited on."""
    path = os.path.join(scratch, name + ".out")
    with open(path, "w") as out:
        status = subprocess.call(command, stdout=out, stderr=subprocess.STDOUT, timeout=LONGEST_RUN_SECONDS)
    with open(path, errors="replace") as out:
        return status, out.read()


def main():
    # As every Wine run of the suite: no debug channels, no .NET or HTML installers.
    os.environ.setdefault("WINEDEBUG", "-all")
    os.environ.setdefault("WINEDLLOVERRIDES", "mscoree,mshtml=")
    build, launcher, probe = sys.argv[1:4]
    os.chdir(build)
    problems = []
    with tempfile.TemporaryDirectory(prefix="harness-test.") as scratch:
        for number, (case_filter, passes, verdict, printed) in enumerate(CASES):
            status, out = run(["sh", launcher, probe, "--gtest_filter=" + case_filter], scratch,
                              "case%d" % number)
            wrong = []
            if (status == 0) != passes:
                wrong.append("the harness %s it" % ("failed" if passes else "passed"))
            if verdict not in out:
                wrong.append("the harness did not say '%s'" % verdict)
            if printed and printed not in out:
                wrong.append("the program's own words '%s' are lost" % printed)
            if any(words in out for words in DEBUGGER_WORDS):
                wrong.append("a crash debugger ran")
            if wrong:
                problems.append("%s: %s; it printed:\n%s" % (case_filter, "; ".join(wrong), out))

        # Straight under Wine, without the harness: a crash ends the program
        # with a status that is not 0, and no debugger takes it over.
        status, out = run(["wine", probe, "--gtest_filter=Probe.Breakpoint"], scratch, "straight")
        if status == 0:
            problems.append("a breakpoint run straight under Wine ended with status 0")
        if any(words in out for words in DEBUGGER_WORDS):
            problems.append("a crash debugger ran on a breakpoint run straight under Wine:\n" + out)

        missing = os.path.join(scratch, "never_built_test.exe")
        status, out = run(["sh", launcher, missing], scratch, "missing")
        if status == 0 or "never_built_test.exe: not built" not in out:
            problems.append("a program that is not built: status %d, said:\n%s" % (status, out))

    for problem in problems:
        print("FAILED: " + problem)
    if not problems:
        print("the harness passes the probe's passing case and fails each broken one, saying why")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
