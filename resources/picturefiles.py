"""Picture helpers and picture-file writers shared by the resource scripts."""

import math
import struct
import subprocess
import zlib

# The transparent colour of our bitmaps.
MAGENTA = (255, 0, 255)


def clamp8(v):
    return max(0, min(255, int(round(v))))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def normalised(v):
    length = math.sqrt(sum(c * c for c in v))
    return tuple(c / length for c in v)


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


def write_ppm(path, w, h, pixels):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (w, h))
        f.write(bytes(c for row in pixels for p in row for c in p))


def cjpeg(ppm_path, quality):
    """Baseline (sequential, SOF0) JFIF of a PPM file. 4:4:4 keeps thin lines crisp; -optimize only
    changes the Huffman tables, not the mode."""
    return subprocess.run(["cjpeg", "-baseline", "-quality", str(quality), "-sample", "1x1",
                           "-optimize", ppm_path], check=True, capture_output=True).stdout


def _png(w, h, colour_type, pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for p in row:
            raw += bytes(p)

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def png_rgba(w, h, pixels):
    """PNG file image of RGBA rows."""
    return _png(w, h, 6, pixels)


def png_rgb(w, h, pixels):
    """PNG file image of RGB rows (no transparency: magenta stays the key colour)."""
    return _png(w, h, 2, pixels)
