#!/bin/sh
# Renders a form with two builds of rosterpad-cli and compares what lands on paper:
#   tools/compare_renders.sh OLD_CLI NEW_CLI [FORM.LRM]
# the PNG of each view (front, back, register) pixel by pixel, the PDF of both sides (from render,
# and from a batch of three copies of the form) rasterized by pdftoppm pixel by pixel, and the
# PDFs' text (pdftotext). Prints the count of differing pixels per
# file; exit status 1 when any pixel or any text differs.
set -eu
old=$1
new=$2
here=$(cd "$(dirname "$0")/.." && pwd)
form=${3:-$here/tests/fixtures/full_sample.LRM}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in old new; do
  cli=$old
  [ "$side" = new ] && cli=$new
  mkdir -p "$work/$side"
  for view in front back register; do
    "$cli" render "$form" --view "$view" --today 2013-06-15 --data "$here/templates/" -o "$work/$side/$view.png" >/dev/null 2>&1
  done
  "$cli" render "$form" --view both --today 2013-06-15 --data "$here/templates/" -o "$work/$side/both.pdf" >/dev/null 2>&1
  pdftoppm -r 150 "$work/$side/both.pdf" "$work/$side/both"
  pdftotext -layout "$work/$side/both.pdf" "$work/$side/both.txt"
  # The batch, whose threads keep what repeats from form to form: the form three times over.
  mkdir -p "$work/in"
  for copy in a b c; do
    cp "$form" "$work/in/$copy.LRM"
    [ -f "${form%.*}.pic" ] && cp "${form%.*}.pic" "$work/in/$copy.pic"
  done
  "$cli" batch "$work/in" -o "$work/$side-batch" --today 2013-06-15 --data "$here/templates/" >/dev/null 2>&1
  for copy in a b c; do
    pdftoppm -r 150 "$work/$side-batch/$copy.pdf" "$work/$side/batch-$copy"
    pdftotext -layout "$work/$side-batch/$copy.pdf" "$work/$side/batch-$copy.txt"
  done
done
python3 - "$work" <<'PY'
import os, struct, sys, zlib

def png_pixels(path):
    data = open(path, 'rb').read()
    pos, idat, width, height, channels = 8, b'', 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and colour in (0, 2, 6), 'unexpected PNG format'
            channels = {0: 1, 2: 3, 6: 4}[colour]
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw, stride, rows, prev = zlib.decompress(idat), width * channels, [], bytearray(width * channels)
    for y in range(height):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b, c = prev[x], prev[x - channels] if x >= channels else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return (width, height, channels), b''.join(rows)

def ppm_pixels(path):
    data = open(path, 'rb').read()
    parts = data.split(maxsplit=4)
    return (int(parts[1]), int(parts[2]), 3), parts[4]

def differing(a, b):
    (shape_a, pa), (shape_b, pb) = a, b
    if shape_a != shape_b: return -1
    n = shape_a[2]
    return sum(1 for i in range(0, len(pa), n) if pa[i:i + n] != pb[i:i + n])

work, bad = sys.argv[1], 0
for name in sorted(os.listdir(os.path.join(work, 'old'))):
    old, new = os.path.join(work, 'old', name), os.path.join(work, 'new', name)
    if name.endswith('.png') or name.endswith('.ppm'):
        same = open(old, 'rb').read() == open(new, 'rb').read()
        count = 0 if same else differing(*(png_pixels(p) if name.endswith('.png') else ppm_pixels(p) for p in (old, new)))
        print(f'{name}: {count} pixels differ' if count >= 0 else f'{name}: sizes differ')
        bad |= count != 0
    elif name.endswith('.txt'):
        same = open(old, 'rb').read() == open(new, 'rb').read()
        print(f'{name}: text {"identical" if same else "DIFFERS"}')
        bad |= not same
sys.exit(1 if bad else 0)
PY
