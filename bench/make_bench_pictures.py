#!/usr/bin/env python3
"""Writes the bench's table pictures: photo.png and photo.jpg, 1920 by 1080 pixels, as a
screenshot or a photo of a table would be.

Usage: python3 make_bench_pictures.py OUTDIR

Smooth warm colour over the whole picture with a grain on top, so that neither file compresses
to nothing; every pixel has a clear colour, so the bench can tell a painted picture from the
black square that waits for it and from the grey or black screen under the window.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tools'))
import picture_files  # noqa: E402

WIDTH, HEIGHT = 1920, 1080


def rows():
    grain = 12345
    for y in range(HEIGHT):
        row = bytearray(WIDTH * 3)
        green = 60 + y * 100 // HEIGHT
        for x in range(WIDTH):
            grain = (grain * 1103515245 + 12345) & 0x7FFFFFFF
            noise = (grain >> 16) & 15
            row[3 * x] = 200 - x * 100 // WIDTH + noise
            row[3 * x + 1] = green + noise
            row[3 * x + 2] = 40 + noise
        yield bytes(row)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    picture = list(rows())
    picture_files.write_png(os.path.join(out, 'photo.png'), WIDTH, HEIGHT, picture)
    picture_files.write_jpeg(os.path.join(out, 'photo.jpg'), WIDTH, HEIGHT, picture, quality=90)


if __name__ == '__main__':
    main()
