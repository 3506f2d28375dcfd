#!/usr/bin/env python3
"""Writes the PNG, JPEG and GIF pictures that the picture tests show.

Usage: python3 make_test_pictures.py OUTDIR [--large]

--large adds big.png and big.jpg, 6000 by 4000 pixels each.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import picture_files  # noqa: E402

RED, BLUE, GREEN, YELLOW = (200, 30, 30), (30, 60, 200), (40, 180, 60), (230, 200, 20)


def solid_rows(width, height, colour_at):
    return [b''.join(bytes(colour_at(x, y)) for x in range(width)) for y in range(height)]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    path = lambda name: os.path.join(out, name)
    # Twice as wide as high: red on the left half, blue on the right.
    wide = solid_rows(240, 120, lambda x, y: RED if x < 120 else BLUE)
    picture_files.write_png(path('wide.png'), 240, 120, wide)
    # The same PNG under a bitmap's name.
    picture_files.write_png(path('wide-png.bmp'), 240, 120, wide)
    # Three times as high as wide, one colour.
    picture_files.write_jpeg(path('tall.jpg'), 120, 360, solid_rows(120, 360, lambda x, y: GREEN), quality=98)
    # Twice as wide as high and smaller than the square: transparent left half, yellow right.
    picture_files.write_gif(path('clear.gif'), 100, 50, [(0, 255, 0), YELLOW],
                            [[0 if x < 50 else 1 for y in range(50) for x in range(100)]], transparent=0)
    # Two frames: red, then blue.
    picture_files.write_gif(path('animated.gif'), 40, 40, [RED, BLUE], [[0] * 1600, [1] * 1600])
    # White at half opacity.
    picture_files.write_png(path('alpha.png'), 60, 60, [bytes([255, 255, 255, 128]) * 60] * 60, alpha=True)
    # Columns of one pixel, black and white by turns.
    picture_files.write_png(path('stripes.png'), 240, 240,
                            solid_rows(240, 240, lambda x, y: (255, 255, 255) if x % 2 else (0, 0, 0)))
    # A header that states 20000 by 20000 pixels, and nothing behind it.
    with open(path('huge.png'), 'wb') as f:
        f.write(picture_files.png_header_only(20000, 20000))
    # The signature, then garbage.
    with open(path('corrupt.png'), 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + bytes(range(256)) * 4)
    if '--large' in sys.argv[2:]:
        row = bytes((x * 255 // 5999, 128, 255 - x * 255 // 5999)[c] for x in range(6000) for c in range(3))
        picture_files.write_png(path('big.png'), 6000, 4000, [row] * 4000, level=1)
        picture_files.write_jpeg(path('big.jpg'), 6000, 4000, [row] * 4000, quality=85)


if __name__ == '__main__':
    main()
