#!/usr/bin/env python3
"""Writes an .ico file of solid-colour squares, for the icon tests.

usage: make_icon.py OUT.ico SIDE:FORMAT:RRGGBB...   (FORMAT bmp or png)
A bmp image is a 32-bit bitmap with an empty mask; a png image a PNG file.
"""
import struct
import sys
import zlib


def bitmap(side, rgb):
    r, g, b = rgb
    header = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytes([b, g, r, 255]) * (side * side)
    mask = bytes(((side + 31) // 32 * 4) * side)
    return header + pixels + mask


def png(side, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    row = b"\0" + bytes([rgb[0], rgb[1], rgb[2], 255]) * side
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * side)) + chunk(b"IEND", b""))


def main():
    images = []
    for spec in sys.argv[2:]:
        side, kind, colour = spec.split(":")
        side = int(side)
        rgb = bytes.fromhex(colour)
        images.append((side, bitmap(side, rgb) if kind == "bmp" else png(side, rgb)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for side, data in images:
        out += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


main()
