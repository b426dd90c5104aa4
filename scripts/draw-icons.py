#!/usr/bin/env python3
"""Draws the program's icons as 16-colour .ico files (standard library only).

  resources/program.ico  icon 102: a parcel with a green arrow coming out of it,
                         32x32 and 16x16, and 64x64 (PNG-compressed) for a
                         screen at twice the usual density
  resources/replace.ico  icon 106: two documents, the one behind crossed out in
                         red, red arrows between them, 32x32

Run from anywhere; the files are written next to app.rc and committed.
"""
import os
import struct
import zlib

# The 16 colours of the standard VGA palette, as (r, g, b).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DARK_RED, DARK_GREEN, OLIVE = 0, 1, 2, 3
SILVER, GRAY, RED, GREEN, YELLOW, WHITE = 7, 8, 9, 10, 11, 15
CLEAR = None


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[CLEAR] * size for _ in range(size)]

    def put(self, x, y, colour):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.pixels[y][x] = colour

    def fill(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        self.line(x0, y0, x1, y0, colour)
        self.line(x0, y1, x1, y1, colour)
        self.line(x0, y0, x0, y1, colour)
        self.line(x1, y0, x1, y1, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            for w in range(width):
                self.put(x0 + w, y0, colour)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon_fill(self, points, colour):
        """Even-odd fill of a polygon sampled at pixel centres."""
        for y in range(self.size):
            cy = y + 0.5
            crossings = []
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya <= cy < yb) or (yb <= cy < ya):
                    crossings.append(xa + (cy - ya) * (xb - xa) / (yb - ya))
            crossings.sort()
            for left, right in zip(crossings[::2], crossings[1::2]):
                for x in range(self.size):
                    if left <= x + 0.5 < right:
                        self.put(x, y, colour)


def document(c, x0, y0, x1, y1, fold):
    """A page with its top-right corner folded, and a few lines of text."""
    c.fill(x0, y0, x1, y1, WHITE)
    c.line(x0, y0, x1 - fold, y0, BLACK)
    c.line(x0, y0, x0, y1, BLACK)
    c.line(x0, y1, x1, y1, BLACK)
    c.line(x1, y0 + fold, x1, y1, BLACK)
    c.line(x1 - fold, y0, x1, y0 + fold, BLACK)
    for y in range(y0, y0 + fold):
        for x in range(x1 - fold + 1 + (y - y0), x1 + 1):
            c.put(x, y, CLEAR)
    c.fill(x1 - fold, y0 + 1, x1 - fold, y0 + fold, GRAY)
    c.line(x1 - fold, y0 + fold, x1 - 1, y0 + fold, GRAY)
    for y in range(y0 + fold + 3, y1 - 1, 2):
        c.line(x0 + 2, y, x1 - 3, y, SILVER)


def arrow(c, points, colour):
    c.polygon_fill(points, colour)


def draw_replace():
    c = Canvas(32)
    # The document behind (the existing file), crossed out.
    document(c, 1, 1, 15, 19, 4)
    c.line(2, 3, 14, 18, RED, 2)
    c.line(14, 3, 2, 18, RED, 2)
    # The document in front (the one that replaces it).
    document(c, 15, 12, 30, 30, 4)
    # Red arrows between them: the new one goes in, the old one comes out.
    arrow(c, [(18, 2), (25, 2), (25, 0), (30, 4.5), (25, 9), (25, 7), (18, 7)], RED)
    arrow(c, [(13, 24), (6, 24), (6, 22), (1, 26.5), (6, 31), (6, 29), (13, 29)], RED)
    c.frame(18, 2, 18, 7, DARK_RED)
    c.frame(13, 24, 13, 29, DARK_RED)
    return c


def draw_program(size):
    c = Canvas(size)
    s = size / 32.0

    def p(v):
        return int(round(v * s))

    # A parcel seen from the front: a lid and a body, tied with a band.
    c.fill(p(3), p(12), p(28), p(30), OLIVE)
    c.fill(p(4), p(13), p(27), p(29), YELLOW)
    c.fill(p(2), p(9), p(29), p(13), OLIVE)
    c.fill(p(3), p(10), p(28), p(12), YELLOW)
    c.fill(p(14), p(9), p(17), p(30), DARK_RED)
    c.frame(p(2), p(9), p(29), p(13), BLACK)
    c.frame(p(3), p(13), p(28), p(30), BLACK)
    # A green arrow leaving the parcel upwards: the files come out.
    arrow(c, [(p(12), p(16)), (p(12), p(7)), (p(8), p(7)), (p(15.5), 0),
              (p(23), p(7)), (p(19), p(7)), (p(19), p(16))], GREEN)
    c.line(p(12), p(7), p(12), p(16), DARK_GREEN)
    c.line(p(19), p(7), p(19), p(16), DARK_GREEN)
    c.line(p(12), p(16), p(19), p(16), DARK_GREEN)
    return c


def dib(canvas):
    """BITMAPINFOHEADER, palette, 4-bit colour rows and 1-bit mask rows, bottom-up."""
    n = canvas.size
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colour_row = ((n * 4 + 31) // 32) * 4
    mask_row = ((n + 31) // 32) * 4
    colours = bytearray()
    mask = bytearray()
    for y in reversed(range(n)):
        row = canvas.pixels[y]
        line = bytearray(colour_row)
        bits = bytearray(mask_row)
        for x, colour in enumerate(row):
            value = 0 if colour is CLEAR else colour
            line[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if colour is CLEAR:
                bits[x // 8] |= 0x80 >> (x % 8)
        colours += line
        mask += bits
    return header + palette + bytes(colours) + bytes(mask)


def png(canvas):
    """An 8-bit palette PNG, the transparent pixels through a 17th colour."""
    n = canvas.size

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    clear = len(PALETTE)
    rows = bytearray()
    for row in canvas.pixels:
        rows.append(0)  # no filter
        rows += bytes(clear if colour is CLEAR else colour for colour in row)
    palette = b"".join(struct.pack("BBB", *rgb) for rgb in PALETTE) + b"\0\0\0"
    alpha = b"\xff" * len(PALETTE) + b"\0"
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 8, 3, 0, 0, 0)) +
            chunk(b"PLTE", palette) + chunk(b"tRNS", alpha) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def write_ico(path, canvases, png_from=256):
    """Images of png_from pixels and more are PNG (Windows Vista and later read
    those), smaller ones DIBs that every version reads."""
    images = [png(c) if c.size >= png_from else dib(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for canvas, image in zip(canvases, images):
        n = canvas.size
        if canvas.size >= png_from:
            out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(image), offset)
        else:
            out += struct.pack("<BBBBHHII", n, n, 16, 0, 1, 4, len(image), offset)
        offset += len(image)
    out += b"".join(images)
    with open(path, "wb") as f:
        f.write(out)


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    # The large icon is 64 pixels at 192 dots per inch: drawn, not stretched.
    write_ico(os.path.join(here, "program.ico"), [draw_program(32), draw_program(16), draw_program(64)],
              png_from=64)
    write_ico(os.path.join(here, "replace.ico"), [draw_replace()])


if __name__ == "__main__":
    main()
