#!/usr/bin/env python3
"""Compares the PNGs of two folders (bench_render_frame --shots), file by file.

    bench/compare_png.py BEFORE_DIR AFTER_DIR

Per file present in both: the PSNR over the RGB channels (inf when identical),
the largest difference of one channel, and the share of pixels that differ.
Plain python3: reads the 8-bit RGB/RGBA, non-interlaced PNGs our encoder writes.
"""
import math
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, non-interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def compare(a_path, b_path):
    wa, ha, ca, a = read_png(a_path)
    wb, hb, cb, b = read_png(b_path)
    if (wa, ha) != (wb, hb):
        return f"sizes differ: {wa}x{ha} and {wb}x{hb}"
    squared, largest, differing = 0, 0, 0
    for ra, rb in zip(a, b):
        for x in range(wa):
            pa, pb = ra[x * ca:x * ca + 3], rb[x * cb:x * cb + 3]
            if pa != pb:
                differing += 1
                for u, v in zip(pa, pb):
                    d = abs(u - v)
                    squared += d * d
                    largest = max(largest, d)
    mse = squared / (wa * ha * 3)
    psnr = "inf" if mse == 0 else f"{10 * math.log10(255 * 255 / mse):.1f} dB"
    return f"PSNR {psnr}, largest difference {largest}, {100 * differing / (wa * ha):.2f} % of pixels differ"


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    before, after = sys.argv[1], sys.argv[2]
    names = sorted(n for n in os.listdir(before) if n.endswith(".png") and os.path.exists(os.path.join(after, n)))
    if not names:
        print(f"no PNG is in both {before} and {after}", file=sys.stderr)
        return 1
    for name in names:
        print(f"{name}: {compare(os.path.join(before, name), os.path.join(after, name))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
