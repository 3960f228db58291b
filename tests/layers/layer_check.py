#!/usr/bin/env python3
"""The host's layering and path rules, checked on the built tree.

  layer_check.py order TABLE           includes and calls within the order,
                                       STANDARD_CXX_ONLY targets pure, the
                                       gauges' frame out of the host's reach
  layer_check.py narrow TABLE KNOWN    no narrow file-name calls but those
                                       listed in KNOWN
  layer_check.py sources TABLE OUTPUT TARGET...
                                       writes a CMake file setting
                                       <TARGET>_SOURCES and <TARGET>_INCLUDES:
                                       what a native build of TARGET takes
                                       (the fuzz targets)

TABLE is host_layers.json, the link graph as tests/layers/CMakeLists.txt
writes it. `order` and `narrow` first plant each violation in a small tree of
their own (planted.py) and fail unless it is caught."""
import os
import sys

import layer_rules
import planted
from layer_tree import Tree


def report(title, violations):
    for rule, text in violations:
        print(f"{title}: {rule}: {text}")


def prove(results):
    """True if every planted case was caught and the clean tree passed."""
    proven = True
    for case, caught, found in results:
        if case is None:
            if not caught:
                report("the planted tree without violations", found)
                proven = False
        elif caught:
            print(f"caught: {case}")
        else:
            report(f"NOT CAUGHT: {case}; found instead", found)
            proven = False
    return proven


def check_order(tree):
    if not prove(planted.prove(layer_rules.check_order, tree.compiler, tree.nm)):
        return 1
    violations = layer_rules.check_order(tree)
    report("host", violations)
    checked = sum(len(t.cxx_objects()) for t in tree.targets.values())
    print(f"{checked} objects of {len(tree.targets)} targets checked: {len(violations)} violations")
    return 1 if violations or not checked else 0


def read_known(path):
    known = set()
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                source, call = line.split(None, 1)
                known.add((source, call))
    return known


def check_narrow(tree, known_path):
    proven = True
    for label, found in planted.prove_narrow(layer_rules.narrow_calls, tree.compiler, tree.nm):
        if label == "wide":
            if found:
                print(f"wide calls taken for narrow ones: {', '.join(found)}")
                proven = False
        elif found:
            print(f"caught: {label}")
        else:
            print(f"NOT CAUGHT: {label}")
            proven = False
    if not proven:
        return 1
    found = layer_rules.narrow_calls(tree)
    known = read_known(known_path)
    for source, call in sorted(found & known):
        print(f"known, being fixed elsewhere: {source}: {call}")
    for source, call in sorted(found - known):
        print(f"narrow call: {source}: {call}")
    for source, call in sorted(known - found):
        print(f"no longer found, take it off {os.path.basename(known_path)}: {source}: {call}")
    return 1 if found ^ known else 0


def write_sources(tree, output, names):
    lines = []
    for name in names:
        needed = tree.objects_needed(name)
        includes = set()
        for owner in {owner for owner, _, _ in needed}:
            for seen in tree.sees(owner):
                includes.update(tree.targets[seen].home)
        sources = sorted(source for _, source, _ in needed)
        lines.append(f"set({name}_SOURCES {' '.join(sources)})")
        lines.append(f"set({name}_INCLUDES {' '.join(sorted(includes))})")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return 0


def main(argv):
    if len(argv) < 3 or argv[1] not in ("order", "narrow", "sources"):
        print(__doc__, file=sys.stderr)
        return 2
    tree = Tree.load(argv[2])
    if argv[1] == "order":
        return check_order(tree)
    if argv[1] == "narrow":
        return check_narrow(tree, argv[3])
    return write_sources(tree, argv[3], argv[4:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
