#!/usr/bin/env python3
"""Makes the about box's pictures under resources/about/: the eight frames
of its animation, bitmaps 123 to 130 (48 x 48: a note that hops over a row
of level bars that rise and fall), and the 32 x 32 hand pointer shown over
the web link. Python 3 standard library only; the output is the same on
every run, so the files are kept in the repository and can be remade at
will.

    python3 scripts/make-about-pictures.py
"""

import math
import os

from picturekit import disc, ellipse, pixel_of, polygon, rect, segment, write_png

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(TOP, "resources", "about")

BLACK = (0.12, 0.12, 0.12)
WHITE = (1.0, 1.0, 1.0)
BAR = (0.13, 0.58, 0.20)
BAR_TOP = (0.94, 0.78, 0.19)
NOTE = (0.13, 0.31, 0.75)
SKIN = (0.98, 0.86, 0.72)


def animation_frame(i):
    """Frame i of 8: five bars whose heights follow phase-shifted sines, and
    a quaver that rises and falls once per cycle."""
    shapes = [(rect(0, 0, 48, 48), WHITE)]
    phase = 2 * math.pi * i / 8
    for k in range(5):
        height = 8 + 10 * (1 + math.sin(phase + k * 1.3)) / 2
        x0 = 4 + k * 8.4
        shapes.append((rect(x0, 46 - height, x0 + 6, 46), BAR))
        shapes.append((rect(x0, 46 - height, x0 + 6, 46 - height + 2), BAR_TOP))
    lift = 6 * math.sin(phase)
    cx, cy = 20, 22 - lift
    shapes.append((ellipse(cx, cy, 4.2, 3.2), NOTE))
    shapes.append((rect(cx + 3.0, cy - 16, cx + 4.6, cy), NOTE))
    shapes.append((polygon([(cx + 3.0, cy - 16), (cx + 11, cy - 10), (cx + 11, cy - 7),
                            (cx + 4.6, cy - 12)]), NOTE))
    return shapes


def hand_pointer():
    """A pointing hand, finger up, its tip at the top left quarter."""
    outline, fill = BLACK, SKIN
    shapes = []
    for colour, grow in ((outline, 1.0), (fill, 0.0)):
        g = grow
        shapes.append((rect(9 - g, 2 - g, 14 + g, 18), colour))           # index finger
        shapes.append((disc(11.5, 2.5, 2.5 + g), colour))                  # its tip
        for k, top in enumerate((12, 13, 15)):                           # the other fingers
            x0 = 14 + 4 * k
            shapes.append((rect(x0 - g, top - g, x0 + 4 + g, 22), colour))
            shapes.append((disc(x0 + 2, top, 2 + g), colour))
        shapes.append((polygon([(9 - g, 16), (3 - g, 13 - g), (2 - g, 16), (8, 24 + g)]), colour))  # thumb
        shapes.append((rect(8 - g, 18, 26 + g, 27 + g), colour))           # palm
    shapes.append((segment(14, 13, 14, 19, 0.8), outline))
    shapes.append((segment(18, 14, 18, 19, 0.8), outline))
    shapes.append((segment(22, 16, 22, 19, 0.8), outline))
    return shapes


def main():
    for i in range(8):
        write_png(os.path.join(OUT, "bitmap%d.png" % (123 + i)), 48, 48, pixel_of(animation_frame(i)), samples=4)
    write_png(os.path.join(OUT, "hand.png"), 32, 32, pixel_of(hand_pointer()), samples=4)


if __name__ == "__main__":
    main()
