#!/usr/bin/env python3
"""Packs square PNG pictures into one Windows icon file (.ico), each kept as PNG (Windows Vista
and later read PNG entries at any size):

    tools/icons/make_ico.py OUT.ico PICTURE.png...

The pictures are written smallest first; a picture of 256 pixels is recorded with size 0, as the
format wants. make_program_icon.sh uses it for resources/icons/rosterpad.ico."""
import struct
import sys


def png_size(data, path):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"make_ico.py: not a PNG file: {path}")
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"make_ico.py: {path} is {width}x{height}, not a square of at most 256 pixels")
    return width


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: make_ico.py OUT.ico PICTURE.png...")
    pictures = []
    for path in sys.argv[2:]:
        with open(path, "rb") as f:
            data = f.read()
        pictures.append((png_size(data, path), data))
    pictures.sort(key=lambda p: p[0])
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, bodies = b"", b""
    for size, data in pictures:
        side = size % 256  # 256 is written as 0
        entries += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        bodies += data
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(header + entries + bodies)


main()
