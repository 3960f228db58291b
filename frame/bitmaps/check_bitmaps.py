#!/usr/bin/env python3
"""Checks a gauge's own bitmaps before they become its resources: each .bmp
file of the folder must be named by its resource number (1 to 65535, e.g.
4096.bmp) and be a BMP the host draws: a 40-byte or longer info header,
uncompressed, 8 bits per pixel with a palette of at most 256 colours or 24
bits per pixel, 1 to 4096 pixels wide and high, its pixels right after the
header and palette (a resource keeps no file header to point elsewhere), and
not cut short. A file that fails is named with the reason and the check
fails.
Pure black is the transparent colour: a near-black pixel next to a pure
black one stays visible as a dark fringe against the panel, so each file
with one gets a warning, with its first place, and the check still passes.
Usage: check_bitmaps.py FOLDER [STAMP]   (STAMP is written when all pass)"""
import os
import re
import struct
import sys

MAX_SIDE = 4096
NEAR_BLACK = 24  # every channel below this, but not all zero, reads as black on a face
NAME = re.compile(r"^([0-9]+)\.bmp$", re.IGNORECASE)


class Refused(Exception):
    pass


def header(data):
    """(width, height, bits, colours, offset) of a BMP the host draws, or Refused with the reason."""
    if data[:2] != b"BM":
        raise Refused("not a BMP file (it does not start with 'BM')")
    if len(data) >= 18 and struct.unpack_from("<I", data, 14)[0] < 40:
        raise Refused("an old-style %d-byte info header: save it with a 40-byte (Windows 3) header"
                      % struct.unpack_from("<I", data, 14)[0])
    if len(data) < 54:
        raise Refused("truncated: %d bytes, shorter than the file and info headers" % len(data))
    offset, info_size, width, height, _, bits, compression, _, _, _, used = struct.unpack_from("<IIiiHHIIiiI", data, 10)
    if not 1 <= width <= MAX_SIDE or not 1 <= abs(height) <= MAX_SIDE:
        raise Refused("%d x %d pixels: each side must be 1 to %d" % (width, abs(height), MAX_SIDE))
    if compression != 0:
        kinds = {1: "RLE8", 2: "RLE4", 3: "bit fields", 4: "JPEG", 5: "PNG"}
        raise Refused("compressed (%s): the host draws only uncompressed bitmaps" % kinds.get(compression, compression))
    if bits not in (8, 24):
        raise Refused("%d bits per pixel: the host draws 8 (with a palette) or 24" % bits)
    colours = (used or 256) if bits == 8 else 0
    if colours > 256:
        raise Refused("a palette of %d colours: at most 256" % colours)
    if offset != 14 + info_size + colours * 4:
        raise Refused("pixels at byte %d, not right after the header and palette (byte %d): the resource would "
                      "draw them shifted" % (offset, 14 + info_size + colours * 4))
    row_bytes = (width * bits // 8 + 3) & ~3
    if len(data) < offset + row_bytes * abs(height):
        raise Refused("truncated: %d bytes of pixels, %d x %d needs %d" % (
            len(data) - offset, width, abs(height), row_bytes * abs(height)))
    return width, height, bits, colours, offset


def pixels(data):
    """Rows of (r, g, b), top row first."""
    width, height, bits, colours, offset = header(data)
    info_size = struct.unpack_from("<I", data, 14)[0]
    palette_start = 14 + info_size
    palette = [(data[palette_start + 4 * i + 2], data[palette_start + 4 * i + 1], data[palette_start + 4 * i])
               for i in range(colours)]
    row_bytes = (width * bits // 8 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        stored = abs(height) - 1 - y if height > 0 else y
        row = data[offset + stored * row_bytes:offset + stored * row_bytes + row_bytes]
        if bits == 24:
            rows.append([(row[3 * x + 2], row[3 * x + 1], row[3 * x]) for x in range(width)])
        else:
            if any(row[x] >= colours for x in range(width)):
                x = next(x for x in range(width) if row[x] >= colours)
                raise Refused("pixel %d,%d is colour %d of a %d-colour palette" % (x, y, row[x], colours))
            rows.append([palette[row[x]] for x in range(width)])
    return rows


def dark_fringe(rows):
    """How many near-black pixels touch a pure black one, and the first (x, y)."""
    count, first = 0, None
    height, width = len(rows), len(rows[0])
    for y in range(height):
        for x in range(width):
            pixel = rows[y][x]
            if pixel == (0, 0, 0) or max(pixel) >= NEAR_BLACK:
                continue
            neighbours = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))
                          if 0 <= x + dx < width and 0 <= y + dy < height]
            if any(rows[ny][nx] == (0, 0, 0) for nx, ny in neighbours):
                count += 1
                first = first or (x, y)
    return count, first


def check(path):
    """(error or None, warning or None) for one file."""
    name = NAME.match(os.path.basename(path))
    if not name or not 1 <= int(name.group(1)) <= 0xFFFF:
        return "not named by a resource number from 1 to 65535, as 4096.bmp", None
    with open(path, "rb") as f:
        data = f.read()
    try:
        count, first = dark_fringe(pixels(data))
    except Refused as reason:
        return str(reason), None
    if count:
        return None, ("%d near-black pixels border pure black, which is transparent: they will show as a dark "
                      "fringe against the panel (the first at %d,%d)" % (count, first[0], first[1]))
    return None, None


def main():
    folder = sys.argv[1]
    failed = False
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if not os.path.isfile(path) or not name.lower().endswith(".bmp"):
            continue
        error, warning = check(path)
        if error:
            print("%s: error: %s" % (path, error), file=sys.stderr)
            failed = True
        if warning:
            print("%s: warning: %s" % (path, warning), file=sys.stderr)
    if failed:
        return 1
    if len(sys.argv) > 2:
        with open(sys.argv[2], "w") as stamp:
            stamp.write("checked\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
