#!/usr/bin/env python3
"""Draws the program's two icons and writes them as ICO files (16, 32 and 48
pixels): DELICON, the program file's icon, a box crossed out in red; VXAICON,
the dialogs' icon, a strapped archive box.

Each image has 16 colours and a transparency mask. The drawings have no soft
edges, so that is all they need; every Windows shows such an image as drawn
(one of 32 bits with an alpha channel shows its transparent pixels black before
XP), and it takes a fifth of the room."""
import struct
import sys

SIZES = (16, 32, 48)
BITS_PER_PIXEL = 4
COLOURS = 1 << BITS_PER_PIXEL
TRANSPARENT = None
# The colour under a transparent pixel: black, which the mask lets the screen show through.
BLACK = (0, 0, 0)


def archive_box(x, y, n):
    """Colour of pixel (x, y) of an n-by-n archive box, or None for transparent."""
    m = n / 16.0
    if x < 2 * m or x >= n - 2 * m or y < 3 * m or y >= n - 1 * m:
        return TRANSPARENT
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


def padded_row(bits):
    """A row of bits as bytes, padded to whole 32-bit words."""
    data = bytearray((len(bits) + 7) // 8)
    for i, bit in enumerate(bits):
        data[i // 8] |= bit << (7 - i % 8)
    return bytes(data) + bytes(-len(data) % 4)


def image(draw, n):
    rows = [[draw(x, y, n) for x in range(n)] for y in range(n - 1, -1, -1)]  # bottom-up
    palette = [BLACK] + sorted({c for row in rows for c in row if c not in (TRANSPARENT, BLACK)})
    if len(palette) > COLOURS:
        sys.exit(f"an image of {n} pixels has more than {COLOURS} colours")
    palette += [BLACK] * (COLOURS - len(palette))
    pixels = b""
    mask = b""
    for row in rows:
        indices = [0 if c is TRANSPARENT else palette.index(c) for c in row]
        bits = [(i >> shift) & 1 for i in indices for shift in range(BITS_PER_PIXEL - 1, -1, -1)]
        pixels += padded_row(bits)
        mask += padded_row([1 if c is TRANSPARENT else 0 for c in row])
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, BITS_PER_PIXEL, 0, len(pixels) + len(mask),
                         0, 0, 0, 0)
    return header + colours + pixels + mask


def write_icon(path, draw):
    images = [image(draw, n) for n in SIZES]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", n, n, COLOURS, 0, 1, BITS_PER_PIXEL, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    folder = sys.argv[1]
    write_icon(folder + "/delicon.ico", crossed_box)
    write_icon(folder + "/vxaicon.ico", archive_box)
