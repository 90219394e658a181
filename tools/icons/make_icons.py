#!/usr/bin/env python3
"""Draws the program's two icons and writes them as ICO files (16, 32 and 48
pixels, 32 bits per pixel): DELICON, the program file's icon, a box crossed out
in red; VXAICON, the dialogs' icon, a strapped archive box."""
import struct
import sys

SIZES = (16, 32, 48)


def archive_box(x, y, n):
    """Colour of pixel (x, y) of an n-by-n archive box, or None for transparent."""
    m = n / 16.0
    if x < 2 * m or x >= n - 2 * m or y < 3 * m or y >= n - 1 * m:
        return None
    edge = x < 3 * m or x >= n - 3 * m or y < 4 * m or y >= n - 2 * m
    if edge:
        return (70, 45, 20)
    if abs(x - n / 2.0) < 1.2 * m:
        return (200, 30, 30)  # the strap
    if y < 6 * m:
        return (230, 180, 90)  # the lid
    return (205, 150, 70)


def crossed_box(x, y, n):
    colour = archive_box(x, y, n)
    width = max(1.0, n / 10.0)
    if abs(x - y) <= width or abs(x + y - (n - 1)) <= width:
        if n * 0.1 <= x <= n * 0.9 and n * 0.1 <= y <= n * 0.9:
            return (220, 0, 0)
    return colour


def image(draw, n):
    rows = []
    for y in range(n - 1, -1, -1):  # bottom-up
        for x in range(n):
            c = draw(x, y, n)
            rows.append(struct.pack("<BBBB", 0, 0, 0, 0) if c is None
                        else struct.pack("<BBBB", c[2], c[1], c[0], 255))
    pixels = b"".join(rows)
    mask_row = ((n + 31) // 32) * 4
    mask = bytes(mask_row * n)  # all opaque; alpha decides
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def write_icon(path, draw):
    images = [image(draw, n) for n in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", n, n, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    folder = sys.argv[1]
    write_icon(folder + "/delicon.ico", crossed_box)
    write_icon(folder + "/vxaicon.ico", archive_box)
