#!/usr/bin/env python3
"""Writes a new gauge's starting bitmaps into its bitmaps/ folder, each named
by its resource number: for a first-generation gauge a dial (4096.bmp,
128 x 96, a half-ring scale with three ticks about the pivot at 64,80) and a
needle pointing right (8192.bmp, 52 x 5, turning about 2,2); for a second-
generation one a face (256.bmp, 160 x 60, a dark window for the text and a
knob at 112,10,40,40). 24 bits per pixel, uncompressed: what the host draws.
Pure black is transparent, so the faces use none and the needle only around
its body. An author replaces them with their own, under the same names.
Usage: bitmaps.py FOLDER first|second"""
import math
import os
import struct
import sys

FACE = (52, 54, 60)
SCALE = (215, 215, 205)
WINDOW = (22, 24, 26)
KNOB = (150, 150, 155)
NEEDLE = (245, 245, 240)
TRANSPARENT = (0, 0, 0)


def write_bmp(path, rows):
    """rows: lists of (r, g, b), the top row first; bottom-up in the file, as BMP keeps them."""
    width, height = len(rows[0]), len(rows)
    row_bytes = (width * 3 + 3) & ~3
    pixels = b"".join(bytes(c for r, g, b in row for c in (b, g, r)).ljust(row_bytes, b"\0") for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels)


def dial():
    pivot_x, pivot_y = 64, 80

    def colour(x, y):
        distance = math.hypot(x - pivot_x, y - pivot_y)
        on_ring = 46 <= distance <= 49 and y <= pivot_y
        # Ticks at the table's three points: left, straight up, right.
        on_tick = 38 <= distance <= 49 and (abs(y - pivot_y) <= 1 or abs(x - pivot_x) <= 1) and y <= pivot_y
        hub = distance <= 4
        return SCALE if on_ring or on_tick or hub else FACE

    return [[colour(x, y) for x in range(128)] for y in range(96)]


def needle():
    # A body along the middle row, one pixel thicker towards the pivot.
    return [[NEEDLE if (y == 2 or (abs(y - 2) == 1 and x < 40)) else TRANSPARENT for x in range(52)]
            for y in range(5)]


def face():
    def colour(x, y):
        if math.hypot(x - 132, y - 30) <= 18:
            return SCALE if abs(x - 132) <= 1 and y < 30 else KNOB
        return WINDOW if 8 <= x < 106 and 12 <= y < 48 else FACE

    return [[colour(x, y) for x in range(160)] for y in range(60)]


def main():
    folder, generation = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    pictures = {"first": {4096: dial(), 8192: needle()}, "second": {256: face()}}[generation]
    for number, rows in pictures.items():
        write_bmp(os.path.join(folder, "%d.bmp" % number), rows)


if __name__ == "__main__":
    main()
