#!/usr/bin/env python3
"""Writes three more game types in their folder form (games/NAME/: game.txt, PNG pictures, WAV
sounds); the build packs each into NAME.plk with plinkora-designer --pack.

Flinkfix   a quick game: 8 x 6 glossy bubbles in three colours over a sky picture (stored as JPEG).
Weitfeld   a long game: 30 x 20 small rounded blocks in six colours and every action tile.
Klarform   for players who tell colours apart badly or not at all: six colours from a palette
           that stays distinct under the common colour-vision deficiencies, and each colour with
           a shape of its own (circle, square, triangle, diamond, star, cross), so shape alone
           tells the tiles apart.

Python standard library only; no randomness, so running this again writes the same bytes. Tile
pictures use magenta (255, 0, 255) as the transparent colour, with hard rims (no blends into it).
The sounds and the action tiles' signs are ZovozUvid's (make_games.py).

Run from anywhere:  python3 resources/make_moregames.py
"""

import math
import os

import make_games as zovoz
from picturefiles import MAGENTA, clamp8, mix, png_rgb

HERE = os.path.dirname(os.path.abspath(__file__))
SUB = 4  # samples per pixel along each axis


def not_magenta(p):
    return (254, 0, 255) if p == MAGENTA else p


def render(size, shape, colour_at, outline=(30, 30, 40), rim=1.3):
    """A supersampled picture. shape(x, y) -> True inside; colour_at(x, y) the fill there. A
    sample inside the shape but within rim pixels of its edge (probed in four directions) is
    outline. A pixel belongs to the picture when half its samples are inside."""
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    x = px + (sx + 0.5) / SUB
                    y = py + (sy + 0.5) / SUB
                    if not shape(x, y):
                        continue
                    edge = not all(shape(x + dx, y + dy) for dx, dy in
                                   ((rim, 0), (-rim, 0), (0, rim), (0, -rim)))
                    c = outline if edge else colour_at(x, y)
                    acc = [a + v for a, v in zip(acc, c)]
                    hits += 1
            if hits * 2 >= SUB * SUB:
                row.append(not_magenta(tuple(clamp8(a / hits) for a in acc)))
            else:
                row.append(MAGENTA)
        pixels.append(row)
    return pixels


def polygon(points):
    return lambda x, y: zovoz.inside_polygon(points, x, y)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rounded_square(lo, hi, r):
    def inside(x, y):
        qx = max(lo + r - x, 0.0, x - (hi - r))
        qy = max(lo + r - y, 0.0, y - (hi - r))
        return qx * qx + qy * qy <= r * r
    return inside


def star_points(cx, cy, outer, inner, points=5, turn=-math.pi / 2):
    return [(cx + (outer if k % 2 == 0 else inner) * math.cos(turn + math.pi * k / points),
             cy + (outer if k % 2 == 0 else inner) * math.sin(turn + math.pi * k / points))
            for k in range(points * 2)]


def shaded(base, size, light=0.38, dark=0.3):
    """Lighter towards the upper left, darker towards the lower right."""
    def colour_at(x, y):
        t = (x + y) / (2.0 * size)  # 0 upper left .. 1 lower right
        if t < 0.5:
            return mix(base, (255, 255, 255), light * (0.5 - t) * 2)
        return mix(base, (0, 0, 0), dark * (t - 0.5) * 2)
    return colour_at


def glossy(base, size):
    """A bubble: shaded, with a soft white highlight in its upper left."""
    shade = shaded(base, size, 0.25, 0.35)
    hx, hy, hr = size * 0.36, size * 0.32, size * 0.17

    def colour_at(x, y):
        c = shade(x, y)
        d = math.hypot(x - hx, y - hy) / hr
        if d < 1.0:
            c = mix(c, (255, 255, 255), 0.85 * (1.0 - d * d))
        return c
    return colour_at


def action_tile(size, sign):
    """ZovozUvid's action signs (drawn for 24-pixel tiles) on a silver plate of any size."""
    scale = zovoz.TILE / float(size)
    plate = shaded(zovoz.PLATE, size, 0.3, 0.25)

    def colour_at(x, y):
        c = sign(x * scale, y * scale)
        return c if c is not None else plate(x, y)
    return render(size, rounded_square(0.8, size - 0.8, size * 0.18), colour_at, outline=(70, 74, 90))


SOUND_KEYS = ["new game", "game won", "game over", "move", "no move", "undo", "restart"]


def sounds(slots, lines, files):
    for slot in slots:
        name = "sound-%s.wav" % zovoz.SOUND_FILES[slot]
        files[name] = zovoz.wav(zovoz.SOUNDS[slot]())
        lines.append("sound %s = %s" % (SOUND_KEYS[slot], name))


def tiles(size, pictures, lines, files):
    for i, p in enumerate(pictures):
        name = "tile-%02d.png" % (i + 1)
        files[name] = png_rgb(size, size, p)
        lines.append("tile = " + name)


def header(name, description, colours, columns, rows, size):
    return ["# %s, made by resources/make_moregames.py; the build packs it with plinkora-designer --pack." % name,
            "name = " + name,
            "description = " + description,
            "colours = %d" % colours,
            "rows = %d" % rows,
            "columns = %d" % columns,
            "tile height = %d" % size,
            "tile width = %d" % size]


# ---------------------------------------------------------------- Flinkfix

def flinkfix():
    size, columns, rows = 36, 8, 6
    colours = [(236, 64, 92), (52, 168, 240), (250, 196, 30)]
    c = size / 2.0
    pictures = [render(size, circle(c, c, c - 1.2), glossy(col, size), outline=mix(col, (0, 0, 0), 0.6))
                for col in colours]
    lines = header("Flinkfix", "A quick round: three colours of bubbles on a small board of 8 x 6.",
                   len(colours), columns, rows, size)
    files = {}
    tiles(size, pictures, lines, files)

    # A morning sky with a few pale clouds, as large as the board; stored as JPEG to keep it small.
    w, h = columns * size, rows * size
    top, bottom = (118, 182, 236), (226, 242, 252)
    clouds = [(0.22, 0.3, 0.16), (0.7, 0.2, 0.12), (0.55, 0.72, 0.2), (0.12, 0.8, 0.1)]
    sky = []
    for y in range(h):
        row = []
        for x in range(w):
            col = mix(top, bottom, y / (h - 1.0))
            for cx, cy, r in clouds:
                d = math.hypot((x / w - cx) * 1.6, y / h - cy) / r
                if d < 1.0:
                    col = mix(col, (255, 255, 255), 0.55 * (1.0 - d) ** 0.7)
            row.append(tuple(clamp8(v) for v in col))
        sky.append(row)
    files["background.png"] = png_rgb(w, h, sky)
    lines += ["jpeg background = yes", "background = background.png",
              "background colour = #9CCBF0", "draw type = show background"]
    sounds([0, 1, 2, 3, 5], lines, files)
    lines += ["action tiles = no", "action types = none", "action tile chance = 0", "default flag = yes"]
    return "Flinkfix", lines, files


# ---------------------------------------------------------------- Weitfeld

def weitfeld():
    size, columns, rows = 18, 30, 20
    colours = [(214, 48, 49), (0, 148, 80), (30, 110, 230), (250, 190, 20), (150, 70, 200), (20, 190, 200)]
    pictures = [render(size, rounded_square(0.6, size - 0.6, 4.0), shaded(col, size),
                       outline=mix(col, (0, 0, 0), 0.65), rim=1.0)
                for col in colours]
    pictures += [action_tile(size, ink) for _, ink in zovoz.ACTION_SIGNS]
    lines = header("Weitfeld", "A long game on a wide board of 30 x 20 in six colours, with every action tile: "
                   "bombs, row and column blasters, bonus stars and splitters.", len(colours), columns, rows, size)
    files = {}
    tiles(size, pictures, lines, files)
    lines += ["background colour = #1C2230", "draw type = hide background"]
    sounds(range(7), lines, files)
    lines += ["action tiles = yes",
              "action types = bomb, row left, row right, column up, column down, bonus, split",
              "action tile chance = 12",
              "default flag = yes"]
    return "Weitfeld", lines, files


# ---------------------------------------------------------------- Klarform

def klarform():
    size, columns, rows = 30, 12, 10
    c = size / 2.0
    m = 1.2  # margin
    # Colours after Okabe and Ito, chosen to stay apart for every common colour-vision
    # deficiency; each with its own outline, so shape alone tells them apart too.
    kinds = [
        ((230, 159, 0), circle(c, c, c - m)),                                            # orange
        ((86, 180, 233), rounded_square(m + 1.5, size - m - 1.5, 2.5)),                  # sky blue
        ((0, 158, 115), polygon([(c, m), (size - m, size - m - 1.5), (m, size - m - 1.5)])),  # green
        ((240, 228, 66), polygon([(c, m), (size - m, c), (c, size - m), (m, c)])),      # yellow
        ((0, 114, 178), polygon(star_points(c, c + 1.0, c - m + 0.5, (c - m) * 0.45))),  # blue
        ((204, 121, 167), polygon([(c - 4.5, m), (c + 4.5, m), (c + 4.5, c - 4.5), (size - m, c - 4.5),
                                   (size - m, c + 4.5), (c + 4.5, c + 4.5), (c + 4.5, size - m),
                                   (c - 4.5, size - m), (c - 4.5, c + 4.5), (m, c + 4.5), (m, c - 4.5),
                                   (c - 4.5, c - 4.5)])),                                # purple cross
    ]
    pictures = [render(size, shape, shaded(col, size, 0.3, 0.2), outline=(24, 24, 28), rim=1.4)
                for col, shape in kinds]
    lines = header("Klarform", "Six shapes in six colours that stay apart for colour-blind eyes: "
                   "circle, square, triangle, diamond, star and cross.", len(kinds), columns, rows, size)
    files = {}
    tiles(size, pictures, lines, files)
    lines += ["background colour = #ECE8DE", "draw type = hide background"]
    sounds([0, 1, 2, 4, 5, 6], lines, files)
    lines += ["action tiles = no", "action types = none", "action tile chance = 0", "default flag = yes"]
    return "Klarform", lines, files


def main():
    for make in (flinkfix, weitfeld, klarform):
        name, lines, files = make()
        zovoz.write_folder(os.path.join(HERE, "games", name), lines, files)


if __name__ == "__main__":
    main()
