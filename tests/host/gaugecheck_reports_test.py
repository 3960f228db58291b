#!/usr/bin/env python3
"""gaugecheck's reports for CI agree with its log: two modules in one run
(one of them failing, under a name XML must escape) give two log sections and
a total tally, a JUnit file with a suite per module, a case per check and a
failure per FAIL line carrying its text, and JSON with the same counts;
--only-failed keeps only the failing module's heading, its failures and the
tally.
Usage: gaugecheck_reports_test.py BUILD_FOLDER SOURCE_FOLDER"""
import json
import os
import re
import shutil
import sys
import tempfile
import xml.etree.ElementTree as ET

BUILD, SOURCE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
sys.path.insert(0, os.path.join(SOURCE, "tools", "release"))
import wine_run  # noqa: E402

LINE = re.compile(r"^(PASS|FAIL|NOTE) ([a-z-]+): (.*)$")


def fail(why):
    sys.exit("gaugecheck_reports_test: FAILED: " + why)


def check(condition, why):
    if not condition:
        fail(why)


def sections(output):
    """The log's sections, one per module: its heading and its check lines."""
    found = []
    for line in output.splitlines():
        if line.startswith("gaugecheck "):
            found.append({"heading": line, "lines": []})
        elif LINE.match(line):
            check(found, "a check line before any heading: " + line)
            found[-1]["lines"].append(LINE.match(line).groups())
    return found


def compare_junit(path, logged, output):
    root = ET.parse(path).getroot()
    suites = root.findall("testsuite")
    check(len(suites) == len(logged), "%d suites for %d log sections\n%s" % (len(suites), len(logged), output))
    total_cases = total_failures = 0
    for suite, section in zip(suites, logged):
        check(suite.get("name") in section["heading"], "suite %r is not the section %r" % (suite.get("name"), section["heading"]))
        cases = suite.findall("testcase")
        checks = list(dict.fromkeys(name for _, name, _ in section["lines"]))
        check([c.get("name") for c in cases] == checks, "cases %r for checks %r" % ([c.get("name") for c in cases], checks))
        fails = [(name, text) for result, name, text in section["lines"] if result == "FAIL"]
        failures = [(c.get("name"), f.get("message")) for c in cases for f in c.findall("failure")]
        check(failures == fails, "failures %r where the log has %r" % (failures, fails))
        check(int(suite.get("tests")) == len(cases) and int(suite.get("failures")) == len(fails),
              "suite %s counts %s tests, %s failures" % (suite.get("name"), suite.get("tests"), suite.get("failures")))
        for result, name, text in section["lines"]:
            if result == "NOTE":
                out = "".join(c.findtext("system-out") or "" for c in cases if c.get("name") == name)
                check(text in out, "note %r not in the system-out of %s" % (text, name))
        total_cases += len(cases)
        total_failures += len(fails)
    check(int(root.get("tests")) == total_cases and int(root.get("failures")) == total_failures,
          "the totals say %s tests, %s failures" % (root.get("tests"), root.get("failures")))
    return total_failures


def main():
    scratch = tempfile.mkdtemp(prefix="gaugecheck_reports_", dir=BUILD)
    try:
        folder = os.path.relpath(scratch, BUILD)
        odd = os.path.join(folder, "R&D_é.gau")
        shutil.copy2(os.path.join(BUILD, "fixtures", "sets_direction.gau"), os.path.join(BUILD, odd))
        junit = os.path.join(folder, "résultats.xml")
        report = os.path.join(folder, "résultats.json")
        modules = ["fixtures/well_behaved.gau", odd]
        run = wine_run.wine(BUILD, "gaugecheck.exe", *modules, "--level", "2", "--seed", "3",
                            "--junit", junit, "--json", report)
        check(run.returncode == 1, "status %d\n%s%s" % (run.returncode, run.stdout, run.stderr))
        logged = sections(run.stdout)
        check(len(logged) == 2, "%d log sections\n%s" % (len(logged), run.stdout))
        fails = sum(1 for s in logged for line in s["lines"] if line[0] == "FAIL")
        passes = sum(1 for s in logged for line in s["lines"] if line[0] == "PASS")
        check(fails >= 1, "the fixture did not fail\n" + run.stdout)
        tally = "2 modules: %d passed, %d failed (failed: %s)" % (passes, fails, odd)
        check(tally in run.stdout, "no total tally %r\n%s" % (tally, run.stdout))
        compare_junit(os.path.join(BUILD, junit), logged, run.stdout)
        with open(os.path.join(BUILD, report), encoding="utf-8") as f:
            results = json.load(f)
        check([m["module"] for m in results["modules"]] == modules, "JSON modules %r" % results["modules"])
        check(results["failed"] == fails and results["passed"] == passes, "JSON counts %r" % results)

        only = wine_run.wine(BUILD, "gaugecheck.exe", *modules, "--level", "2", "--seed", "3", "--only-failed")
        check(only.returncode == 1, "--only-failed: status %d\n%s" % (only.returncode, only.stdout))
        lines = [line for line in only.stdout.splitlines() if line.strip()]
        expected = [logged[1]["heading"]] + ["FAIL %s: %s" % (name, text) for result, name, text in logged[1]["lines"]
                                             if result == "FAIL"] + [tally]
        check(lines == expected, "--only-failed printed\n%s\nwhere\n%s\nbelongs" % ("\n".join(lines), "\n".join(expected)))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("gaugecheck_reports_test: passed")


main()
