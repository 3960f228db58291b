"""What the modules' records cannot say, for the reference pages: what each
gauge is, what each variable it reads means, what each of its mouse areas is
on the face, and which states its pictures show. Everything else on the pages
(names, sizes, tokens, areas, the key events each area sends) comes from
panelhost --describe --json and from panelhost runs."""

# Variable tokens: what the value is, its unit or how it is coded, and the
# layout line that sets it, in [variables] unless it starts with another
# section's name (None where a layout has no reason to: the host keeps it, or
# no gauge reads it).
VARIABLES = {
    1: ("the host's frame counter; an IDENT period lasts until it has advanced by 72 (4 s)",
        "frames, 18 a second", None),
    23: ("COM active frequency", "MHz, as four BCD digits after a leading 1: 0x1830 is 118.30",
         "23 = word:0x1830"),
    24: ("NAV active frequency", "MHz, coded as 23: 0x1330 is 113.30", "24 = word:0x1330"),
    38: ("transponder code", "four octal digits as a BCD word: 0x1200 is code 1200", "38 = word:0x7700"),
    146: ("cylinder-head temperature", "degrees Fahrenheit", "146 = 420"),
    290: ("fuel capacity", "any unit, the same as 305's (gallons in the sample panel)", "290 = 52"),
    292: ("initialized by the gauge, never read", "", None),
    298: ("initialized by the gauge, never read", "", None),
    305: ("fuel quantity; the dial shows it as a percentage of 290", "the unit of 290", "305 = 26"),
    319: ("elevator trim", "-16383 to 16383", "319 = -8000"),
    604: ("transponder replies, counted by the host; the reply lamp lights on even counts in ON and ALT",
          "a count", None),
    617: ("COM standby frequency", "MHz, coded as 23", "617 = word:0x2175"),
    773: ("electrical bus: the radio and the transponder's lamp and IDENT work while it is 1", "0 or 1",
          "[panel] bus = off"),
    872: ("NAV standby frequency", "MHz, coded as 23", "872 = word:0x0900"),
    877: ("NAV ident: the ident knob is drawn pulled while it is 1", "0 or 1", "877 = 1"),
}

# Per module: what the gauge is; its child mouse areas by number (the first
# child is 1), as controls on the face; areas clicked first to put the gauge
# in working order before each area's events are observed; and its pictures,
# each a caption, a file stem, and panelhost options (-c AREA:N clicks that
# area at the point --describe found for it).
GAUGES = {
    "KAVORN_CHT": {
        "title": "Cylinder-head temperature",
        "summary": "A round dial whose needle shows the cylinder-head temperature, 200 to 500 °F. It takes no clicks.",
        "controls": {},
        "working_order": [],
        "pictures": [
            ("200 °F, the low end of the scale", "cht-200", ["-s", "146=200"]),
            ("350 °F, mid-scale", "cht-350", ["-s", "146=350"]),
            ("500 °F, the high end of the scale", "cht-500", ["-s", "146=500"]),
        ],
    },
    "KAVORN_FUEL": {
        "title": "Fuel quantity",
        "summary": "A round dial whose needle shows the fuel quantity as a percentage of the capacity, 0 to 100. "
                   "It takes no clicks.",
        "controls": {},
        "working_order": [],
        "pictures": [
            ("empty: 0 of 52 gallons", "fuel-empty", ["-s", "290=52", "-s", "305=0"]),
            ("half: 26 of 52 gallons", "fuel-half", ["-s", "290=52", "-s", "305=26"]),
            ("full: 52 of 52 gallons", "fuel-full", ["-s", "290=52", "-s", "305=52"]),
        ],
    },
    "LUNDAR_TRIM": {
        "title": "Elevator trim",
        "summary": "A ball in a vertical slot shows the elevator trim; a click or drag in the slot sets the trim "
                   "to the height clicked: 16363 at the top row, falling evenly to -16257 at the bottom row.",
        "controls": {1: "the slot: sets the trim from the click's height"},
        "value_note": " at the area's centre; it follows the click's height",
        "working_order": [],
        "pictures": [
            ("trim -16383: the ball at the bottom", "trim-low", ["-s", "319=-16383"]),
            ("trim 0, neutral", "trim-neutral", ["-s", "319=0"]),
            ("trim 16383: the ball at the top", "trim-high", ["-s", "319=16383"]),
        ],
    },
    "XPDR_ORNAK": {
        "title": "Transponder",
        "summary": "A transponder with a five-position mode knob (OFF, SBY, ON, ALT, TST), an IDENT button, "
                   "a reply lamp and four code knobs under the code display. The mode knob and IDENT are the "
                   "gauge's own; the code knobs ask the simulation to step a digit of the code.",
        "controls": {
            1: "mode knob, right half: one position clockwise",
            2: "mode knob, left half: one position anticlockwise",
            3: "IDENT button (works in ON, ALT and TST with the bus on)",
            4: "first code knob, left half: thousands digit down",
            5: "first code knob, right half: thousands digit up",
            6: "second code knob, left half: hundreds digit down",
            7: "second code knob, right half: hundreds digit up",
            8: "third code knob, left half: tens digit down",
            9: "third code knob, right half: tens digit up",
            10: "fourth code knob, left half: ones digit down",
            11: "fourth code knob, right half: ones digit up",
        },
        "working_order": [],
        "pictures": [
            ("OFF (as loaded)", "xpdr-off", ["-s", "38=word:0x1200"]),
            ("SBY: the mode knob's right half clicked once", "xpdr-sby", ["-s", "38=word:0x1200", "-c", "AREA:1"]),
            ("ON: clicked twice", "xpdr-on", ["-s", "38=word:0x1200"] + ["-c", "AREA:1"] * 2),
            ("ALT: three times", "xpdr-alt", ["-s", "38=word:0x1200"] + ["-c", "AREA:1"] * 3),
            ("TST: four times", "xpdr-tst", ["-s", "38=word:0x1200"] + ["-c", "AREA:1"] * 4),
            ("IDENT pressed in ALT: the button glass and the reply lamp lit through the ident period",
             "xpdr-ident", ["-s", "38=word:0x1200"] + ["-c", "AREA:1"] * 3 + ["-c", "AREA:3"]),
        ],
    },
    "NAVCOM1_ORNAK": {
        "title": "COM1/NAV1 radio",
        "summary": "A COM1/NAV1 radio: active and standby frequencies for each half, swap buttons, dual tuning "
                   "knobs, a 25 kHz pull on the COM knob, an ident pull and a power knob with a test pull. "
                   "It loads switched off; it works while it is switched on and the bus (773) is 1. "
                   "The knobs ask the simulation to tune the standby frequencies; the swap buttons exchange "
                   "active and standby.",
        "controls": {
            1: "power knob, left side: off",
            2: "power knob, right side: on",
            3: "COM swap button",
            4: "COM knob's centre cap: pull or push 25K (the inner knob then steps once per click, not twice)",
            5: "COM outer knob, left side: MHz down",
            6: "COM inner knob, left side: kHz down",
            7: "COM inner knob, right side: kHz up",
            8: "COM outer knob, right side: MHz up",
            9: "ident knob: pull or push",
            10: "NAV swap button",
            11: "NAV outer knob, left side: MHz down",
            12: "NAV inner knob, left side: kHz down",
            13: "NAV inner knob, right side: kHz up",
            14: "NAV outer knob, right side: MHz up",
            15: "power knob's centre: pull or push for test",
        },
        "working_order": [2],
        "pictures": [
            ("off (as loaded): the windows dark", "radio-off", []),
            ("on: the power knob's right side clicked; COM 118.30 / 121.75, NAV 113.30 / 109.00", "radio-on",
             ["-s", "23=word:0x1830", "-s", "617=word:0x2175", "-s", "24=word:0x1330", "-s", "872=word:0x0900",
              "-c", "AREA:2"]),
            ("on, with the 25K knob and the ident knob pulled", "radio-pulled",
             ["-s", "23=word:0x1830", "-s", "617=word:0x2175", "-s", "24=word:0x1330", "-s", "872=word:0x0900",
              "-s", "877=1", "-c", "AREA:2", "-c", "AREA:4"]),
        ],
    },
}
