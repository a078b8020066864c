#!/usr/bin/env python3
# Writes the two pictures the test language file carries as BITMAP resources. Re-run it only to
# change them; the test expects exactly these pixels.
#   palette.bmp: 4 x 2, 8 bits with a colour table of only four entries (so the pixel offset
#                depends on the "colours used" field), bottom-up.
#   truecolour.bmp: 3 x 2, 24 bits, top-down (negative height).
import struct

def bmp(info, palette, pixels):
    off = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off) + info + palette + pixels

def row(data):
    return data + b"\0" * (-len(data) % 4)

# Palette: red, green, blue, magenta (stored blue, green, red, 0).
palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in
                   [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 0, 255)])
info = struct.pack("<IiiHHIIiiII", 40, 4, 2, 1, 8, 0, 0, 2835, 2835, 4, 0)
# Top row red, green, blue, magenta; bottom row magenta, blue, green, red. Stored bottom row first.
pixels = row(bytes([3, 2, 1, 0])) + row(bytes([0, 1, 2, 3]))
open("palette.bmp", "wb").write(bmp(info, palette, pixels))

info = struct.pack("<IiiHHIIiiII", 40, 3, -2, 1, 24, 0, 0, 2835, 2835, 0, 0)
def px(r, g, b):
    return bytes([b, g, r])
pixels = (row(px(255, 255, 255) + px(0, 0, 0) + px(18, 52, 86)) +
          row(px(255, 0, 255) + px(200, 100, 50) + px(1, 2, 3)))
open("truecolour.bmp", "wb").write(bmp(info, b"", pixels))
