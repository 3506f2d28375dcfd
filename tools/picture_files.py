#!/usr/bin/env python3
"""Writes pictures as PNG, GIF and JPEG files, for the demo tables, the tests and the bench.

PNG and GIF are written here; a JPEG is encoded by ImageMagick's convert (from a PPM that is
written here), which the project installs for its screenshots.
"""
import os
import struct
import subprocess
import tempfile
import zlib


def _chunk(kind, data):
    return (struct.pack('>I', len(data)) + kind + data +
            struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))


def png_bytes(width, height, rows, alpha=False, level=6):
    """rows: one bytes object per row, top-down, RGB (or RGBA with alpha) samples."""
    raw = b''.join(b'\x00' + bytes(row) for row in rows)
    header = struct.pack('>IIBBBBB', width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', header) +
            _chunk(b'IDAT', zlib.compress(raw, level)) + _chunk(b'IEND', b''))


def png_header_only(width, height):
    """The signature and a header that states the size, then the end: a PNG that claims a size
    without any pixels behind it."""
    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', header) + _chunk(b'IEND', b'')


def write_png(path, width, height, rows, alpha=False, level=6):
    with open(path, 'wb') as f:
        f.write(png_bytes(width, height, rows, alpha, level))


def _lzw(indices, code_size):
    """LZW codes that never let the code width grow: a clear code every so often keeps the
    table short, which every decoder must accept."""
    clear, end = 1 << code_size, (1 << code_size) + 1
    width = code_size + 1
    room = (1 << width) - (1 << code_size) - 3
    codes = []
    for k, index in enumerate(indices):
        if k % room == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    out, bits, filled = bytearray(), 0, 0
    for code in codes:
        bits |= code << filled
        filled += width
        while filled >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            filled -= 8
    if filled:
        out.append(bits & 0xFF)
    blocks = b''.join(bytes([len(out[i:i + 255])]) + out[i:i + 255] for i in range(0, len(out), 255))
    return bytes([code_size]) + blocks + b'\x00'


def gif_bytes(width, height, palette, frames, transparent=None):
    """palette: up to 128 (r, g, b); frames: lists of indices, top-down, each width by height.
    transparent: the index that shows what lies behind."""
    code_size = 7
    table = b''.join(bytes(c) for c in palette) + b'\x00' * (3 * ((1 << code_size) - len(palette)))
    out = b'GIF89a' + struct.pack('<HHBBB', width, height, 0x80 | 0x70 | (code_size - 1), 0, 0) + table
    if len(frames) > 1:
        out += b'\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00'
    for frame in frames:
        flags = 0x09 if transparent is not None else 0x08
        out += b'\x21\xf9\x04' + struct.pack('<BHBB', flags, 10, transparent or 0, 0)
        out += b'\x2c' + struct.pack('<HHHHB', 0, 0, width, height, 0) + _lzw(frame, code_size)
    return out + b'\x3b'


def write_gif(path, width, height, palette, frames, transparent=None):
    with open(path, 'wb') as f:
        f.write(gif_bytes(width, height, palette, frames, transparent))


def write_jpeg(path, width, height, rows, quality=92):
    """rows: RGB rows, top-down."""
    with tempfile.NamedTemporaryFile(suffix='.ppm', delete=False) as f:
        f.write(b'P6 %d %d 255\n' % (width, height))
        for row in rows:
            f.write(bytes(row))
        ppm = f.name
    try:
        subprocess.run(['convert', ppm, '-quality', str(quality), '-sampling-factor', '1x1',
                        path], check=True)
    finally:
        os.unlink(ppm)
