#!/usr/bin/env python3
"""The build's bitmap check (frame/bitmaps/check_bitmaps.py), run as the
build runs it on a folder of small planted files: a file the host cannot
draw fails the check, named with the reason; a dark fringe around pure
black (transparent) is warned of and passes; a good file passes silently.
Usage: check_bitmaps_test.py SOURCE_FOLDER"""
import os
import struct
import subprocess
import sys
import tempfile

GREY, BLACK, NEAR_BLACK = (90, 90, 90), (0, 0, 0), (12, 10, 14)


def bmp(rows, bits=24, compression=0, info_size=40, palette=None, gap=0, cut=0, top_down=False):
    """A BMP file of the rows of (r, g, b), or of palette indexes when bits is 8."""
    width, height = len(rows[0]), len(rows)
    if bits == 24:
        encoded = [bytes(c for r, g, b in row for c in (b, g, r)) for row in rows]
    elif bits == 8:
        encoded = [bytes(row) for row in rows]
    else:
        encoded = [bytes(width * bits // 8) for _ in rows]
    row_bytes = (width * bits // 8 + 3) & ~3
    pixels = b"".join(r.ljust(row_bytes, b"\0") for r in (encoded if top_down else reversed(encoded)))
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette or [])
    info = struct.pack("<IiiHHIIiiII", 40, width, -height if top_down else height, 1, bits, compression,
                       len(pixels), 0, 0, len(palette or []), 0)
    info = struct.pack("<I", info_size) + info[4:] + bytes(max(0, info_size - 40))
    offset = 14 + len(info) + len(colours) + gap
    data = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset) + info + colours + bytes(gap) + pixels
    return data[:len(data) - cut]


def old_style_header():
    """A 12-byte (OS/2) info header, 2 x 1 at 24 bits."""
    info = struct.pack("<IHHHH", 12, 2, 1, 1, 24)
    pixels = bytes(8)
    return struct.pack("<2sIHHI", b"BM", 26 + len(pixels), 0, 0, 26) + info + pixels


PLAIN = [[GREY] * 4] * 3
# name, file bytes, what the check must print ("" for nothing), whether it fails.
CASES = [
    ("4096.bmp", bmp(PLAIN), "", False),
    ("256.bmp", bmp([[0, 1], [1, 0]], bits=8, palette=[GREY, BLACK]), "", False),
    ("257.bmp", bmp(PLAIN, top_down=True), "", False),
    ("258.bmp", bmp(PLAIN, info_size=124), "", False),
    # A dark but not near-black pixel next to black, and a near-black one
    # that touches no black, leave no visible fringe.
    ("259.bmp", bmp([[BLACK, (40, 40, 40), NEAR_BLACK, GREY]]), "", False),
    ("300.bmp", bmp(PLAIN, bits=32), "300.bmp: error: 32 bits per pixel: the host draws 8 (with a palette) or 24", True),
    ("301.bmp", bmp(PLAIN, bits=1), "301.bmp: error: 1 bits per pixel", True),
    ("302.bmp", bmp([[0, 1]], bits=8, compression=1, palette=[GREY, BLACK]),
     "302.bmp: error: compressed (RLE8): the host draws only uncompressed bitmaps", True),
    ("303.bmp", bmp([[GREY] * 4097]), "303.bmp: error: 4097 x 1 pixels: each side must be 1 to 4096", True),
    ("304.bmp", bmp(PLAIN)[:30], "304.bmp: error: truncated: 30 bytes, shorter than the file and info headers", True),
    ("305.bmp", bmp(PLAIN, cut=5), "305.bmp: error: truncated: 31 bytes of pixels, 4 x 3 needs 36", True),
    ("306.bmp", old_style_header(), "306.bmp: error: an old-style 12-byte info header", True),
    ("307.bmp", bmp(PLAIN, gap=4), "307.bmp: error: pixels at byte 58, not right after the header and palette (byte 54)",
     True),
    ("308.bmp", bmp([[0, 5]], bits=8, palette=[GREY, BLACK]), "308.bmp: error: pixel 1,0 is colour 5 of a 2-colour palette",
     True),
    ("309.bmp", b"GIF89a" + bytes(60), "309.bmp: error: not a BMP file", True),
    ("dial.png", b"not a bitmap of the gauge's", "", False),
    ("dial.bmp", bmp(PLAIN), "dial.bmp: error: not named by a resource number from 1 to 65535", True),
    ("65536.bmp", bmp(PLAIN), "65536.bmp: error: not named by a resource number", True),
    ("310.bmp", bmp([[GREY, GREY, GREY], [GREY, NEAR_BLACK, BLACK], [NEAR_BLACK, BLACK, BLACK]]),
     "310.bmp: warning: 2 near-black pixels border pure black, which is transparent: they will show as a dark "
     "fringe against the panel (the first at 1,1)", False),
    ("311.bmp", bmp([[0, 1]], bits=8, palette=[NEAR_BLACK, BLACK]), "311.bmp: warning: 1 near-black pixels", False),
]


def run(checker, folder, stamp):
    return subprocess.run([sys.executable, checker, folder, stamp], capture_output=True, text=True, timeout=60)


def main():
    checker = os.path.join(sys.argv[1], "frame", "bitmaps", "check_bitmaps.py")
    failures = []
    with tempfile.TemporaryDirectory(prefix="check-bitmaps-test.") as scratch:
        # Each file alone in a folder, so that its status is its own.
        for name, data, said, fails in CASES:
            folder = os.path.join(scratch, name)
            os.mkdir(folder)
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)
            stamp = os.path.join(scratch, name + ".stamp")
            done = run(checker, folder, stamp)
            problems = []
            if (done.returncode != 0) != fails:
                problems.append("exit status %d" % done.returncode)
            if os.path.exists(stamp) == fails:
                problems.append("the stamp is %s" % ("written" if fails else "missing"))
            if said and said not in done.stderr or not said and done.stderr:
                problems.append("said %r" % done.stderr)
            print("%s %s%s" % ("FAIL" if problems else "ok:", name, (": " + "; ".join(problems)) if problems else ""))
            failures += problems
        # In one folder, one bad file fails the check and every file is named.
        together = os.path.join(scratch, "together")
        os.mkdir(together)
        for name, data, _, _ in CASES:
            with open(os.path.join(together, name), "wb") as out:
                out.write(data)
        done = run(checker, together, os.path.join(scratch, "together.stamp"))
        named = [n for n, _, said, _ in CASES if said and n + ": " not in done.stderr]
        if done.returncode == 0 or named:
            failures.append("a folder of them: status %d, %s not named" % (done.returncode, named))
            print("FAIL a folder of them: status %d, %s not named" % (done.returncode, named))
    if failures:
        sys.exit("%d problems" % len(failures))
    print("the bitmap check refuses, warns and passes as it should")


if __name__ == "__main__":
    main()
