#!/usr/bin/env python3
"""Draws the five tile pictures of the built-in game, BALL1 to BALL5, as 24-bit BMP files.

Each is a 25 x 25 shaded ball on a magenta (255, 0, 255) surround; BALL1@2x to BALL5@2x are the
same balls drawn with 50 x 50 pixels, for screens and zoom levels with two or more device pixels
to a design pixel. Magenta is the transparent
colour of the tile lists, so the rim is hard: a pixel is either exactly magenta or ball, never a
blend of the two (a blend would show as a pink fringe on every background).

Uses only the Python standard library and always writes the same bytes.
Run from anywhere:  python3 resources/make_balls.py
"""

import math
import os

from picturefiles import MAGENTA, bmp24, normalised

SIZE = 25

# Base colours in colour-number order: green, red, blue, yellow, purple. Chosen (by a search
# over hues, saturations and brightnesses within each colour's family) so that the shaded balls'
# average colours lie far apart for every player: at least 35 CIELAB units from each other with
# normal vision and under simulated protanopia, deuteranopia and tritanopia. The lightness
# differs as much as the hue: a light mint green against a middle red, a deep blue and a dark
# purple, so that red and green never look alike. tst_resources checks it.
BALLS = [
    ("BALL1", (70, 252, 186)),
    ("BALL2", (195, 33, 27)),
    ("BALL3", (1, 22, 195)),
    ("BALL4", (241, 220, 1)),
    ("BALL5", (89, 16, 92)),
]

RADIUS = 11.8  # leaves a one-pixel margin, so neighbouring tiles do not run together
LIGHT = (-0.5, -0.6, 0.62)  # from the upper left, in front of the tile
AMBIENT = 0.28
SPECULAR = 0.75
SHININESS = 22.0
RIM_DARKEN = 0.35  # the last ring is drawn darker, standing in for an outline


def shade(base, px, py):
    """Colour of the ball at the design position (px, py), or None outside the ball."""
    cx = cy = SIZE / 2.0
    dx = (px - cx) / RADIUS
    dy = (py - cy) / RADIUS
    d2 = dx * dx + dy * dy
    if d2 > 1.0:
        return None
    normal = (dx, dy, math.sqrt(1.0 - d2))
    light = normalised(LIGHT)
    diffuse = max(0.0, sum(n * l for n, l in zip(normal, light)))
    # Blinn-Phong highlight with the viewer straight in front.
    half = normalised((light[0], light[1], light[2] + 1.0))
    shine = max(0.0, sum(n * h for n, h in zip(normal, half))) ** SHININESS * SPECULAR
    level = AMBIENT + (1.0 - AMBIENT) * diffuse
    edge = math.sqrt(d2)
    if edge > 0.9:
        level *= 1.0 - RIM_DARKEN * (edge - 0.9) / 0.1
    pixel = []
    for c in base:
        v = c * level * 1.15 + 255.0 * shine
        pixel.append(max(0, min(255, int(round(v)))))
    pixel = tuple(pixel)
    if pixel == MAGENTA:
        # Would read as transparent; no base colour above gets here, but keep the promise.
        pixel = (254, 0, 255)
    return pixel


def main():
    out_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bitmaps")
    os.makedirs(out_dir, exist_ok=True)
    for scale, suffix in ((1, ""), (2, "@2x")):
        n = SIZE * scale
        for name, base in BALLS:
            # Each pixel shows the ball at its centre, in design pixels.
            pixels = [[shade(base, (x + 0.5) / scale, (y + 0.5) / scale) or MAGENTA for x in range(n)]
                      for y in range(n)]
            path = os.path.join(out_dir, name + suffix + ".bmp")
            with open(path, "wb") as f:
                f.write(bmp24(n, n, pixels))
            print(path)


if __name__ == "__main__":
    main()
