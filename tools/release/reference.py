#!/usr/bin/env python3
"""Writes the gauge reference: an index page and one Markdown page per gauge,
with pictures drawn by panelhost, into an output folder (docs/reference in the
repository, reference/ in the release archive).

Names, sizes, mouse areas, the variables each gauge reads and the key events
its areas send come from panelhost --describe --json and from panelhost runs,
made in two batches (the second needs the points the first found to click);
what they mean on the face comes from gauge_notes.py.
Usage: reference.py BUILD_FOLDER OUTPUT_FOLDER   (BUILD_FOLDER holds
panelhost.exe and modules/)"""
import json
import os
import re
import sys

from gauge_notes import GAUGES, VARIABLES
from panelhost_batch import panelhost_runs

MODULES = ["KAVORN_CHT", "KAVORN_FUEL", "LUNDAR_TRIM", "XPDR_ORNAK", "NAVCOM1_ORNAK"]
KEY_EVENT_LINE = re.compile(r"^key event (0x[0-9A-F]+) .*, value (-?\d+), from ")
PANEL_LAYOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "panels", "in_flight.ini")


def click_points(description):
    """Area number -> the gauge point at which --describe's run reached it."""
    return {c["area"]: (c["at"]["x"], c["at"]["y"]) for c in description["run"]["clicks"] if c["clicked"]}


def expand_clicks(options, points):
    """panelhost options with every "AREA:N" click turned into a point of gauge 1."""
    return [("1:%d,%d" % points[int(o[5:])]) if o.startswith("AREA:") else o for o in options]


def key_events(output):
    return [(int(m.group(1), 16), int(m.group(2))) for m in map(KEY_EVENT_LINE.match, output.splitlines()) if m]


def draw(module, png, options):
    """The panelhost run that draws a picture of the module."""
    return ["modules/%s.gau" % module, "-q", "-o", png, *options]


def working_runs(module, points, order, scratch):
    """The panelhost runs that find the key events each area's click sends once
    the gauge was put in working order by clicking the areas of `order`: the
    clicks of `order` alone, then followed by each area's, in area order."""
    prepare = [o for area in order for o in ("-c", "1:%d,%d" % points[area])]
    run = ["modules/%s.gau" % module, "-o", scratch, *prepare]
    return [run] + [run + ["-c", "1:%d,%d" % point] for _, point in sorted(points.items())]


def working_events(module, points, printed):
    """Area number -> key events one click sends in working order, from what
    the working_runs printed."""
    before = key_events(printed[0])
    found = {}
    for (area, _), text in zip(sorted(points.items()), printed[1:]):
        after = key_events(text)
        if after[:len(before)] != before:
            sys.exit("reference: %s: the clicks before area %d sent other events than alone" % (module, area))
        found[area] = after[len(before):]
    return found


def event_rows(description, notes, working):
    """One row per (area, key event, value, state): events a fresh gauge sends, then those it sends in working order."""
    rows = []
    fresh_state = "as loaded" if working else "always"
    for click in description["run"]["clicks"]:
        if not click["clicked"]:
            continue
        sent = [(e["id"], e["value"]) for e in click["key_events"]]
        states = [(fresh_state, sent)]
        if working:
            states.append(("switched on", working[click["area"]]))
        for state, events in states:
            for event in sorted(set(events)):
                rows.append((click["area"], event, events.count(event), state))
    return rows


def variable_tokens(description):
    tokens = {v["token"] for e in description["elements"] for v in e["variables"] if v["token"] != 0}
    tokens.update(description["run"]["looked_up_tokens"])
    tokens.update(description["run"]["initialized_tokens"])
    return sorted(tokens)


def meaning(token):
    if token not in VARIABLES:
        sys.exit("reference: variable %d has no meaning in gauge_notes.py" % token)
    return VARIABLES[token]


def gauge_page(module, d, notes, rows):
    name = d["gauge_name"]
    lines = ["# %s: %s" % (module, notes["title"]), "", notes["summary"], "",
             "| | |", "|---|---|",
             "| module file | `%s.gau` |" % module,
             "| gauge name to place | `%s` |" % name,
             "| size | %d x %d pixels (its background bitmap); %d mm |" % (d["width"], d["height"], d["size_mm"]),
             "| interface | generation %d (gauge header version %d) |" % (d["generation"], d["header_version"]),
             "", "In a panel configuration the gauge is placed as `%s!%s`." % (module, name), "",
             "## How it looks", ""]
    for caption, stem, _ in notes["pictures"]:
        lines += ["![%s](images/%s.png)" % (caption, stem), "", "*%s*" % caption, ""]
    lines += ["## Where it takes clicks", ""]
    children = [r for r in d["mouse_areas"]["records"] if r["kind"] == "child"]
    if not children:
        lines += ["It has no mouse areas: it takes no clicks.", ""]
    else:
        lines += ["![%s with its mouse areas outlined and numbered](images/%s-areas.png)" % (module, module.lower()),
                  "", "Outlines: green takes left clicks, orange a drag as well; the number is the area's place "
                  "in the gauge's list.", "",
                  "| area | box (x, y, width x height) | takes | control |", "|---|---|---|---|"]
        for number, r in enumerate(children, 1):
            if number not in notes["controls"]:
                sys.exit("reference: %s: area %d has no control in gauge_notes.py" % (module, number))
            box = r["box"]
            lines.append("| %d | %d, %d, %d x %d | %s | %s |" % (
                number, box["x"], box["y"], box["width"], box["height"], ", ".join(r["takes"]),
                notes["controls"][number]))
        lines.append("")
    lines += ["## Variables it reads", "", "| token | meaning |", "|---|---|"]
    lines += ["| %d | %s |" % (t, meaning(t)) for t in variable_tokens(d)]
    lines += ["", "## Key events it sends", ""]
    if not rows:
        lines += ["None.", ""]
    else:
        lines += ["| key event | value | control | per click | when the gauge is |", "|---|---|---|---|---|"]
        for area, (event, value), count, state in rows:
            value_text = "%d%s" % (value, notes.get("value_note", ""))
            times = {1: "once", 2: "twice"}.get(count, "%d times" % count)
            lines.append("| 0x%X | %s | area %d, %s | %s | %s |" % (
                event, value_text, area, notes["controls"][area], times, state))
        lines.append("")
    return "\n".join(lines)


def index_page(descriptions):
    lines = ["# Panel gauges: reference", "",
             "Five gauges, one module each. Copy the modules into the simulator's gauges folder and place each "
             "gauge by its module and gauge name (INSTALL tells how). The panel below shows all five in flight: "
             "the radio on, the transponder in ALT.", "",
             "![The five gauges on one panel](images/panel.png)", "",
             "| gauge | module file | gauge name to place | size (pixels) | reads | sends |",
             "|---|---|---|---|---|---|"]
    for module in MODULES:
        d, rows = descriptions[module]
        lines.append("| [%s](%s.md) | `%s.gau` | `%s` | %d x %d | %s | %s |" % (
            GAUGES[module]["title"], module, module, d["gauge_name"], d["width"], d["height"],
            ", ".join(str(t) for t in variable_tokens(d)),
            ", ".join("0x%X" % e for e in sorted({r[1][0] for r in rows})) or "nothing"))
    lines += ["", "Each page shows the gauge in its main states, where it takes clicks, the variables it reads and "
              "the key events it sends. The pictures are drawn by the stand-in host, panelhost.", ""]
    return "\n".join(lines)


def main():
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    images = os.path.join(out, "images")
    os.makedirs(images, exist_ok=True)
    scratch = os.path.join(images, ".scratch.png")
    described = panelhost_runs(build, [["--describe", "modules/%s.gau" % m, "--json"] for m in MODULES], "reference")
    described = dict(zip(MODULES, map(json.loads, described)))
    points = {m: click_points(described[m]) for m in MODULES}
    pictures = [draw(m, os.path.join(images, stem + ".png"), expand_clicks(options, points[m]))
                for m in MODULES for _, stem, options in GAUGES[m]["pictures"]]
    pictures += [draw(m, os.path.join(images, m.lower() + "-areas.png"), ["--areas"]) for m in MODULES if points[m]]
    pictures.append([os.path.abspath(PANEL_LAYOUT), "-q", "-o", os.path.join(images, "panel.png")])
    working = {m: working_runs(m, points[m], GAUGES[m]["working_order"], scratch)
               for m in MODULES if GAUGES[m]["working_order"]}
    printed = iter(panelhost_runs(build, pictures + [r for runs in working.values() for r in runs],
                                  "reference")[len(pictures):])
    found = {m: working_events(m, points[m], [next(printed) for _ in runs]) for m, runs in working.items()}
    if os.path.exists(scratch):
        os.remove(scratch)
    descriptions = {}
    for module in MODULES:
        d, notes = described[module], GAUGES[module]
        rows = event_rows(d, notes, found.get(module))
        descriptions[module] = (d, rows)
        with open(os.path.join(out, module + ".md"), "w") as page:
            page.write(gauge_page(module, d, notes, rows))
    with open(os.path.join(out, "README.md"), "w") as page:
        page.write(index_page(descriptions))


if __name__ == "__main__":
    main()
