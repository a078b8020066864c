#!/usr/bin/env python3
"""Writes the game type shipped with the program in its folder form: games/ZovozUvid/ (game.txt,
PNG pictures, WAV sounds). The build packs it into ZovozUvid.plk with plinkora-designer --pack.

ZovozUvid is a 10 x 14 board of 24 x 24 gems in five colours, each colour cut in its own shape
(so the colours can be told apart without seeing colour), with all seven action tiles, a removal
animation per tile kind, a soft background and seven short sounds.

Everything is computed here with the Python standard library: the pictures are PNG files, the
sounds 16-bit mono 22050 Hz WAVE images written with the wave module. There is no randomness, so
running this again writes the same bytes.

Tile and animation pictures use magenta (255, 0, 255) as the transparent colour. Their rims are
hard: a pixel is either exactly magenta or picture, never a blend (a blend would show as a pink
fringe on the background).

Run from anywhere:  python3 resources/make_games.py
"""

import io
import math
import os
import struct
import wave

from picturefiles import MAGENTA, clamp8, mix, normalised, png_rgb

HERE = os.path.dirname(os.path.abspath(__file__))

GAME_NAME = "ZovozUvid"
DESCRIPTION = ("Gems in five colours and cuts on a 10 x 14 board, with bombs, row and column "
               "blasters, bonus stars and splitters.")
COLUMNS = 10
ROWS = 14
TILE = 24  # tiles are square
FRAMES = 4  # pictures per removal sequence
ACTION_TYPES = 0x7F  # all seven: bomb, row left, row right, column up, column down, bonus, split
ACTION_CHANCE = 25  # one tile in 25 is an action tile, about five on a new board

SAMPLE_RATE = 22050
PEAK = 0.5  # -6 dBFS


# ---------------------------------------------------------------- small helpers

def not_magenta(pixel):
    # Exactly magenta would read as transparent.
    return (254, 0, 255) if pixel == MAGENTA else pixel


# ---------------------------------------------------------------- shapes
# A shape answers, for a point in pixel coordinates (y down), whether it lies inside, how far
# it lies from the rim, and which way the rim nearest to it faces. The bevel shading below turns
# that into facets.

class Polygon:
    """A convex polygon; the nearest edge decides the facet, which gives crisp facet lines."""

    def __init__(self, points):
        cx = sum(p[0] for p in points) / len(points)
        cy = sum(p[1] for p in points) / len(points)
        self.edges = []
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            nx, ny = normalised((by - ay, -(bx - ax)))
            if nx * (ax - cx) + ny * (ay - cy) < 0:
                nx, ny = -nx, -ny
            self.edges.append((nx, ny, nx * ax + ny * ay))

    def probe(self, x, y):
        best = None
        for nx, ny, c in self.edges:
            s = nx * x + ny * y - c
            if best is None or s > best[0]:
                best = (s, nx, ny)
        s, nx, ny = best
        return s <= 0, -s, nx, ny


class Circle:
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def probe(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        d = math.sqrt(dx * dx + dy * dy)
        if d < 1e-9:
            return True, self.r, 0.0, -1.0
        return d <= self.r, self.r - d, dx / d, dy / d


def regular(n, cx, cy, r, turn):
    return [(cx + r * math.cos(turn + 2 * math.pi * k / n), cy + r * math.sin(turn + 2 * math.pi * k / n))
            for k in range(n)]


def chamfered_square(lo, hi, cut):
    return [(lo + cut, lo), (hi - cut, lo), (hi, lo + cut), (hi, hi - cut),
            (hi - cut, hi), (lo + cut, hi), (lo, hi - cut), (lo, lo + cut)]


C = TILE / 2.0

# Colour number order. Each colour has its own cut, so no two colours share an outline.
GEMS = [
    ("ruby", (226, 34, 74), Polygon(chamfered_square(1.0, TILE - 1.0, 3.5))),
    ("amber", (250, 150, 18), Circle(C, C, C - 1.0)),
    ("emerald", (24, 196, 98), Polygon([(C, 0.6), (TILE - 0.6, C), (C, TILE - 0.6), (0.6, C)])),
    ("sapphire", (44, 118, 255), Polygon(regular(6, C, C, C - 0.6, 0.0))),
    ("amethyst", (176, 78, 236), Polygon([(1.5, 2.0), (TILE - 1.5, 2.0), (TILE - 1.5, 13.0),
                                          (C, TILE - 0.8), (1.5, 13.0)])),
]

LIGHT = normalised((-0.5, -0.65, 0.6))  # from the upper left, in front of the tile
HALF = normalised((LIGHT[0], LIGHT[1], LIGHT[2] + 1.0))  # viewer straight in front
SUB = 4  # samples per pixel along each axis


def facet_normal(depth, nx, ny, outer, inner):
    """A two-step bevel: a steep outer ring, a gentler inner ring, then the flat table."""
    if depth < outer:
        tilt = math.radians(58)
    elif depth < inner:
        tilt = math.radians(28)
    else:
        return (0.0, 0.0, 1.0)
    s = math.sin(tilt)
    return (nx * s, ny * s, math.cos(tilt))


def lit(base, normal, x, y, gloss=0.9, shininess=30.0):
    diffuse = max(0.0, sum(a * b for a, b in zip(normal, LIGHT)))
    shine = max(0.0, sum(a * b for a, b in zip(normal, HALF))) ** shininess * gloss
    # A soft reflection running across the stone from the upper left.
    sheen = 1.0 + 0.22 * (1.0 - (x + y) / TILE)
    level = (0.3 + 0.85 * diffuse) * sheen
    return tuple(c * level + 255.0 * shine for c in base)


def render(shape, colour_at, rim=0.9):
    """Supersampled picture of a shape. colour_at(x, y, depth, nx, ny) gives the colour of one
    sample inside; a pixel is part of the picture when at least half its samples are inside."""
    pixels = []
    for py in range(TILE):
        row = []
        for px in range(TILE):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    x = px + (sx + 0.5) / SUB
                    y = py + (sy + 0.5) / SUB
                    inside, depth, nx, ny = shape.probe(x, y)
                    if not inside:
                        continue
                    c = colour_at(x, y, depth, nx, ny)
                    if depth < rim:
                        c = tuple(v * 0.45 for v in c)  # a dark outline keeps stones apart
                    acc = [a + v for a, v in zip(acc, c)]
                    hits += 1
            if hits * 2 >= SUB * SUB:
                row.append(not_magenta(tuple(clamp8(a / hits) for a in acc)))
            else:
                row.append(MAGENTA)
        pixels.append(row)
    return pixels


def gem_picture(base, shape):
    def colour_at(x, y, depth, nx, ny):
        return lit(base, facet_normal(depth, nx, ny, 2.2, 5.0), x, y)
    return render(shape, colour_at)


# ---------------------------------------------------------------- action tiles
# A light silver plate with a dark sign, so that action tiles never pass for a colour.

PLATE = (206, 210, 220)
INK = (34, 36, 48)
SPARK = (255, 164, 28)
GOLD = (255, 204, 40)


def inside_polygon(poly, x, y):
    """Even-odd rule; the signs need not be convex."""
    inside = False
    n = len(poly)
    for i in range(n):
        ax, ay = poly[i]
        bx, by = poly[(i + 1) % n]
        if (ay > y) != (by > y):
            t = (y - ay) / (by - ay)
            if x < ax + t * (bx - ax):
                inside = not inside
    return inside


def bar(ax, ay, bx, by, width):
    """A straight stroke as a polygon."""
    dx, dy = normalised((bx - ax, by - ay))
    ox, oy = -dy * width / 2, dx * width / 2
    return [(ax + ox, ay + oy), (bx + ox, by + oy), (bx - ox, by - oy), (ax - ox, ay - oy)]


def arrow_left():
    # Head and shaft of an arrow pointing left, centred on the tile.
    return [[(4.5, 12.0), (11.5, 5.0), (11.5, 9.5), (19.5, 9.5), (19.5, 14.5), (11.5, 14.5), (11.5, 19.0)]]


def turned(polys, quarter_turns):
    """The sign turned clockwise about the tile's centre by quarter turns."""
    out = []
    for poly in polys:
        pts = []
        for x, y in poly:
            for _ in range(quarter_turns % 4):
                x, y = TILE - y, x
            pts.append((x, y))
        out.append(pts)
    return out


def mirrored(polys):
    return [[(TILE - x, y) for x, y in poly] for poly in polys]


def star(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = turn + math.pi * k / points
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def sign_bomb():
    body = Circle(11.0, 13.5, 6.2)
    fuse = bar(15.0, 9.0, 18.0, 6.0, 1.8)
    spark = star(18.5, 5.5, 3.6, 1.4, points=4, turn=0.0)

    def ink(x, y):
        if inside_polygon(spark, x, y):
            return SPARK
        inside, depth, nx, ny = body.probe(x, y)
        if inside:
            # A little shine on the bomb's upper left.
            d = math.hypot(x - 9.0, y - 11.5)
            return mix((120, 124, 140), INK, min(1.0, d / 3.0))
        if inside_polygon(fuse, x, y):
            return (92, 80, 64)
        return None
    return ink


def sign_polys(polys, colour=INK):
    def ink(x, y):
        for poly in polys:
            if inside_polygon(poly, x, y):
                return colour
        return None
    return ink


def sign_bonus():
    outline = star(C, C + 0.6, 9.6, 4.2)
    body = star(C, C + 0.6, 7.8, 3.3)

    def ink(x, y):
        if inside_polygon(body, x, y):
            return mix((255, 236, 140), GOLD, min(1.0, (x + y) / TILE))
        if inside_polygon(outline, x, y):
            return (150, 96, 10)
        return None
    return ink


def sign_split():
    # A wedge splitting a column: a bar down the middle, arrows leaving to either side.
    left = [(3.5, 12.0), (9.0, 6.5), (9.0, 10.0), (10.5, 10.0), (10.5, 14.0), (9.0, 14.0), (9.0, 17.5)]
    return sign_polys([left] + mirrored([left]) + [bar(C, 4.0, C, 20.0, 2.0)])


# In the order of the action types, which is the order of their pictures in the tile list.
ACTION_SIGNS = [
    ("bomb", sign_bomb()),
    ("row left", sign_polys(arrow_left())),
    ("row right", sign_polys(turned(arrow_left(), 2))),
    ("column up", sign_polys(turned(arrow_left(), 1))),
    ("column down", sign_polys(turned(arrow_left(), 3))),
    ("bonus", sign_bonus()),
    ("split", sign_split()),
]


def action_picture(ink):
    plate = Polygon(chamfered_square(1.0, TILE - 1.0, 3.0))

    def colour_at(x, y, depth, nx, ny):
        c = ink(x, y) if depth >= 2.0 else None
        if c is not None:
            return c
        return lit(PLATE, facet_normal(depth, nx, ny, 1.2, 2.0), x, y, gloss=0.5, shininess=18.0)
    return render(plate, colour_at)


# ---------------------------------------------------------------- removal animation
# Four pictures per tile kind, made from the tile's own picture: a flash, the stone breaking
# into quarters that fly apart and shrink, and a last glitter where they went.

def mean_colour(pic):
    px = [p for row in pic for p in row if p != MAGENTA]
    return tuple(sum(p[i] for p in px) / len(px) for i in range(3))


def brightened(p, t):
    return not_magenta(tuple(clamp8(c + (255 - c) * t) for c in p))


def quarters(pic, offset, scale, light):
    out = [[MAGENTA] * TILE for _ in range(TILE)]
    h = TILE // 2
    for qy in (0, 1):
        for qx in (0, 1):
            # Each quarter shrinks about its own centre and moves away from the tile's centre.
            cx, cy = qx * h + h / 2.0, qy * h + h / 2.0
            ox = offset if qx else -offset
            oy = offset if qy else -offset
            for y in range(TILE):
                for x in range(TILE):
                    sx = cx + (x + 0.5 - cx - ox) / scale
                    sy = cy + (y + 0.5 - cy - oy) / scale
                    ix, iy = int(math.floor(sx)), int(math.floor(sy))
                    if not (qx * h <= ix < qx * h + h and qy * h <= iy < qy * h + h):
                        continue
                    p = pic[iy][ix]
                    if p != MAGENTA:
                        out[y][x] = brightened(p, light)
    return out


def glitter(colour):
    out = [[MAGENTA] * TILE for _ in range(TILE)]
    tint = brightened(tuple(clamp8(c) for c in colour), 0.45)
    for cx, cy in ((4, 5), (19, 4), (5, 19), (18, 18), (12, 11)):
        for d in range(-2, 3):
            for x, y in ((cx + d, cy), (cx, cy + d)):
                if 0 <= x < TILE and 0 <= y < TILE:
                    out[y][x] = (255, 255, 240) if d == 0 else tint
    return out


def removal_frames(pic):
    flash = [[brightened(p, 0.45) if p != MAGENTA else MAGENTA for p in row] for row in pic]
    return [flash, quarters(pic, 2.0, 0.85, 0.3), quarters(pic, 5.0, 0.55, 0.5), glitter(mean_colour(pic))]


# ---------------------------------------------------------------- background
# Dusky slate, lighter at the top, with a faint diamond lattice centred on the cells. Stored as an
# 8-bit picture: 64 shades of the gradient times 4 tones of the lattice, dithered between shades.

BG_W, BG_H = COLUMNS * TILE, ROWS * TILE
BG_TOP = (70, 72, 94)
BG_BOTTOM = (30, 32, 46)
LEVELS = 64
BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def lattice_tone(x, y):
    # Distance to the diamond around the cell centre, in the taxicab sense.
    u = (x % TILE) + 0.5 - C
    v = (y % TILE) + 0.5 - C
    d = abs(u) + abs(v)
    if abs(d - C) < 0.75:
        return 1  # the diamond's line, where four cells' diamonds meet
    if d < 1.5:
        return 2  # a small dot in each cell's centre
    return 0


def background():
    tone_gain = [1.0, 1.16, 1.1, 1.0]
    palette = []
    for tone in range(4):
        for level in range(LEVELS):
            base = mix(BG_TOP, BG_BOTTOM, level / (LEVELS - 1))
            palette.append(tuple(clamp8(c * tone_gain[tone]) for c in base))
    rows = []
    for y in range(BG_H):
        row = []
        for x in range(BG_W):
            # Down the board, a little lighter towards the middle.
            t = y / (BG_H - 1)
            dx = (x + 0.5) / BG_W - 0.5
            t = min(1.0, max(0.0, t + 0.5 * dx * dx))
            v = t * (LEVELS - 1) + (BAYER4[y % 4][x % 4] + 0.5) / 16.0 - 0.5
            level = min(LEVELS - 1, max(0, int(math.floor(v + 0.5))))
            row.append(palette[lattice_tone(x, y) * LEVELS + level])
        rows.append(row)
    return png_rgb(BG_W, BG_H, rows)


BG_COLOUR = tuple(clamp8(c) for c in mix(BG_TOP, BG_BOTTOM, 0.5))


# ---------------------------------------------------------------- sounds

def silence(seconds):
    return [0.0] * int(round(seconds * SAMPLE_RATE))


def add_at(buf, start, samples):
    first = int(round(start * SAMPLE_RATE))
    need = first + len(samples)
    if len(buf) < need:
        buf.extend([0.0] * (need - len(buf)))
    for i, s in enumerate(samples):
        buf[first + i] += s


def note(freq, seconds, harmonics=(1.0,), decay=6.0, attack=0.006, glide_to=None, vibrato=0.0):
    """One note: a sum of harmonics with a short attack and an exponential decay; glide_to slides
    the pitch there over the note, vibrato wobbles it by that fraction."""
    n = int(round(seconds * SAMPLE_RATE))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / SAMPLE_RATE
        f = freq
        if glide_to is not None:
            f = freq * (glide_to / freq) ** (t / seconds)
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 5.5 * t)
        phase += 2 * math.pi * f / SAMPLE_RATE
        v = sum(a * math.sin(k * phase) for k, a in enumerate(harmonics, start=1))
        env = min(1.0, t / attack) * math.exp(-decay * t)
        out.append(v * env)
    return out


def finished(samples, fade_in=0.004, fade_out=0.03):
    """Short fades at both ends so nothing clicks, then scaled to the common peak."""
    n = len(samples)
    a = max(1, int(fade_in * SAMPLE_RATE))
    b = max(1, int(fade_out * SAMPLE_RATE))
    out = list(samples)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    peak = max(abs(s) for s in out)
    return [s * PEAK / peak for s in out]


def wav(samples):
    data = struct.pack("<%dh" % len(samples), *(max(-32768, min(32767, int(round(s * 32767)))) for s in samples))
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SAMPLE_RATE)
        w.writeframes(data)
    return buf.getvalue()


BELL = (1.0, 0.35, 0.12, 0.05)
BRASS = (1.0, 0.6, 0.4, 0.25, 0.12, 0.06)
REED = (1.0, 0.0, 0.33, 0.0, 0.2, 0.0, 0.14, 0.0, 0.11)  # odd harmonics: hollow, buzzy

C4, E4, G4, C5, D5, E5, G5, C6 = 261.63, 329.63, 392.0, 523.25, 587.33, 659.26, 783.99, 1046.5


def sound_new_game():
    buf = []
    for k, f in enumerate((C5, E5, G5, C6)):
        add_at(buf, 0.085 * k, note(f, 0.34, BELL, decay=9.0))
    return finished(buf)


def sound_game_won():
    buf = []
    for start, f, length in ((0.0, G4, 0.13), (0.12, C5, 0.13), (0.24, E5, 0.13), (0.36, G5, 0.1)):
        add_at(buf, start, note(f, length, BRASS, decay=7.0, attack=0.01))
    for f in (C5, E5, G5, C6):
        add_at(buf, 0.46, note(f, 0.48, BRASS, decay=4.5, attack=0.012, vibrato=0.004))
    return finished(buf, fade_out=0.06)


def sound_game_over():
    buf = []
    for k, f in enumerate((G4, 369.99, 349.23)):
        add_at(buf, 0.2 * k, note(f, 0.19, REED, decay=5.0, attack=0.012))
    add_at(buf, 0.6, note(329.63, 0.38, REED, decay=4.0, attack=0.012, glide_to=311.13, vibrato=0.012))
    return finished(buf, fade_out=0.08)


def sound_move_started():
    return finished(note(880.0, 0.06, (1.0, 0.2), decay=60.0, attack=0.002, glide_to=330.0), fade_out=0.01)


def sound_no_move():
    buf = []
    for start in (0.0, 0.13):
        add_at(buf, start, note(110.0, 0.1, REED, decay=8.0, attack=0.008))
    return finished(buf, fade_out=0.02)


def sound_undo():
    return finished(note(1046.5, 0.13, (1.0, 0.25), decay=14.0, attack=0.003, glide_to=523.25), fade_out=0.02)


def sound_restart():
    buf = note(196.0, 0.42, (1.0, 0.45, 0.2, 0.1), decay=3.0, attack=0.03, glide_to=1174.7)
    return finished(buf, fade_out=0.06)


# Slots 0 to 6 (file tags 14 to 20): new game, won, over, move started, no move, undo, restart.
SOUNDS = [sound_new_game, sound_game_won, sound_game_over, sound_move_started, sound_no_move,
          sound_undo, sound_restart]


# ---------------------------------------------------------------- the folder

SOUND_KEYS = ["new game", "game won", "game over", "move", "no move", "undo", "restart"]
SOUND_FILES = ["newgame", "gamewon", "gameover", "move", "nomove", "undo", "restart"]


def write_folder(folder, lines, files):
    """The manifest and the files it names; files no longer named are removed."""
    os.makedirs(folder, exist_ok=True)
    files = dict(files)
    files["game.txt"] = ("\n".join(lines) + "\n").encode("utf-8")
    for name in os.listdir(folder):
        if name not in files:
            os.remove(os.path.join(folder, name))
    for name, data in sorted(files.items()):
        with open(os.path.join(folder, name), "wb") as fh:
            fh.write(data)
    print("%s: %d files" % (folder, len(files)))


def build():
    tiles = [gem_picture(colour, shape) for _, colour, shape in GEMS]
    tiles += [action_picture(ink) for _, ink in ACTION_SIGNS]
    assert len(ACTION_SIGNS) == bin(ACTION_TYPES).count("1")
    # With one sequence per tile kind, an action tile's sequence follows the colours' like its picture.
    frames = [f for pic in tiles for f in removal_frames(pic)]

    files = {}
    lines = ["# ZovozUvid, made by resources/make_games.py; the build packs it with plinkora-designer --pack.",
             "name = " + GAME_NAME,
             "description = " + DESCRIPTION,
             "colours = %d" % len(GEMS),
             "rows = %d" % ROWS,
             "columns = %d" % COLUMNS,
             "tile height = %d" % TILE,
             "tile width = %d" % TILE,
             "frames per animation = %d" % FRAMES]
    for i, p in enumerate(tiles):
        name = "tile-%02d.png" % (i + 1)
        files[name] = png_rgb(TILE, TILE, p)
        lines.append("tile = " + name)
    files["background.png"] = background()
    # The background is stored as a bitmap; the stones are drawn over it, and it shows between them.
    lines += ["jpeg background = no", "background = background.png",
              "background colour = #%02X%02X%02X" % BG_COLOUR, "draw type = show background"]
    for slot, make in enumerate(SOUNDS):
        name = "sound-%s.wav" % SOUND_FILES[slot]
        files[name] = wav(make())
        lines.append("sound %s = %s" % (SOUND_KEYS[slot], name))
    # Removal and undo both animated, one sequence per tile kind.
    lines += ["animate removal = yes", "animate undo = yes", "animation per colour = yes",
              "animation frames = %d" % FRAMES]
    for i, p in enumerate(frames):
        name = "anim-%02d.png" % (i + 1)
        files[name] = png_rgb(TILE, TILE, p)
        lines.append("animation = " + name)
    lines += ["action tiles = yes",
              "action types = bomb, row left, row right, column up, column down, bonus, split",
              "action tile chance = %d" % ACTION_CHANCE,
              "default flag = yes"]
    return lines, files


def main():
    lines, files = build()
    write_folder(os.path.join(HERE, "games", GAME_NAME), lines, files)


if __name__ == "__main__":
    main()
