#!/usr/bin/env python3
"""Draws the game's home-screen icons: a board of rounded number tiles on the menu's night blue.

Usage: make-icons.py OUTDIR  (writes icon-192.png and icon-512.png)
"""
import os
import struct
import sys
import zlib

BACKGROUND = (0x1B, 0x1F, 0x2E)
EMPTY = (0x2A, 0x30, 0x45)
# A row that adds up to 10 lit up, as the game shows a clear: the middle row in warm colours.
TILES = [
    [EMPTY, (0x4F, 0xC3, 0xF7), EMPTY],
    [(0xFF, 0xB7, 0x4D), (0xFF, 0x8A, 0x65), (0xF0, 0x62, 0x92)],
    [(0x81, 0xC7, 0x84), EMPTY, (0xBA, 0x68, 0xC8)],
]
PIPS = [[0, 2, 0], [3, 4, 3], [1, 0, 5]]  # dots on a tile, as on a die


def inside_rounded(x, y, x0, y0, size, radius):
    cx = min(max(x, x0 + radius), x0 + size - radius)
    cy = min(max(y, y0 + radius), y0 + size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def pip_centres(n):
    layout = {1: [(0.5, 0.5)], 2: [(0.3, 0.3), (0.7, 0.7)], 3: [(0.28, 0.28), (0.5, 0.5), (0.72, 0.72)],
              4: [(0.3, 0.3), (0.7, 0.3), (0.3, 0.7), (0.7, 0.7)],
              5: [(0.28, 0.28), (0.72, 0.28), (0.5, 0.5), (0.28, 0.72), (0.72, 0.72)]}
    return layout.get(n, [])


def draw(size):
    rows = []
    margin = size * 0.12
    gap = size * 0.035
    tile = (size - 2 * margin - 2 * gap) / 3
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            colour = BACKGROUND
            for r in range(3):
                for c in range(3):
                    x0 = margin + c * (tile + gap)
                    y0 = margin + r * (tile + gap)
                    if inside_rounded(x, y, x0, y0, tile, tile * 0.18):
                        colour = TILES[r][c]
                        for fx, fy in pip_centres(PIPS[r][c]):
                            if (x - (x0 + fx * tile)) ** 2 + (y - (y0 + fy * tile)) ** 2 <= (tile * 0.09) ** 2:
                                colour = (0xFA, 0xFA, 0xFA)
            row += bytes(colour)
        rows.append(bytes(row))
    raw = zlib.compress(b"".join(rows), 9)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(draw(size))


if __name__ == "__main__":
    main()
