#!/usr/bin/env python3
"""Draws the About dialog's picture (61 x 63, transparent background) as a PNG file, with the
standard library only. Run it from any folder; it writes about_picture.png next to itself."""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def card_colour(x, y):
    """The colour at a point of the picture: a small fiscal-code card with a tricolour band."""
    outer = (3, 8, 57, 54, 7)
    inner = (4.2, 9.2, 55.8, 52.8, 5.8)
    # Shadow, offset down and right.
    if not inside_rounded(x, y, *outer):
        if inside_rounded(x - 2, y - 2, *outer):
            return (0, 0, 0, 90)
        return None
    if not inside_rounded(x, y, *inner):
        return (0, 90, 45, 255)
    if y < 22:
        if x < 21.5:
            return (0, 146, 70, 255)
        if x < 38.5:
            return (255, 255, 255, 255)
        return (206, 43, 55, 255)
    if 22 <= y < 23.2:
        return (0, 90, 45, 255)
    for line_y, line_end in ((30, 44), (37, 50), (44, 36)):
        if line_y <= y < line_y + 2.2 and 10 <= x <= line_end:
            return (120, 120, 120, 255)
    return (255, 255, 255, 255)


def picture():
    width, height, samples = 61, 63, 4
    rows = []
    for py in range(height):
        row = []
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    c = card_colour(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples)
                    if c is not None:
                        a = c[3] / 255.0
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(v / acc[3]) for v in acc[:3]) + (round(alpha * 255),))
        rows.append(row)
    return width, height, rows


if __name__ == "__main__":
    write_png(os.path.join(HERE, "about_picture.png"), *picture())
