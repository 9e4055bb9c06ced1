#!/usr/bin/env python3
"""Draws the program's bitmaps (simple flat pictures) and writes them as PNG strips.

Run from this folder: ./make-bitmaps.py. Only the standard library is used.
"""
import math
import struct
import zlib

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


class Image:
    def __init__(self, w, h, bg=WHITE):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.set(x, y0, c)
            self.set(x, y1 - 1, c)
        for y in range(y0, y1):
            self.set(x0, y, c)
            self.set(x1 - 1, y, c)

    def disc(self, cx, cy, r, c, edge=None):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= r:
                    self.set(x, y, edge if edge and d > r - 1 else c)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0), 1) * 2)
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i / n
            y = y0 + (y1 - y0) * i / n
            for dx in range(width):
                for dy in range(width):
                    self.set(int(round(x)) + dx, int(round(y)) + dy, c)

    def blit(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                self.set(ox + x, oy + y, other.px[y][x])

    def save(self, path):
        raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in self.px)
        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(png)


FONT = {  # 3 by 5 capitals for tiny labels
    "L": ["100", "100", "100", "100", "111"],
    "A": ["010", "101", "111", "101", "101"],
    "S": ["011", "100", "010", "001", "110"],
}


def text3x5(img, x, y, s, c):
    for ch in s:
        for r, row in enumerate(FONT[ch]):
            for k, bit in enumerate(row):
                if bit == "1":
                    img.set(x + k, y + r, c)
        x += 4


def tick(img, x, y, s, c, width=2):
    img.line(x, y + s * 0.55, x + s * 0.35, y + s * 0.9, c, width)
    img.line(x + s * 0.35, y + s * 0.9, x + s, y + s * 0.1, c, width)


def dot(size, colour, bg=BLACK):
    img = Image(size[0], size[1], bg)
    r = min(size) * 0.32
    img.disc(size[0] / 2, size[1] / 2, r, colour, tuple(max(0, v - 70) for v in colour))
    return img


def tree_images():
    # 20 by 16, black background (the tree's list has no mask, black is its mask colour).
    root = Image(20, 16, WHITE)
    root.rect(1, 3, 19, 13, (200, 30, 30))
    text3x5(root, 3, 5, "LAS", WHITE)
    root.save("bitmaps/tree-root.png")
    dot((20, 16), (40, 90, 220), WHITE).save("bitmaps/tree-blue.png")
    dot((20, 16), (150, 20, 30), WHITE).save("bitmaps/tree-section.png")
    dot((20, 16), (230, 40, 40), WHITE).save("bitmaps/tree-red.png")
    mark = Image(20, 16, WHITE)
    tick(mark, 5, 2, 10, (30, 150, 50))
    mark.save("bitmaps/tree-green.png")
    dot((20, 16), (20, 20, 20), WHITE).save("bitmaps/tree-black.png")


ROW_COLOURS = [(240, 200, 20), (220, 40, 40), (40, 170, 60), (200, 40, 200),
               (30, 190, 210), (40, 80, 220), (150, 150, 150)]


def row_images(size, path):
    strip = Image(size * 8, size, WHITE)
    for i, c in enumerate(ROW_COLOURS):
        cell = Image(size, size, WHITE)
        m = max(2, size // 5)
        cell.rect(m, m, size - m, size - m, c)
        cell.frame(m, m, size - m, size - m, tuple(max(0, v - 80) for v in c))
        strip.blit(cell, i * size, 0)
    cell = Image(size, size, WHITE)
    tick(cell, size * 0.15, size * 0.1, size * 0.7, (30, 130, 40), max(1, size // 8))
    strip.blit(cell, 7 * size, 0)
    strip.save(path)


def state_images():
    red = (255, 0, 0)
    strip = Image(32, 16, red)
    for i in range(2):
        box = Image(16, 16, red)
        box.rect(2, 2, 14, 14, WHITE)
        box.frame(2, 2, 14, 14, (90, 90, 90))
        if i == 1:
            tick(box, 4, 4, 8, (20, 20, 20), 2)
        strip.blit(box, i * 16, 0)
    strip.save("bitmaps/state-checks.png")


def chooser_images():
    root = Image(12, 12, WHITE)
    root.rect(1, 3, 11, 10, (220, 180, 60))
    root.rect(1, 2, 5, 4, (220, 180, 60))
    root.frame(1, 3, 11, 10, (150, 110, 30))
    root.save("bitmaps/choose-root.png")
    well = Image(12, 12, WHITE)
    well.line(6, 1, 2, 10, (60, 60, 60))
    well.line(6, 1, 10, 10, (60, 60, 60))
    well.line(3, 7, 9, 7, (60, 60, 60))
    well.rect(1, 10, 12, 12, (120, 80, 40))
    well.save("bitmaps/choose-well.png")
    log = Image(12, 12, WHITE)
    log.frame(1, 0, 11, 12, (40, 80, 160))
    pts = [(3, 1), (7, 3), (4, 5), (8, 7), (5, 9), (6, 11)]
    for a, b in zip(pts, pts[1:]):
        log.line(a[0], a[1], b[0], b[1], (200, 40, 40))
    log.save("bitmaps/choose-log.png")
    layer = Image(12, 12, WHITE)
    for i, c in enumerate([(230, 200, 120), (160, 120, 70), (120, 160, 200)]):
        layer.rect(1, 1 + i * 4, 11, 4 + i * 4, c)
    layer.save("bitmaps/choose-layer.png")


def toolbar():
    grey = (192, 192, 192)
    strip = Image(16 * 5, 15, grey)
    # Open LAS: a folder.
    b = Image(16, 15, grey)
    b.rect(1, 4, 14, 13, (230, 190, 70))
    b.rect(1, 3, 6, 5, (230, 190, 70))
    b.frame(1, 4, 14, 13, (140, 100, 20))
    strip.blit(b, 0, 0)
    # Choose Well/Log: a derrick.
    b = Image(16, 15, grey)
    b.line(8, 1, 3, 12, (40, 40, 40))
    b.line(8, 1, 13, 12, (40, 40, 40))
    b.line(5, 8, 11, 8, (40, 40, 40))
    b.rect(1, 12, 15, 14, (120, 80, 40))
    strip.blit(b, 16, 0)
    # Open map file: a page with an arrow in.
    b = Image(16, 15, grey)
    b.rect(3, 1, 13, 14, WHITE)
    b.frame(3, 1, 13, 14, (80, 80, 80))
    b.line(5, 5, 11, 5, (40, 90, 200))
    b.line(5, 8, 11, 8, (40, 90, 200))
    b.line(5, 11, 9, 11, (40, 90, 200))
    strip.blit(b, 32, 0)
    # Save map file: a disk.
    b = Image(16, 15, grey)
    b.rect(2, 1, 14, 14, (40, 70, 150))
    b.rect(4, 1, 12, 6, WHITE)
    b.rect(5, 9, 11, 14, (200, 200, 200))
    strip.blit(b, 48, 0)
    # About: a question mark in a circle.
    b = Image(16, 15, grey)
    b.disc(8, 7.5, 6.5, (40, 90, 200))
    for x, y in [(6, 4), (7, 3), (8, 3), (9, 3), (10, 4), (10, 5), (9, 6), (8, 7), (8, 8), (8, 10)]:
        b.set(x, y, WHITE)
    strip.blit(b, 64, 0)
    strip.save("bitmaps/toolbar.png")


def splash(w, h, path):
    img = Image(w, h)
    for y in range(h):
        t = y / (h - 1)
        c = (int(20 + 30 * t), int(60 + 70 * t), int(110 + 90 * t))
        for x in range(w):
            img.px[y][x] = c
    # A log curve across the picture, and a band for the text near the bottom.
    prev = None
    for x in range(10, w - 10):
        y = h * 0.35 + math.sin(x / 13.0) * h * 0.12 + math.sin(x / 4.3) * h * 0.04
        if prev:
            img.line(prev[0], prev[1], x, y, (250, 210, 80), 2)
        prev = (x, y)
    img.rect(0, h - 54, w, h - 6, (235, 240, 245))
    img.save(path)


def icon():
    img = Image(32, 32, (192, 192, 192))
    img.rect(4, 2, 28, 30, WHITE)
    img.frame(4, 2, 28, 30, (60, 60, 60))
    prev = None
    for y in range(4, 29):
        x = 16 + math.sin(y / 2.5) * 7
        if prev:
            img.line(prev[0], prev[1], x, y, (200, 30, 30), 2)
        prev = (x, y)
    img.save("bitmaps/icon.png")


if __name__ == "__main__":
    tree_images()
    row_images(16, "bitmaps/rows-small.png")
    row_images(32, "bitmaps/rows-large.png")
    state_images()
    chooser_images()
    toolbar()
    splash(299, 200, "bitmaps/splash-start.png")
    splash(400, 240, "bitmaps/splash-progress.png")
    icon()
