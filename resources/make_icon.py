#!/usr/bin/env python3
"""Draws kestrelixicon.png, the program's icon: a small desktop computer of the
late 1970s, its screen showing a K and the cursor block. Run it again after a
change; only the standard library is needed."""
import struct
import zlib

SIZE = 64
CASE, EDGE, SCREEN, INK, STRIPE, KEYS, CLEAR = (
    (0xC8, 0xB8, 0x9A), (0x5A, 0x50, 0x40), (0x20, 0x20, 0x20), (0xF0, 0xF0, 0xF0),
    (0xE0, 0x70, 0x20), (0x70, 0x68, 0x58), None)

# 8 x 8 glyph of the letter, one string per line, drawn with 3 x 3 pixel dots.
K = ["#...#...", "#..#....", "#.#.....", "##......", "#.#.....", "#..#....", "#...#...", "........"]

pixels = [[CLEAR] * SIZE for _ in range(SIZE)]


def box(x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[y][x] = colour


box(4, 4, 60, 46, EDGE)          # monitor case outline
box(6, 6, 58, 44, CASE)
box(10, 9, 54, 39, SCREEN)       # the screen
for row, line in enumerate(K):
    for col, dot in enumerate(line):
        if dot == "#":
            box(14 + col * 3, 12 + row * 3, 17 + col * 3, 15 + row * 3, INK)
box(35, 30, 41, 36, INK)         # the cursor block
box(6, 40, 58, 42, STRIPE)       # the orange stripe under the screen
box(22, 46, 42, 50, EDGE)        # the neck
box(2, 50, 62, 62, EDGE)         # the keyboard
box(4, 52, 60, 60, CASE)
for x in range(6, 58, 5):
    box(x, 53, x + 3, 55, KEYS)
    box(x + 2, 57, x + 5 if x + 5 < 59 else 59, 59, KEYS)

raw = b""
for line in pixels:
    raw += b"\0" + b"".join(bytes(c) + b"\xff" if c else b"\0\0\0\0" for c in line)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
with open(__file__.rsplit("/", 1)[0] + "/kestrelixicon.png" if "/" in __file__ else "kestrelixicon.png", "wb") as out:
    out.write(png)
