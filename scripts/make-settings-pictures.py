#!/usr/bin/env python3
"""Makes the pictures of the configuration and advanced settings dialogs
under resources/settings/: the channel icons 109 to 111 (32 x 32), the
channel bitmaps 131 to 136, the frames' 32 x 32 icons and the up, down and
disabled 16 x 16 faces of their picture buttons. Python 3 standard library
only; the output is the same on every run, so the files are kept in the
repository and can be remade at will.

    python3 scripts/make-settings-pictures.py
"""

import math
import os

from picturekit import (arc, disc, ellipse, framed_rect, mirrored, pixel_of, polygon, rect, ring, segment,
                        write_png)

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(TOP, "resources", "settings")

# ---------------------------------------------------------------- colours

BLACK = (0.12, 0.12, 0.12)
WHITE = (1.0, 1.0, 1.0)
GREY = (0.62, 0.62, 0.62)
LIGHT = (0.85, 0.85, 0.85)
DARK = (0.30, 0.30, 0.30)
WOOD = (0.55, 0.33, 0.16)
WOOD_DARK = (0.35, 0.20, 0.09)
CONE = (0.18, 0.18, 0.20)
CONE_RIM = (0.50, 0.50, 0.55)
RED = (0.85, 0.10, 0.10)
GREEN = (0.13, 0.58, 0.20)
GREEN_DARK = (0.06, 0.36, 0.12)
BLUE = (0.13, 0.31, 0.75)
SKY = (0.45, 0.66, 0.94)
YELLOW = (0.94, 0.78, 0.19)
ORANGE = (0.78, 0.56, 0.06)
STEEL = (0.45, 0.47, 0.52)


def darker(pixel):
    def f(x, y):
        r, g, b, a = pixel(x, y)
        return (r * 0.75, g * 0.75, b * 0.75, a)
    return f


def greyed(pixel):
    """Grey at a third of the contrast, lifted towards the light grey of a
    disabled face (as the main window's buttons)."""
    def f(x, y):
        r, g, b, a = pixel(x, y)
        grey = 0.5 + (0.30 * r + 0.59 * g + 0.11 * b) / 3.0
        return (grey, grey, grey, a)
    return f


# ---------------------------------------------------------------- channel pictures

def microphone(right):
    """Icons 109 and 110: a microphone leaning towards the middle of the
    stage (to the right for the left side, mirrored for the right side)."""
    shapes = [
        # stand and foot
        (segment(13, 30, 19, 30, 2.2), DARK),
        (segment(16, 30, 16, 21, 1.8), DARK),
        # the handle, leaning
        (segment(13, 24, 19, 13, 4.2), BLACK),
        (segment(13, 24, 19, 13, 2.4), STEEL),
        # the head with its grille
        (disc(21.5, 8.5, 7.0), BLACK),
        (disc(21.5, 8.5, 6.0), LIGHT),
    ]
    for gx in range(16, 28, 2):
        shapes.append((segment(gx, 2, gx, 15, 0.6), GREY))
    shapes.append((ring(21.5, 8.5, 5.6, 7.0), BLACK))
    shapes.append((segment(16.5, 13.5, 26.5, 13.5, 1.0), DARK))
    return mirrored(shapes, 32) if right else shapes


def small_loudspeaker():
    """Icon 111: a small loudspeaker sending sound waves."""
    shapes = [
        (rect(4, 12, 11, 21), BLACK),
        (rect(5, 13, 10, 20), STEEL),
        (polygon([(10, 13), (18, 5), (19, 5), (19, 28), (18, 28), (10, 20)]), BLACK),
        (polygon([(11, 13.5), (17.5, 7), (17.5, 26), (11, 19.5)]), GREY),
    ]
    for r in (5, 9, 13):
        shapes.append((arc(18, 16.5, r, 1.6, -45, 45), BLUE))
    return shapes


def driver(cx, cy, r):
    return [(disc(cx, cy, r), CONE_RIM), (disc(cx, cy, r - 1.2), CONE), (disc(cx, cy, r * 0.35), CONE_RIM)]


def tall_loudspeaker(right):
    """Bitmaps 131 and 132 (31 x 66): a tall two-way loudspeaker, its
    tweeter towards the middle of the stage."""
    shapes = framed_rect(1, 1, 30, 65, WOOD, WOOD_DARK, 1.5)
    shapes += driver(20, 12, 5.0)        # tweeter
    shapes += driver(15.5, 34, 11.0)     # woofer
    shapes += [(rect(6, 52, 25, 56), BLACK), (rect(7, 53, 24, 55), WOOD_DARK)]  # port
    return mirrored(shapes, 31) if right else shapes


LETTERS = {
    "L": ["X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"],
    "R": ["XXXX.", "X...X", "X...X", "XXXX.", "X.X..", "X..X.", "X...X"],
}


def letter(ch, left, top, size):
    rows = LETTERS[ch]

    def inside(x, y):
        col = int((x - left) // size)
        row = int((y - top) // size)
        return 0 <= row < len(rows) and 0 <= col < len(rows[row]) and rows[row][col] == "X"
    return inside


def source_loudspeaker(ch):
    """Bitmaps 133 and 134 (32 x 46): a loudspeaker marked with the source
    channel it plays, L or R."""
    shapes = framed_rect(1, 1, 31, 45, WOOD, WOOD_DARK, 1.5)
    shapes += driver(16, 29, 10.0)
    shapes += framed_rect(10, 3.5, 22, 16.5, WHITE, BLACK, 1.0)
    shapes.append((letter(ch, 12.5, 5.5, 1.4), BLUE))
    return shapes


def muted_loudspeaker(right):
    """Bitmaps 135 and 136 (32 x 46): a loudspeaker crossed out in red."""
    shapes = framed_rect(1, 1, 31, 45, WOOD, WOOD_DARK, 1.5)
    shapes += driver(16, 11, 5.0)
    shapes += driver(16, 30, 10.0)
    shapes += [(segment(3, 5, 29, 41, 3.2), RED), (segment(29, 5, 3, 41, 3.2), RED)]
    if right:
        shapes = mirrored(shapes, 32)
    return shapes


# ---------------------------------------------------------------- frame icons

def folder_icon():
    return [
        (polygon([(2, 7), (12, 7), (15, 10), (29, 10), (29, 27), (2, 27)]), ORANGE),
        (polygon([(3, 8), (11.5, 8), (14.5, 11), (28, 11), (28, 26), (3, 26)]), YELLOW),
        (polygon([(2, 14), (30, 14), (28, 27), (2, 27)]), ORANGE),
        (polygon([(3, 15), (29, 15), (27.2, 26), (3, 26)]), (0.98, 0.86, 0.35)),
    ]


def ticks_icon():
    shapes = framed_rect(6, 4, 27, 30, WHITE, BLACK)
    shapes += framed_rect(12, 2, 21, 6, GREY, BLACK)
    for top in (10, 19):
        shapes += framed_rect(9, top, 15, top + 6, WHITE, DARK)
        shapes.append((segment(10, top + 3, 12, top + 5, 1.6), GREEN))
        shapes.append((segment(12, top + 5, 16, top - 1, 1.6), GREEN))
        shapes.append((rect(17, top + 2.5, 24, top + 3.5), GREY))
    return shapes


def gear_icon():
    shapes = []
    for k in range(8):
        a = math.radians(k * 45)
        x, y = 16 + 11 * math.cos(a), 16 + 11 * math.sin(a)
        shapes.append((disc(x, y, 3.2), STEEL))
    shapes += [(disc(16, 16, 11), STEEL), (disc(16, 16, 9.5), LIGHT), (disc(16, 16, 8.0), STEEL),
               (disc(16, 16, 4.0), WHITE)]
    return shapes


def naming_icon():
    shapes = [(polygon([(6, 2), (21, 2), (27, 8), (27, 30), (6, 30)]), BLACK),
              (polygon([(7, 3), (20.5, 3), (26, 8.5), (26, 29), (7, 29)]), WHITE),
              (polygon([(20, 2), (27, 9), (20, 9)]), GREY)]
    shapes += framed_rect(3, 15, 29, 24, SKY, BLUE)
    shapes += [(rect(6, 18.5, 12, 20.5), WHITE), (rect(14, 18.5, 26, 20.5), WHITE)]
    return shapes


def filter_icon():
    return [
        (polygon([(3, 4), (29, 4), (19, 16), (19, 28), (13, 24), (13, 16)]), BLACK),
        (polygon([(5, 5.5), (27, 5.5), (17.8, 16.5), (17.8, 26), (14.2, 23.5), (14.2, 16.5)]), SKY),
        (rect(5, 5.5, 27, 8), WHITE),
    ]


def quality_icon():
    shapes = []
    heights = (6, 10, 14, 18, 23)
    for i, h in enumerate(heights):
        x = 3 + i * 5
        shapes += framed_rect(x, 29 - h, x + 4, 29, GREEN if i < 4 else RED, BLACK)
    shapes += [(segment(4, 16, 22, 4, 2.0), BLUE), (polygon([(19, 2), (26, 2), (23, 8)]), BLUE)]
    return shapes


# ---------------------------------------------------------------- button faces (16 x 16)

def restore_face():
    """Restore default settings: a sheet and a curved arrow coming back."""
    shapes = framed_rect(5, 1, 15, 15, WHITE, BLACK)
    shapes += [(rect(7, 4, 13, 5), GREY), (rect(7, 7, 13, 8), GREY), (rect(7, 10, 13, 11), GREY)]
    shapes += [(arc(6, 8, 4.5, 1.8, 90, 270), BLUE), (polygon([(3, 11), (9, 12.5), (5, 15.5)]), BLUE)]
    return shapes


def save_face():
    """Save as default settings: a diskette."""
    shapes = [(polygon([(1, 1), (13, 1), (15, 3), (15, 15), (1, 15)]), BLACK),
              (polygon([(2, 2), (12.5, 2), (14, 3.5), (14, 14), (2, 14)]), BLUE)]
    shapes += framed_rect(4, 2, 12, 7, WHITE, DARK)
    shapes += [(rect(9, 3, 11, 6), DARK)]
    shapes += framed_rect(3, 9, 13, 15, LIGHT, DARK)
    return shapes


def cancel_face():
    return [(segment(3, 3, 13, 13, 3.4), (0.50, 0.05, 0.05)), (segment(13, 3, 3, 13, 3.4), (0.50, 0.05, 0.05)),
            (segment(3, 3, 13, 13, 2.0), RED), (segment(13, 3, 3, 13, 2.0), RED)]


def tick(x0, y0, x1, y1, x2, y2):
    return [(segment(x0, y0, x1, y1, 3.4), GREEN_DARK), (segment(x1, y1, x2, y2, 3.4), GREEN_DARK),
            (segment(x0, y0, x1, y1, 2.0), GREEN), (segment(x1, y1, x2, y2, 2.0), GREEN)]


def apply_face():
    """Apply for this session and close: a tick over a door."""
    shapes = framed_rect(1, 1, 9, 15, (0.82, 0.62, 0.30), BLACK)
    shapes += [(disc(7, 8, 0.8), BLACK)]
    shapes += tick(6, 9, 9, 13, 15, 3)
    return shapes


def ok_face():
    return tick(2, 8, 6, 13, 14, 3)


def browse_face():
    shapes = [
        (polygon([(1, 3), (6, 3), (7.5, 5), (13, 5), (13, 13), (1, 13)]), ORANGE),
        (polygon([(2, 4), (5.5, 4), (7, 6), (12, 6), (12, 12), (2, 12)]), YELLOW),
    ]
    for x in (4, 7.5, 11):
        shapes.append((disc(x + 0.5, 14.5, 1.0), BLACK))
    return shapes


def main():
    pictures = [
        ("icon109.png", 32, 32, microphone(False)),
        ("icon110.png", 32, 32, microphone(True)),
        ("icon111.png", 32, 32, small_loudspeaker()),
        ("bitmap131.png", 31, 66, tall_loudspeaker(False)),
        ("bitmap132.png", 31, 66, tall_loudspeaker(True)),
        ("bitmap133.png", 32, 46, source_loudspeaker("L")),
        ("bitmap134.png", 32, 46, source_loudspeaker("R")),
        ("bitmap135.png", 32, 46, muted_loudspeaker(False)),
        ("bitmap136.png", 32, 46, muted_loudspeaker(True)),
        ("frame_folder.png", 32, 32, folder_icon()),
        ("frame_ticks.png", 32, 32, ticks_icon()),
        ("frame_advanced.png", 32, 32, gear_icon()),
        ("frame_naming.png", 32, 32, naming_icon()),
        ("frame_filter.png", 32, 32, filter_icon()),
        ("frame_quality.png", 32, 32, quality_icon()),
    ]
    for name, width, height, shapes in pictures:
        write_png(os.path.join(OUT, name), width, height, pixel_of(shapes), samples=4)
    faces = {
        "restore": restore_face(),
        "save": save_face(),
        "cancel": cancel_face(),
        "apply": apply_face(),
        "ok": ok_face(),
        "browse": browse_face(),
    }
    for name, shapes in faces.items():
        up = pixel_of(shapes)
        for state, pixel in (("up", up), ("down", darker(up)), ("disabled", greyed(up))):
            write_png(os.path.join(OUT, "%s_%s.png" % (name, state)), 16, 16, pixel, samples=4)


if __name__ == "__main__":
    main()
