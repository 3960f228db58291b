#!/usr/bin/env python3
"""Writes the gauge reference: an index page and one Markdown page per gauge,
with pictures drawn by panelhost, into an output folder (docs/reference in the
repository, reference/ in the release archive).

Names, sizes, mouse areas, the variables each gauge reads and the key events
its areas send, with the names the stand-in host's simulation gives them,
come from panelhost --describe --json and from panelhost runs, made in two
batches (the second needs the points the first found to click); what they
mean on the face comes from gauge_notes.py. tools/release/reference_html.py
turns the pages into HTML for the workbench.
Usage: reference.py BUILD_FOLDER OUTPUT_FOLDER   (BUILD_FOLDER holds
panelhost.exe and modules/)"""
import json
import os
import re
import sys

from built_gauges import noted_modules
from gauge_notes import GAUGES, VARIABLES
from panelhost_batch import panelhost_runs

KEY_EVENT_LINE = re.compile(r"^key event (0x[0-9A-F]+) (.*), value (-?\d+), from ")
PANEL_LAYOUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "panels", "in_flight.ini")


def click_points(description):
    """Area number -> the gauge point at which --describe's run reached it."""
    return {c["area"]: (c["at"]["x"], c["at"]["y"]) for c in description["run"]["clicks"] if c["clicked"]}


def expand_clicks(options, points):
    """panelhost options with every "AREA:N" click turned into a point of gauge 1."""
    return [("1:%d,%d" % points[int(o[5:])]) if o.startswith("AREA:") else o for o in options]


def key_events(output):
    """The (key event, value) pairs a run printed, and each event's name."""
    matches = [m for m in map(KEY_EVENT_LINE.match, output.splitlines()) if m]
    return [(int(m.group(1), 16), int(m.group(3))) for m in matches], {int(m.group(1), 16): m.group(2) for m in matches}


def draw(module, png, options):
    """The panelhost run that draws a picture of the module."""
    return ["modules/%s.gau" % module, "-q", "-o", png, *options]


def area_runs(module, points, order, scratch):
    """The panelhost runs that find the key events each area's click sends once
    the areas of `order` were clicked (none: as loaded; the gauge's working
    order: switched on): the clicks of `order` alone, then followed by each
    area's, in area order."""
    prepare = [o for area in order for o in ("-c", "1:%d,%d" % points[area])]
    run = ["modules/%s.gau" % module, "-o", scratch, *prepare]
    return [run] + [run + ["-c", "1:%d,%d" % point] for _, point in sorted(points.items())]


def area_events(module, points, printed, names):
    """Area number -> key events one click sends, from what the area_runs
    printed; the events' names go into `names`."""
    before, named = key_events(printed[0])
    names.update(named)
    found = {}
    for (area, _), text in zip(sorted(points.items()), printed[1:]):
        after, named = key_events(text)
        names.update(named)
        if after[:len(before)] != before:
            sys.exit("reference: %s: the clicks before area %d sent other events than alone" % (module, area))
        found[area] = after[len(before):]
    return found


def check_fresh_events(module, description, fresh):
    """A fresh gauge's clicks send the same in panelhost runs as in --describe's run, or the pages would be wrong."""
    for click in description["run"]["clicks"]:
        described = [(e["id"], e["value"]) for e in click["key_events"]] if click["clicked"] else []
        if described != fresh.get(click["area"], []):
            sys.exit("reference: %s: area %d's click sent %s in --describe's run but %s in panelhost's" % (
                module, click["area"], described, fresh.get(click["area"], [])))


def event_rows(fresh, working):
    """One row per (area, key event, value, state): events a fresh gauge sends, then those it sends in working order."""
    rows = []
    fresh_state = "as loaded" if working else "always"
    for area in sorted(fresh):
        states = [(fresh_state, fresh[area])]
        if working:
            states.append(("switched on", working[area]))
        for state, events in states:
            for event in sorted(set(events)):
                rows.append((area, event, events.count(event), state))
    return rows


def variable_tokens(description):
    tokens = {v["token"] for e in description["elements"] for v in e["variables"] if v["token"] != 0}
    tokens.update(description["run"]["looked_up_tokens"])
    tokens.update(description["run"]["initialized_tokens"])
    return sorted(tokens)


def variable_notes(token):
    """(meaning, unit, how a layout sets it) of a variable, as the pages' cells show them."""
    if token not in VARIABLES:
        sys.exit("reference: variable %d has no meaning in gauge_notes.py" % token)
    meaning, unit, setting = VARIABLES[token]
    if setting and setting.startswith("["):
        section, line = setting[1:].split("] ", 1)
        setting = "`%s` under `[%s]`" % (line, section)
    elif setting:
        setting = "`%s`" % setting
    return meaning, unit or "-", setting or "-"


def event_words(event, names):
    name = names[event]
    return "0x%X, %s" % (event, "not acted on by the stand-in host" if name == "(not simulated)" else name)


def gauge_page(module, d, notes, rows, names):
    name = d["gauge_name"]
    lines = ["# %s: %s" % (module, notes["title"]), "", notes["summary"], "",
             "| | |", "|---|---|",
             "| module file | `%s.gau` |" % module,
             "| gauge name to place | `%s` |" % name,
             "| size | %d x %d pixels (its background bitmap); %d mm |" % (d["width"], d["height"], d["size_mm"]),
             "| interface | generation %d (gauge header version %d) |" % (d["generation"], d["header_version"]),
             "", "In a panel configuration the gauge is placed as `%s!%s`; in a layout of the workbench's tools "
             "(panelhost, panelwindow), by its module file under `[gauges]`: `%s.gau, 20, 30` puts its top left "
             "corner 20 pixels from the panel's left and 30 from its top." % (module, name, module), "",
             "## How it looks", ""]
    for caption, stem, _ in notes["pictures"]:
        lines += ["![%s](images/%s.png)<br>*%s*" % (caption, stem, caption), ""]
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
    lines += ["## Variables it reads", "", "| variable | what it is | unit or coding | set in a layout |",
              "|---|---|---|---|"]
    lines += ["| %d | %s | %s | %s |" % (t, *variable_notes(t)) for t in variable_tokens(d)]
    lines += ["", "## Key events it sends", ""]
    if not rows:
        lines += ["None.", ""]
    else:
        lines += ["A key event asks the simulation to change something; the name is what the stand-in host's "
                  "simulation does with it.", "",
                  "| control | key event | value | per click | when the gauge is |", "|---|---|---|---|---|"]
        for area, (event, value), count, state in rows:
            value_text = "%d%s" % (value, notes.get("value_note", ""))
            times = {1: "once", 2: "twice"}.get(count, "%d times" % count)
            lines.append("| area %d, %s | %s | %s | %s | %s |" % (
                area, notes["controls"][area], event_words(event, names), value_text, times, state))
        silent = [str(n) for n in range(1, len(children) + 1) if n not in {r[0] for r in rows}]
        if len(silent) == 1:
            lines += ["", "Area %s sends no key event: what it does stays within the gauge." % silent[0]]
        elif silent:
            lines += ["", "Areas %s and %s send no key event: what they do stays within the gauge." % (
                ", ".join(silent[:-1]), silent[-1])]
        lines.append("")
    return "\n".join(lines)


def index_page(descriptions):
    lines = ["# Panel gauges: reference", "",
             "Five gauges, one module each. In the simulator each gauge is placed by its module and gauge name "
             "(the release archive's INSTALL tells how); in a layout of the workbench's tools, by its module file. "
             "The panel below shows all five in flight: the radio on, the transponder in ALT.", "",
             "![The five gauges on one panel](images/panel.png)", "",
             "| gauge | module file | gauge name to place | size (pixels) | areas that take clicks | "
             "variables it reads | key events it sends |",
             "|---|---|---|---|---|---|---|"]
    for module, (d, rows) in descriptions.items():
        areas = sum(1 for r in d["mouse_areas"]["records"] if r["kind"] == "child")
        events = len({r[1][0] for r in rows})
        lines.append("| [%s](%s.md) | `%s.gau` | `%s` | %d x %d | %s | %s | %s |" % (
            GAUGES[module]["title"], module, module, d["gauge_name"], d["width"], d["height"], areas or "none",
            ", ".join(str(t) for t in variable_tokens(d)), events or "none"))
    lines += ["", "Each page shows the gauge in its main states, where it takes clicks, the variables it reads and "
              "the key events it sends. The pictures are drawn by the stand-in host, panelhost.", "",
              "## Variables the gauges read", "",
              "| variable | what it is | unit or coding | read by | set in a layout |", "|---|---|---|---|---|"]
    readers = {}
    for module, (d, _) in descriptions.items():
        for token in variable_tokens(d):
            readers.setdefault(token, []).append("[%s](%s.md)" % (module, module))
    for token, modules in sorted(readers.items()):
        meaning, unit, setting = variable_notes(token)
        lines.append("| %d | %s | %s | %s | %s |" % (token, meaning, unit, ", ".join(modules), setting))
    lines.append("")
    return "\n".join(lines)


def main():
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    images = os.path.join(out, "images")
    os.makedirs(images, exist_ok=True)
    scratch = os.path.join(images, ".scratch.png")
    # The gauges with notes; an author's own gauge has none and no page.
    modules = noted_modules(build, GAUGES, "reference")
    described = panelhost_runs(build, [["--describe", "modules/%s.gau" % m, "--json"] for m in modules], "reference")
    described = dict(zip(modules, map(json.loads, described)))
    points = {m: click_points(described[m]) for m in modules}
    pictures = [draw(m, os.path.join(images, stem + ".png"), expand_clicks(options, points[m]))
                for m in modules for _, stem, options in GAUGES[m]["pictures"]]
    pictures += [draw(m, os.path.join(images, m.lower() + "-areas.png"), ["--areas"]) for m in modules if points[m]]
    pictures.append([os.path.abspath(PANEL_LAYOUT), "-q", "-o", os.path.join(images, "panel.png")])
    # Each gauge that takes clicks has its areas clicked as loaded and, if it
    # has a working order, once in it.
    orders = {(m, "fresh"): [] for m in modules if points[m]}
    orders.update({(m, "working"): GAUGES[m]["working_order"] for m in modules if GAUGES[m]["working_order"]})
    runs = {key: area_runs(key[0], points[key[0]], order, scratch) for key, order in orders.items()}
    printed = iter(panelhost_runs(build, pictures + [r for group in runs.values() for r in group],
                                  "reference")[len(pictures):])
    names = {}
    found = {key: area_events(key[0], points[key[0]], [next(printed) for _ in group], names)
             for key, group in runs.items()}
    if os.path.exists(scratch):
        os.remove(scratch)
    descriptions = {}
    for module in modules:
        d, notes = described[module], GAUGES[module]
        fresh = found.get((module, "fresh"), {})
        check_fresh_events(module, d, fresh)
        rows = event_rows(fresh, found.get((module, "working")))
        descriptions[module] = (d, rows)
        with open(os.path.join(out, module + ".md"), "w") as page:
            page.write(gauge_page(module, d, notes, rows, names))
    with open(os.path.join(out, "README.md"), "w") as page:
        page.write(index_page(descriptions))


if __name__ == "__main__":
    main()
