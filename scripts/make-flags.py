#!/usr/bin/env python3
"""Writes the flag pictures of the shipped languages (48 x 32 pixels, 24-bit BMP) into a folder.

Usage: scripts/make-flags.py src/text/languages
"""
import struct
import sys

WIDTH, HEIGHT = 48, 32


def stripes(colours, vertical):
    def colour(x, y):
        position, length = (x, WIDTH) if vertical else (y, HEIGHT)
        return colours[position * len(colours) // length]
    return colour


def union_flag(x, y):
    blue, white, red = (1, 33, 105), (255, 255, 255), (200, 16, 46)
    cx, cy = x - (WIDTH - 1) / 2, y - (HEIGHT - 1) / 2
    if abs(cx) <= 2.5 or abs(cy) <= 2.5:
        return red
    if abs(cx) <= 5 or abs(cy) <= 5:
        return white
    # distance from either diagonal, in pixels
    diagonal = min(abs(cx * HEIGHT - cy * WIDTH), abs(cx * HEIGHT + cy * WIDTH)) / (WIDTH * WIDTH + HEIGHT * HEIGHT) ** 0.5
    if diagonal <= 1.2:
        return red
    if diagonal <= 3.5:
        return white
    return blue


def blank_flag(x, y):
    border = x in (0, WIDTH - 1) or y in (0, HEIGHT - 1)
    return (128, 128, 128) if border else (224, 224, 224)


FLAGS = {
    "Deutsch.bmp": stripes([(0, 0, 0), (221, 0, 0), (255, 206, 0)], vertical=False),
    "Italiano.bmp": stripes([(0, 146, 70), (255, 255, 255), (206, 43, 55)], vertical=True),
    "English.bmp": union_flag,
    "DefaultFlag.bmp": blank_flag,
}


def bmp(colour):
    rows = b"".join(
        b"".join(bytes(reversed(colour(x, y))) for x in range(WIDTH)) for y in reversed(range(HEIGHT)))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


for name, colour in FLAGS.items():
    with open(f"{sys.argv[1]}/{name}", "wb") as file:
        file.write(bmp(colour))
