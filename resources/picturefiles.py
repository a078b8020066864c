"""Small picture-file writers shared by the resource scripts."""

import struct


def bmp24(w, h, pixels):
    """BMP file image: 14-byte file header, 40-byte info header, bottom-up rows, 4-byte aligned."""
    row_bytes = (w * 3 + 3) & ~3
    image = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray()
        for x in range(w):
            r, g, b = pixels[y][x]
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        image += row
    offset = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    return file_header + info_header + bytes(image)


def bmp8(w, h, palette, indices):
    """8-bit BMP file image: 14-byte file header, 40-byte info header, 256-entry colour table,
    bottom-up rows of palette indices, each padded to 4 bytes."""
    row_bytes = (w + 3) & ~3
    table = bytearray()
    for i in range(256):
        r, g, b = palette[i] if i < len(palette) else (0, 0, 0)
        table += bytes((b, g, r, 0))
    image = bytearray()
    for y in range(h - 1, -1, -1):
        image += bytes(indices[y]) + b"\0" * (row_bytes - w)
    offset = 14 + 40 + len(table)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(image), 2835, 2835, 256, 0)
    return file_header + info_header + bytes(table) + bytes(image)
