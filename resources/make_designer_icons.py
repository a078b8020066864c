#!/usr/bin/env python3
"""Draws the game type designer's icon.

  icons/Designer-<n>.png   n = 16, 32, 48, 256 (the sizes of the game's own icon), and
                           Designer-<n>@2x.png for all but 256

Four tiles of a board, each a ball in its own colour like the game's icon, with a pencil across
them: the game's look, being drawn. The desktop shows it for the designer and for game type files.

Every pixel is computed with the Python standard library, with the shapes and the renderer of
make_skins.py. The generated files are kept in the tree, so building never needs Python.

Run from anywhere:  python3 resources/make_designer_icons.py
"""

import os

from make_skins import HERE, SCALES, ball_colour, flat, render, sd_circle, sd_polygon, sd_segment
from picturefiles import clamp8, png_rgba

SIZES = (16, 32, 48, 256)
COLOURS = ((222, 52, 46), (46, 184, 52), (48, 104, 222), (236, 188, 40))
OUTLINE = (40, 40, 48)


def icon_designer(size, scale=1):
    s = size / 32.0
    layers = []
    # Four balls, two by two, a little apart.
    r = 7.0 * s
    for k, (cx, cy) in enumerate(((8.5, 8.5), (23.5, 8.5), (8.5, 23.5), (23.5, 23.5))):
        x, y = cx * s, cy * s
        layers.append((sd_circle(x, y, r), ball_colour(COLOURS[k], x, y, r), None))
    # The pencil from the upper right to the lower left: wood, a yellow body and a dark tip.
    width = max(1.2, 2.6 * s)
    ax, ay, bx, by = 28.5 * s, 3.5 * s, 9.0 * s, 23.0 * s
    layers.append((sd_segment(ax, ay, bx, by, width + max(0.6, 0.8 * s)), flat(OUTLINE), None))
    layers.append((sd_segment(ax, ay, bx, by, width), flat((250, 206, 60)), None))
    # The sharpened end: a triangle towards the lower left.
    nx, ny = (ax - bx), (ay - by)
    length = (nx * nx + ny * ny) ** 0.5
    nx, ny = nx / length, ny / length
    px, py = -ny, nx
    tip = (bx - nx * 5.5 * s, by - ny * 5.5 * s)
    wood = sd_polygon([(bx + px * width, by + py * width), (bx - px * width, by - py * width), tip])
    layers.append((wood, flat((232, 196, 150)), None))
    lead = sd_polygon([(tip[0] + nx * 2.2 * s + px * 1.0 * s, tip[1] + ny * 2.2 * s + py * 1.0 * s),
                       (tip[0] + nx * 2.2 * s - px * 1.0 * s, tip[1] + ny * 2.2 * s - py * 1.0 * s), tip])
    layers.append((lead, flat(OUTLINE), None))
    img = render(size, size, layers, ss=4 if size <= 48 else 2, scale=scale)
    return [[(clamp8(p[0]), clamp8(p[1]), clamp8(p[2]), clamp8(p[3] * 255)) for p in row] for row in img]


def main():
    icon_dir = os.path.join(HERE, "icons")
    os.makedirs(icon_dir, exist_ok=True)
    for scale, suffix in SCALES:
        for size in SIZES:
            # As the game's icon: 256 pixels already serve the large sizes.
            if scale != 1 and size == 256:
                continue
            path = os.path.join(icon_dir, "Designer-%d%s.png" % (size, suffix))
            with open(path, "wb") as f:
                f.write(png_rgba(size * scale, size * scale, icon_designer(size, scale)))
            print(path)


if __name__ == "__main__":
    main()
