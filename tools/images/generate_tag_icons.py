#!/usr/bin/env python3
"""Draws the built-in tag pictures of app/lists/resources/TagIcons: each VALUE.png 40 by 40 pixels
(shown at 20 points), a coloured disc with a white mark. Run it after changing a picture and check
in what it writes; the output is the same on every run."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "app", "lists", "resources", "TagIcons")
SIZE = 40


def write_png(path, pixel):
    raw = bytearray()
    for y in range(SIZE):
        raw.append(0)
        for x in range(SIZE):
            raw.extend(pixel(x + 0.5, y + 0.5))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def clamp(v):
    return max(0.0, min(1.0, v))


def disc(colour, mark):
    """mark(x, y) -> coverage 0..1 of the white mark, in pixel coordinates."""
    def pixel(x, y):
        d = math.hypot(x - 20, y - 20)
        a = clamp(19 - d)
        m = clamp(mark(x, y)) if a > 0 else 0
        r, g, b = (int(round(c * (1 - m) + 255 * m)) for c in colour)
        return (r, g, b, int(round(255 * a)))
    return pixel


def bar(x0, y0, x1, y1):
    return lambda x, y: min(clamp(x - x0), clamp(x1 - x), clamp(y - y0), clamp(y1 - y))


def union(*marks):
    return lambda x, y: max(m(x, y) for m in marks)


def ring(r0, r1):
    return lambda x, y: min(clamp(math.hypot(x - 20, y - 20) - r0), clamp(r1 - math.hypot(x - 20, y - 20)))


TAGS = {
    "plot": ((68, 103, 209), union(bar(12, 12, 16, 28), bar(18, 18, 22, 28), bar(24, 15, 28, 28))),
    "important": ((209, 68, 68), union(bar(18, 9, 22, 24), bar(18, 27, 22, 31))),
    "idea": ((230, 170, 40), ring(6, 10)),
    "todo": ((60, 160, 90), union(bar(11, 18, 29, 22), bar(18, 11, 22, 29))),
    "question": ((140, 80, 190), union(ring(5, 9), bar(18, 26, 22, 30))),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for value, (colour, mark) in TAGS.items():
        write_png(os.path.join(OUT, value + ".png"), disc(colour, mark))


if __name__ == "__main__":
    main()
