#!/usr/bin/env python3
"""Draws the program's own window pictures.

  data/TILEBACK1.jpg .. data/TILEBACK8.jpg   seamless background tiles (baseline JPEG)
  data/PROGLOGO.jpg                          the about box logo, 265 x 145 (baseline JPEG)
  bitmaps/ICO*.bmp                           button glyph strips, 66 x 22: normal, disabled, pressed
  bitmaps/SWITCHLEFT.bmp, SWITCHDOWN.bmp     12 x 12 black triangles
  icons/Mainicon-<n>.png, WordIcon-<n>.png   the program icon and the camouflage document icon

Each picture also comes as NAME@2x (icons: Mainicon-<n>@2x.png, but for the 256-pixel one), the
same design with twice the pixels each way, for screens and zoom levels that show one design pixel
with two or more device pixels. The program loads those only when it draws that finely.

Every pixel is computed here with the Python standard library. Only the JPEG step needs a tool:
cjpeg from libjpeg-turbo-progs (ImageMagick's convert draws the logo's lettering). The generated
files are kept in the tree, so building never needs either.

Bitmaps are 24-bit with magenta (255, 0, 255) as the transparent colour, also in the bottom-left
corner, where the button glyph loader looks for it. Edges against magenta are hard: a blend would
show as a pink fringe on every panel colour.

Run from anywhere:  python3 resources/make_skins.py
"""

import math
import os
import random
import shutil
import subprocess
import tempfile

from picturefiles import MAGENTA, bmp24, clamp8, cjpeg, mix, png_rgba, write_ppm

HERE = os.path.dirname(os.path.abspath(__file__))
# The sizes every picture is drawn in, with the suffix of its file name: the size it was designed
# for, and twice that for screens and zooms that show a design pixel with two or more pixels.
SCALES = ((1, ""), (2, "@2x"))


# ---------------------------------------------------------------- helpers

def smooth(t):
    return t * t * (3.0 - 2.0 * t)


class PeriodicNoise:
    """Value noise on a lattice that wraps around, so that whatever is built from it tiles.

    The lattice has cells_x by cells_y cells over the whole picture; fbm doubles the cells per
    octave, which keeps every octave periodic over the same picture size."""

    def __init__(self, seed, cells_x, cells_y, octaves=4):
        rnd = random.Random(seed)
        self.layers = []
        for o in range(octaves):
            nx, ny = cells_x << o, cells_y << o
            grid = [[rnd.random() for _ in range(nx)] for _ in range(ny)]
            self.layers.append((nx, ny, grid))

    def _value(self, layer, u, v):
        nx, ny, grid = layer
        x, y = u * nx, v * ny
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = smooth(x - x0), smooth(y - y0)
        x0 %= nx
        y0 %= ny
        x1, y1 = (x0 + 1) % nx, (y0 + 1) % ny
        r0, r1 = grid[y0], grid[y1]
        a = r0[x0] + (r0[x1] - r0[x0]) * fx
        b = r1[x0] + (r1[x1] - r1[x0]) * fx
        return a + (b - a) * fy

    def fbm(self, u, v, gain=0.5):
        """u, v in picture units (0..1 spans the tile once); result roughly 0..1."""
        total, amp, norm = 0.0, 1.0, 0.0
        for layer in self.layers:
            total += self._value(layer, u, v) * amp
            norm += amp
            amp *= gain
        return total / norm


def write_jpeg(path, w, h, pixels):
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "pic.ppm")
        write_ppm(ppm, w, h, pixels)
        data = cjpeg(ppm, 88)
    with open(path, "wb") as f:
        f.write(data)


# ---------------------------------------------------------------- background tiles
# Each texture is a function of (u, v) in 0..1 built only from periodic parts: wrapping noise and
# sines with a whole number of periods across the tile. Hence the left edge continues the right
# and the top the bottom, whatever the tile's size.
#
# Every tile function draws a w x h tile at k times its size (k = 2: the tile for screens and zooms
# with two device pixels per pixel). Its loops run over design positions, which samples() gives:
# pixel X of the larger picture shows design position X / k. Per-pixel randomness (threads, grain,
# specks) belongs to the design pixel int(x), so the larger tile is the same tile, not a new one.

def samples(n, k):
    return range(n) if k == 1 else [X / k for X in range(n * k)]


def tile_marble(w, h, k=1):
    n = PeriodicNoise(11, 4, 4, 5)
    out = []
    for y in samples(h, k):
        row = []
        for x in samples(w, k):
            u, v = x / w, y / h
            t = n.fbm(u, v)
            vein = math.sin(2 * math.pi * (2 * u + 1 * v) + 9.0 * t)
            vein = abs(vein) ** 0.35  # thin dark veins where the sine crosses zero
            base = mix((96, 104, 112), (236, 234, 228), vein)
            shade = 0.9 + 0.2 * n.fbm(v, u)
            row.append(tuple(clamp8(c * shade) for c in base))
        out.append(row)
    return out


def tile_wood(w, h, k=1):
    n = PeriodicNoise(22, 3, 6, 4)
    fine = PeriodicNoise(23, 2, 64, 2)
    out = []
    for y in samples(h, k):
        row = []
        for x in samples(w, k):
            u, v = x / w, y / h
            # Grain runs across; the rings are bent by the noise.
            ring = 7 * v + 1.6 * n.fbm(u, v) + 0.15 * math.sin(2 * math.pi * 2 * u)
            f = ring - math.floor(ring)
            band = smooth(min(1.0, abs(f - 0.5) * 2.0)) ** 1.5
            streak = fine.fbm(u, v)
            base = mix((172, 112, 58), (104, 58, 26), band * 0.8 + 0.25 * streak)
            row.append(tuple(clamp8(c) for c in base))
        out.append(row)
    return out


def tile_linen(w, h, k=1):
    rnd = random.Random(33)
    cols = [rnd.uniform(-1, 1) for _ in range(w)]
    rows = [rnd.uniform(-1, 1) for _ in range(h)]
    n = PeriodicNoise(34, 4, 4, 3)
    out = []
    for y in samples(h, k):
        row = []
        for x in samples(w, k):
            u, v = x / w, y / h
            # Alternating warp and weft, each thread a little thicker or thinner than the next.
            xi, yi = int(x), int(y)
            over = ((xi >> 1) + (yi >> 1)) & 1
            thread = cols[xi] if over else rows[yi]
            mottle = n.fbm(u, v)
            level = 0.86 + 0.05 * thread + 0.1 * (mottle - 0.5) - 0.03 * over
            base = (214, 202, 178)
            row.append(tuple(clamp8(c * level) for c in base))
        out.append(row)
    return out


def tile_stone(w, h, k=1):
    # Cobbles: a wrapping Worley pattern, each cell a stone with its own tint, grout between.
    cells = 6
    rnd = random.Random(44)
    pts = [[(i + rnd.uniform(0.15, 0.85), j + rnd.uniform(0.15, 0.85)) for i in range(cells)]
           for j in range(cells)]
    tints = [[rnd.uniform(0.82, 1.1) for _ in range(cells)] for _ in range(cells)]
    n = PeriodicNoise(45, 8, 8, 4)
    out = []
    for y in samples(h, k):
        row = []
        for x in samples(w, k):
            px, py = x / w * cells, y / h * cells
            ci, cj = int(px), int(py)
            best = [9.0, 9.0]
            tint = 1.0
            for dj in (-1, 0, 1):
                for di in (-1, 0, 1):
                    i, j = ci + di, cj + dj
                    qx, qy = pts[j % cells][i % cells]
                    qx += i - i % cells
                    qy += j - j % cells
                    d = math.hypot(px - qx, py - qy)
                    if d < best[0]:
                        best = [d, best[0]]
                        tint = tints[j % cells][i % cells]
                    elif d < best[1]:
                        best[1] = d
            edge = best[1] - best[0]  # zero on the border between two stones
            grit = n.fbm(x / w, y / h)
            if edge < 0.06:
                level = 0.45 + 0.2 * grit
            else:
                bevel = min(1.0, (edge - 0.06) / 0.18)
                level = tint * (0.7 + 0.3 * bevel) * (0.85 + 0.3 * grit)
            base = (150, 144, 134)
            row.append(tuple(clamp8(c * level) for c in base))
        out.append(row)
    return out


def tile_waves(w, h, k=1):
    n = PeriodicNoise(55, 3, 3, 3)
    waves = [(0, 5, 0.0, 1.0), (1, 4, 1.3, 0.6), (-2, 3, 2.1, 0.5), (3, 7, 0.7, 0.3)]
    out = []
    for y in samples(h, k):
        row = []
        for x in samples(w, k):
            u, v = x / w, y / h
            s = 0.0
            for kx, ky, ph, amp in waves:
                s += amp * math.sin(2 * math.pi * (kx * u + ky * v) + ph + 2.5 * n.fbm(u, v))
            t = 0.5 + s / 4.8
            crest = max(0.0, t - 0.72) * 2.2
            base = mix((18, 58, 112), (58, 132, 188), t)
            base = mix(base, (210, 236, 248), min(1.0, crest))
            row.append(tuple(clamp8(c) for c in base))
        out.append(row)
    return out


def tile_dots(w, h, k=1):
    # 6 by 6 dots in staggered rows, placed at fractional spacing so any tile size repeats evenly.
    nx, ny = 6, 6
    sx, sy = w / nx, h / ny
    radius = min(sx, sy) * 0.26
    ground, dot, shadow = (236, 222, 196), (196, 74, 58), (200, 186, 160)
    out = []
    for y in samples(h, k):
        row = []
        for x in samples(w, k):
            col = ground
            for ox, oy, c in ((1.2, 1.2, shadow), (0.0, 0.0, dot)):
                # Supersample the dot outline 3 x 3 for a smooth rim.
                cover = 0
                for sj in range(3):
                    for si in range(3):
                        fx = x + (si + 0.5) / (3 * k) - ox
                        fy = y + (sj + 0.5) / (3 * k) - oy
                        j = math.floor(fy / sy)
                        cy = (j + 0.5) * sy
                        shift = 0.5 * sx if j % 2 else 0.0
                        i = math.floor((fx - shift) / sx)
                        cx = (i + 0.5) * sx + shift
                        # Nearest centre also looks at the row above and below.
                        d = math.hypot(fx - cx, fy - cy)
                        for dj in (-1, 1):
                            jj = j + dj
                            shift2 = 0.5 * sx if jj % 2 else 0.0
                            ii = math.floor((fx - shift2) / sx)
                            for iii in (ii, ii + 1):
                                cx2 = (iii + 0.5) * sx + shift2
                                d = min(d, math.hypot(fx - cx2, fy - (jj + 0.5) * sy))
                        if d <= radius:
                            cover += 1
                col = mix(col, c, cover / 9.0)
            row.append(tuple(clamp8(c) for c in col))
        out.append(row)
    # Wrapping by rows needs an even row count for the stagger: ny above is even.
    return out


def tile_metal(w, h, k=1):
    rnd = random.Random(77)
    streaks = PeriodicNoise(78, 1, 128, 3)
    broad = PeriodicNoise(79, 2, 2, 3)
    grain = [[rnd.uniform(-1, 1) for _ in range(w)] for _ in range(h)]
    out = []
    for y in samples(h, k):
        row = []
        for x in samples(w, k):
            u, v = x / w, y / h
            # Brushing runs left to right: detail changes fast down the tile, slowly across.
            s = streaks.fbm(u, v)
            xi, yi = int(x), int(y)
            g = (grain[yi][xi] + grain[yi][(xi + 1) % w] + grain[yi][(xi - 1) % w]) / 3.0
            sheen = 0.5 + 0.5 * math.sin(2 * math.pi * (u + v) + 1.0)
            level = 0.72 + 0.22 * s + 0.03 * g + 0.1 * sheen + 0.08 * (broad.fbm(u, v) - 0.5)
            base = (176, 182, 190)
            row.append(tuple(clamp8(c * level) for c in base))
        out.append(row)
    return out


def tile_paper(w, h, k=1):
    rnd = random.Random(88)
    n = PeriodicNoise(89, 3, 3, 5)
    speck = [[rnd.random() for _ in range(w)] for _ in range(h)]
    # Fibres: short straight strokes laid in wrapped coordinates.
    fibre = [[0.0] * w for _ in range(h)]
    for _ in range(90):
        x0, y0 = rnd.uniform(0, w), rnd.uniform(0, h)
        a = rnd.uniform(0, math.pi)
        length = rnd.uniform(4, 12)
        strength = rnd.uniform(0.04, 0.1)
        for step in range(int(length * 2)):
            fx = x0 + math.cos(a) * step * 0.5
            fy = y0 + math.sin(a) * step * 0.5
            fibre[int(fy) % h][int(fx) % w] = strength
    out = []
    for y in samples(h, k):
        row = []
        for x in samples(w, k):
            u, v = x / w, y / h
            xi, yi = int(x), int(y)
            level = 0.9 + 0.1 * (n.fbm(u, v) - 0.5) + 0.02 * (speck[yi][xi] - 0.5) - fibre[yi][xi]
            base = (246, 240, 222)
            row.append(tuple(clamp8(c * level) for c in base))
        out.append(row)
    return out


TILES = [
    ("TILEBACK1", 256, 256, tile_marble),
    ("TILEBACK2", 256, 256, tile_wood),
    ("TILEBACK3", 256, 256, tile_linen),
    ("TILEBACK4", 256, 256, tile_stone),
    ("TILEBACK5", 256, 256, tile_waves),
    ("TILEBACK6", 144, 139, tile_dots),
    ("TILEBACK7", 256, 256, tile_metal),
    ("TILEBACK8", 159, 123, tile_paper),
]


# ---------------------------------------------------------------- shapes for glyphs and icons
# Shapes are signed distance functions (negative inside) in pixel units, so that every glyph can
# be sampled several times per pixel.

def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_ring(cx, cy, r, thick):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - thick / 2


def sd_box(x0, y0, x1, y1):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2

    def f(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0)
    return f


def sd_segment(ax, ay, bx, by, r):
    def f(x, y):
        px, py, vx, vy = x - ax, y - ay, bx - ax, by - ay
        t = max(0.0, min(1.0, (px * vx + py * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - vx * t, py - vy * t) - r
    return f


def sd_polygon(pts):
    def f(x, y):
        d = min(math.hypot(x - ax, y - ay) for ax, ay in pts) ** 2
        sign = 1.0
        n = len(pts)
        for i in range(n):
            ax, ay = pts[i]
            bx, by = pts[i - 1]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
            c1, c2, c3 = y >= ay, y < by, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
        return sign * math.sqrt(d)
    return f


def sd_union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def sd_sub(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def ball_colour(base, cx, cy, r):
    """Shaded ball colour like the tile balls: light from the upper left."""
    lx, ly, lz = -0.5, -0.6, 0.62
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / ln, ly / ln, lz / ln
    hx, hy, hz = lx, ly, lz + 1.0
    hn = math.sqrt(hx * hx + hy * hy + hz * hz)
    hx, hy, hz = hx / hn, hy / hn, hz / hn

    def f(x, y):
        dx, dy = (x - cx) / r, (y - cy) / r
        d2 = min(1.0, dx * dx + dy * dy)
        nz = math.sqrt(1.0 - d2)
        diff = max(0.0, dx * lx + dy * ly + nz * lz)
        gloss = max(0.0, dx * hx + dy * hy + nz * hz) ** 22 * 0.75
        level = 0.28 + 0.72 * diff
        return tuple(c * level * 1.15 + 255 * gloss for c in base)
    return f


def flat(c):
    return lambda x, y: c


def vgrad(c0, c1, y0, y1):
    return lambda x, y: mix(c0, c1, max(0.0, min(1.0, (y - y0) / (y1 - y0))))


def render(size_w, size_h, layers, ss=4, scale=1):
    """Layers are (sdf, colour function) drawn in order, each with a dark outline of `outline`.

    The shapes are in design pixels; the picture has scale times as many pixels each way, every
    one sampled ss x ss times. Returns rows of (r, g, b, coverage 0..1)."""
    out = []
    for y in samples(size_h, scale):
        row = []
        for x in samples(size_w, scale):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sj in range(ss):
                for si in range(ss):
                    fx = x + (si + 0.5) / (ss * scale)
                    fy = y + (sj + 0.5) / (ss * scale)
                    col = None
                    for sdf, colour, outline in layers:
                        d = sdf(fx, fy)
                        if d <= 0:
                            col = colour(fx, fy)
                            if outline is not None and d > -0.9:
                                col = outline
                    if col is not None:
                        hits += 1
                        for k in range(3):
                            acc[k] += col[k]
            if hits:
                row.append((acc[0] / hits, acc[1] / hits, acc[2] / hits, hits / (ss * ss)))
            else:
                row.append((0, 0, 0, 0.0))
        out.append(row)
    return out


# ---------------------------------------------------------------- button glyphs

G = 22  # one glyph is 22 x 22; a strip holds normal, disabled and pressed side by side
DARK = (40, 40, 48)


def glyph_select():
    # Choose a game: a little board of four balls.
    layers = []
    for (cx, cy), c in zip(((7, 7), (15, 7), (7, 15), (15, 15)),
                           ((46, 184, 52), (222, 36, 32), (38, 86, 226), (240, 206, 26))):
        layers.append((sd_circle(cx, cy, 4.6), ball_colour(c, cx, cy, 4.6), DARK))
    return layers


def glyph_new():
    # A fresh game: a sparkling star.
    pts = []
    for k in range(10):
        a = -math.pi / 2 + k * math.pi / 5
        r = 9.5 if k % 2 == 0 else 4.2
        pts.append((11 + r * math.cos(a), 11.5 + r * math.sin(a)))
    return [(sd_polygon(pts), vgrad((255, 236, 120), (232, 150, 20), 2, 20), DARK)]


def glyph_undo():
    # Take back: an arrow that turns round and points back to the left.
    ring = sd_ring(11.5, 12.5, 5.5, 3.6)
    bend = lambda x, y: max(ring(x, y), 11.5 - x)
    shaft = sd_union(bend, sd_segment(8, 7, 11.5, 7, 1.8), sd_segment(6.5, 18, 11.5, 18, 1.8))
    head = sd_polygon([(1.5, 7), (8.5, 1.2), (8.5, 12.8)])
    return [(sd_union(shaft, head), vgrad((110, 190, 255), (30, 90, 200), 2, 20), DARK)]


def glyph_redo():
    # Play again what was taken back: the undo arrow turned the other way.
    return [(lambda x, y, f=f: f(G - x, y), fill, line) for f, fill, line in glyph_undo()]


def glyph_score():
    # The score list: a winners' podium.
    return [
        (sd_box(1.5, 11, 8, 20), flat((200, 200, 210)), DARK),
        (sd_box(14, 13, 20.5, 20), flat((205, 127, 50)), DARK),
        (sd_box(7.5, 6, 14.5, 20), vgrad((255, 224, 90), (220, 160, 20), 6, 20), DARK),
        (sd_segment(11, 9.5, 11, 15, 0.8), flat((120, 80, 10)), None),
    ]


def glyph_config():
    # Settings: a gear wheel.
    def gear(x, y):
        dx, dy = x - 11, y - 11
        a = math.atan2(dy, dx)
        r = math.hypot(dx, dy)
        tooth = 1.0 if math.cos(8 * a) > 0.1 else 0.0
        outer = 7.0 + 2.6 * tooth
        return max(r - outer, 3.0 - r)
    return [(gear, vgrad((200, 205, 215), (110, 115, 130), 2, 20), DARK)]


def glyph_letter_disc(base, strokes):
    disc = sd_circle(11, 11, 9.8)
    return [(disc, ball_colour(base, 11, 11, 9.8), DARK)] + [
        (s, flat((255, 255, 255)), None) for s in strokes]


def glyph_help():
    # Help: a question mark on a blue disc.
    ring = sd_ring(11, 8.3, 3.3, 2.6)
    hook = lambda x, y: max(ring(x, y), -min(11 - x, y - 8.3))
    return glyph_letter_disc((48, 100, 220), [
        hook,
        sd_segment(11, 11.6, 11, 13.2, 1.3),
        sd_circle(11, 16.4, 1.5),
    ])


def glyph_about():
    # About: an "i" on a teal disc.
    return glyph_letter_disc((30, 150, 140), [
        sd_circle(11, 6.3, 1.7),
        sd_segment(11, 9.8, 11, 16.2, 1.4),
        sd_segment(9, 16.2, 13, 16.2, 0.9),
    ])


def glyph_quit():
    # Quit: a power switch on a red disc.
    ring = sd_ring(11, 11.5, 5.2, 2.2)
    gap = lambda x, y: min(2.8 - abs(x - 11), 10 - y)  # positive where the ring opens
    return glyph_letter_disc((214, 40, 36), [
        lambda x, y: max(ring(x, y), gap(x, y)),
        sd_segment(11, 4.5, 11, 11, 1.15),
    ])


def glyph_hint():
    # A hint: a lit bulb on a grey screw base.
    bulb = sd_union(sd_circle(11, 8.2, 6.4), sd_box(8.2, 10, 13.8, 14.6))
    return [
        (bulb, ball_colour((250, 214, 40), 11, 8.2, 6.4), DARK),
        (sd_box(8, 14.6, 14, 19.2), vgrad((200, 200, 210), (120, 120, 135), 14.6, 19.2), DARK),
        (sd_segment(9.4, 20.6, 12.6, 20.6, 0.9), flat(DARK), None),
        (sd_segment(8.6, 16.9, 13.4, 16.9, 0.45), flat(DARK), None),
    ]


GLYPHS = [
    ("ICOSELECT", glyph_select),
    ("ICONEW", glyph_new),
    ("ICOUNDO", glyph_undo),
    ("ICOREDO", glyph_redo),
    ("ICOSCORE", glyph_score),
    ("ICOCFG", glyph_config),
    ("ICOHELP", glyph_help),
    ("ICOABOUT", glyph_about),
    ("ICOQUIT", glyph_quit),
    ("ICOHINT", glyph_hint),
]


def hard(px):
    """A glyph pixel against magenta: ink at half coverage or more, else transparent."""
    r, g, b, a = px
    if a < 0.5:
        return None
    c = (clamp8(r), clamp8(g), clamp8(b))
    return (254, 0, 255) if c == MAGENTA else c


def glyph_strip(layers, scale=1):
    """The strip of one glyph; scale 2 draws it with twice the pixels each way, its one-pixel
    offsets two pixels."""
    g, o = G * scale, scale
    img = render(G, G, layers, scale=scale)
    ink = [[hard(img[y][x]) for x in range(g)] for y in range(g)]
    strip = [[MAGENTA] * (3 * g) for _ in range(g)]
    for y in range(g):
        for x in range(g):
            c = ink[y][x]
            if c is not None:
                strip[y][x] = c
                # Pressed: the picture sinks one pixel down and to the right, a shade darker.
                if x + o < g and y + o < g:
                    strip[y + o][2 * g + x + o] = tuple(clamp8(v * 0.85) for v in c)
    # Disabled: engraved grey, a white highlight under a grey body, as disabled buttons look.
    for y in range(g):
        for x in range(g):
            if ink[y][x] is not None and x + o < g and y + o < g:
                strip[y + o][g + x + o] = (255, 255, 255)
    for y in range(g):
        for x in range(g):
            c = ink[y][x]
            if c is not None:
                # Flattened contrast keeps the symbol readable but plainly out of use.
                lum = 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]
                grey = clamp8(146 + (lum - 128) * 0.45)
                strip[y][g + x] = (grey, grey, grey)
    # The loader takes the bottom-left pixel as the transparent colour.
    assert strip[g - 1][0] == MAGENTA
    return strip


def triangle(points, scale=1):
    layers = [(sd_polygon(points), flat((0, 0, 0)), None)]
    n = 12 * scale
    img = render(12, 12, layers, scale=scale)
    return [[(0, 0, 0) if img[y][x][3] >= 0.5 else MAGENTA for x in range(n)] for y in range(n)]


# ---------------------------------------------------------------- icons

def icon_main(size, scale=1):
    s = size / 32.0
    r = 15.2 * s
    layers = [(sd_circle(size / 2, size / 2, r), ball_colour((46, 184, 52), size / 2, size / 2, r),
               None)]
    img = render(size, size, layers, ss=4 if size <= 48 else 2, scale=scale)
    return [[(clamp8(p[0]), clamp8(p[1]), clamp8(p[2]), clamp8(p[3] * 255)) for p in row]
            for row in img]


def icon_word(size, scale=1):
    # A plain document: a white page with a folded corner and grey lines of text.
    s = size / 32.0
    x0, y0, x1, y1 = 5 * s, 1.5 * s, 27 * s, 30.5 * s
    fold = 7 * s
    page = sd_polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    corner = sd_polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)])
    edge = max(0.6, 0.9 * s)
    layers = [
        (page, flat((120, 124, 132)), None),
        (lambda x, y: page(x, y) + edge, flat((252, 252, 250)), None),
        (corner, flat((200, 204, 212)), None),
    ]
    lines = 7 if size >= 32 else 4
    top, bottom = y0 + fold + 2 * s, y1 - 3.5 * s
    for k in range(lines):
        yy = top + (bottom - top) * k / (lines - 1)
        right = x1 - 3.5 * s - (6 * s if k in (2, lines - 1) else 0)
        col = (50, 90, 170) if k == 0 else (140, 144, 152)
        layers.append((sd_segment(x0 + 3.5 * s, yy, right, yy, max(0.5, 0.75 * s)), flat(col),
                       None))
    img = render(size, size, layers, scale=scale)
    return [[(clamp8(p[0]), clamp8(p[1]), clamp8(p[2]), clamp8(p[3] * 255)) for p in row]
            for row in img]


# ---------------------------------------------------------------- the about box logo

def logo(scale=1):
    """The logo's pixels, drawn with scale times as many pixels each way as its 265 x 145."""
    w, h = 265, 145
    n = PeriodicNoise(99, 4, 2, 4)
    pix = []
    for y in samples(h, scale):
        row = []
        for x in samples(w, scale):
            t = y / h
            base = mix((24, 36, 86), (8, 14, 40), t)
            glow = max(0.0, 1.0 - math.hypot((x - 132) / 150, (y - 50) / 80))
            base = mix(base, (60, 90, 170), glow * 0.6)
            lit = 0.92 + 0.16 * n.fbm(x / w, y / h)
            row.append([c * lit for c in base])
        pix.append(row)
    # A row of the five tile balls along the bottom.
    colours = [(46, 184, 52), (222, 36, 32), (38, 86, 226), (240, 206, 26), (128, 12, 22)]
    r = 13.0
    for i, c in enumerate(colours):
        cx, cy = 52 + i * 40, 112
        shade = ball_colour(c, cx, cy, r)
        for y in range(int((cy - r - 2) * scale), int((cy + r + 3) * scale)):
            for x in range(int((cx - r - 2) * scale), int((cx + r + 3) * scale)):
                cover = 0
                acc = [0.0, 0.0, 0.0]
                for sj in range(4):
                    for si in range(4):
                        fx = x / scale + (si + 0.5) / (4 * scale)
                        fy = y / scale + (sj + 0.5) / (4 * scale)
                        if math.hypot(fx - cx, fy - cy) <= r:
                            cover += 1
                            col = shade(fx, fy)
                            for k in range(3):
                                acc[k] += col[k]
                if cover:
                    a = cover / 16
                    col = [v / cover for v in acc]
                    pix[y][x] = [pix[y][x][k] * (1 - a) + col[k] * a for k in range(3)]
    return w * scale, h * scale, [[tuple(clamp8(v) for v in p) for p in row] for row in pix]


def letter_logo(path_ppm, path_out, scale=1):
    """Sets the title over the drawn picture with ImageMagick, when it can; else keeps it plain.
    Sizes and offsets are the logo's design pixels times scale."""
    convert = shutil.which("convert")
    if not convert:
        shutil.copy(path_ppm, path_out)
        return
    font = "DejaVu-Sans-Bold"

    def at(x, y):
        return "+%d+%d" % (x * scale, y * scale)

    subprocess.run([
        convert, path_ppm,
        "-font", font, "-gravity", "north",
        "-pointsize", str(38 * scale), "-fill", "#0b1030", "-annotate", at(2, 18), "Plinkora!",
        "-fill", "#ffd84a", "-annotate", at(0, 16), "Plinkora!",
        "-pointsize", str(15 * scale), "-fill", "#cfe0ff", "-annotate", at(0, 64), "divo razududuro",
        path_out], check=True)


# ---------------------------------------------------------------- main

def main():
    data_dir = os.path.join(HERE, "data")
    bmp_dir = os.path.join(HERE, "bitmaps")
    icon_dir = os.path.join(HERE, "icons")
    for d in (data_dir, bmp_dir, icon_dir):
        os.makedirs(d, exist_ok=True)

    # Every picture twice: as designed, and as NAME@2x with twice the pixels each way.
    for scale, suffix in SCALES:
        for name, w, h, fn in TILES:
            path = os.path.join(data_dir, name + suffix + ".jpg")
            write_jpeg(path, w * scale, h * scale, fn(w, h, scale))
            print(path)

        for name, fn in GLYPHS:
            path = os.path.join(bmp_dir, name + suffix + ".bmp")
            with open(path, "wb") as f:
                f.write(bmp24(3 * G * scale, G * scale, glyph_strip(fn(), scale)))
            print(path)

        for name, pts in (("SWITCHLEFT", [(2.5, 6), (9.5, 1.5), (9.5, 10.5)]),
                          ("SWITCHDOWN", [(1.5, 2.5), (10.5, 2.5), (6, 9.5)])):
            path = os.path.join(bmp_dir, name + suffix + ".bmp")
            with open(path, "wb") as f:
                f.write(bmp24(12 * scale, 12 * scale, triangle(pts, scale)))
            print(path)

        # The largest icon has no finer twin: 256 pixels already serve the large sizes.
        for name, fn, sizes in (("Mainicon", icon_main, (16, 32, 48, 256)),
                                ("WordIcon", icon_word, (16, 32))):
            for size in sizes:
                if scale != 1 and size == 256:
                    continue
                path = os.path.join(icon_dir, "%s-%d%s.png" % (name, size, suffix))
                with open(path, "wb") as f:
                    f.write(png_rgba(size * scale, size * scale, fn(size, scale)))
                print(path)

        w, h, pix = logo(scale)
        with tempfile.TemporaryDirectory() as tmp:
            plain = os.path.join(tmp, "logo.ppm")
            lettered = os.path.join(tmp, "logo2.ppm")
            write_ppm(plain, w, h, pix)
            letter_logo(plain, lettered, scale)
            path = os.path.join(data_dir, "PROGLOGO" + suffix + ".jpg")
            data = cjpeg(lettered, 90)
            with open(path, "wb") as f:
                f.write(data)
            print(path)


if __name__ == "__main__":
    main()
