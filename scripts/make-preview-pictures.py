#!/usr/bin/env python3
"""Makes the preview window's pictures under resources/preview/: the clock's
seven-segment digits and colons known by number (bitmaps 101 to 122 and 137
to 158: 16 x 29 digits and 6 x 29 colons on black, green or yellow, with the
unlit segments drawn dim or left out), the clock's two design pictures
(every segment dim) and the 16 x 16 pictures of its eleven buttons. Python 3
standard library only; the output is the same on every run, so the files are
kept in the repository and can be remade at will.

    python3 scripts/make-preview-pictures.py
"""

import os

import picturekit
from picturekit import palette_rows, png

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(TOP, "resources", "preview")

BLACK = (0, 0, 0)
GREEN = (0x20, 0xF0, 0x40)
DIM_GREEN = (0x08, 0x38, 0x10)
YELLOW = (0xF8, 0xE0, 0x20)
DIM_YELLOW = (0x3C, 0x34, 0x08)

DIGIT_W, DIGIT_H, COLON_W = 16, 29, 6

# Segment rectangles (x0, y0, x1, y1), inclusive, of a 16 x 29 digit.
SEGMENTS = {
    "a": (3, 1, 12, 2),
    "b": (13, 3, 14, 12),
    "c": (13, 16, 14, 25),
    "d": (3, 26, 12, 27),
    "e": (1, 16, 2, 25),
    "f": (1, 3, 2, 12),
    "g": (3, 13, 12, 15),
}
LIT = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]
COLON_DOTS = [(2, 8, 3, 10), (2, 18, 3, 20)]


def canvas(width, height, colour=BLACK):
    return [[colour + (255,) for _ in range(width)] for _ in range(height)]


def fill(img, rect, colour):
    x0, y0, x1, y1 = rect
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour + (255,)


def digit(value, bright, dim):
    img = canvas(DIGIT_W, DIGIT_H)
    for name, rect in SEGMENTS.items():
        if value is not None and name in LIT[value]:
            fill(img, rect, bright)
        elif dim is not None:
            fill(img, rect, dim)
    return png(DIGIT_W, DIGIT_H, img)


def colon(colour):
    img = canvas(COLON_W, DIGIT_H)
    for rect in COLON_DOTS:
        fill(img, rect, colour)
    return png(COLON_W, DIGIT_H, img)


def save(name, data):
    picturekit.save(os.path.join(OUT, name), data)


# 16 x 16 button pictures, one text row per pixel row.
PALETTE = {
    ".": None,
    "k": (0x20, 0x20, 0x20),
    "G": (0x20, 0x90, 0x30),
    "r": (0xC8, 0x20, 0x20),
    "b": (0x20, 0x50, 0xC0),
    "y": (0xE0, 0xB0, 0x10),
    "g": (0x80, 0x80, 0x80),
}

BUTTONS = {
    "previous_marker": [
        "................", "................", "................", "..kk.......k....",
        "..kk......kk....", "..kk.....kbk....", "..kk....kbbk....", "..kk...kbbbk....",
        "..kk...kbbbk....", "..kk....kbbk....", "..kk.....kbk....", "..kk......kk....",
        "..kk.......k....", "................", "................", "................",
    ],
    "next_marker": [
        "................", "................", "................", "....k.......kk..",
        "....kk......kk..", "....kbk.....kk..", "....kbbk....kk..", "....kbbbk...kk..",
        "....kbbbk...kk..", "....kbbk....kk..", "....kbk.....kk..", "....kk......kk..",
        "....k.......kk..", "................", "................", "................",
    ],
    "play": [
        "................", "................", "....k...........", "....kk..........",
        "....kGk.........", "....kGGk........", "....kGGGk.......", "....kGGGGk......",
        "....kGGGGk......", "....kGGGk.......", "....kGGk........", "....kGk.........",
        "....kk..........", "....k...........", "................", "................",
    ],
    "stop": [
        "................", "................", "................", "...kkkkkkkkkk...",
        "...krrrrrrrrk...", "...krrrrrrrrk...", "...krrrrrrrrk...", "...krrrrrrrrk...",
        "...krrrrrrrrk...", "...krrrrrrrrk...", "...krrrrrrrrk...", "...krrrrrrrrk...",
        "...kkkkkkkkkk...", "................", "................", "................",
    ],
    "play_selection": [
        "................", "................", ".k............k.", ".k..k.........k.",
        ".k..kk........k.", ".k..kGk.......k.", ".k..kGGk......k.", ".k..kGGGk.....k.",
        ".k..kGGGk.....k.", ".k..kGGk......k.", ".k..kGk.......k.", ".k..kk........k.",
        ".k..k.........k.", ".k............k.", "................", "................",
    ],
    "begin_selection": [
        "................", "..kkkk..........", "..kyyk..........", "..kyk...........",
        "..kyk...........", "..kyk...........", "..kyk...........", "..kyk...kkkkkk..",
        "..kyk...........", "..kyk...........", "..kyk...........", "..kyk...........",
        "..kyyk..........", "..kkkk..........", "................", "................",
    ],
    "end_selection": [
        "................", "..........kkkk..", "..........kyyk..", "...........kyk..",
        "...........kyk..", "...........kyk..", "...........kyk..", "..kkkkkk...kyk..",
        "...........kyk..", "...........kyk..", "...........kyk..", "...........kyk..",
        "..........kyyk..", "..........kkkk..", "................", "................",
    ],
    "audio_test": [
        "................", "......k.........", ".....kk.........", "....kbk...k.....",
        "kkkkbbk....k....", "kbbbbbk..k..k...", "kbbbbbk...k.k...", "kbbbbbk...k.k...",
        "kbbbbbk...k.k...", "kbbbbbk..k..k...", "kkkkbbk....k....", "....kbk...k.....",
        ".....kk.........", "......k.........", "................", "................",
    ],
    "close": [
        "................", "................", "...k........k...", "..krk......krk..",
        "...krk....krk...", "....krk..krk....", ".....krkkrk.....", "......krrk......",
        "......krrk......", ".....krkkrk.....", "....krk..krk....", "...krk....krk...",
        "..krk......krk..", "...k........k...", "................", "................",
    ],
    "rwd": [
        "................", "................", "................", ".......k......k.",
        "......kk.....kk.", ".....kbk....kbk.", "....kbbk...kbbk.", "...kbbbk..kbbbk.",
        "...kbbbk..kbbbk.", "....kbbk...kbbk.", ".....kbk....kbk.", "......kk.....kk.",
        ".......k......k.", "................", "................", "................",
    ],
    "ffwd": [
        "................", "................", "................", ".k......k.......",
        ".kk.....kk......", ".kbk....kbk.....", ".kbbk...kbbk....", ".kbbbk..kbbbk...",
        ".kbbbk..kbbbk...", ".kbbk...kbbk....", ".kbk....kbk.....", ".kk.....kk......",
        ".k......k.......", "................", "................", "................",
    ],
}


def button(rows):
    return png(16, 16, palette_rows(rows, PALETTE, 16))


def main():
    # Offsets from 101: 0 green with dim segments, 11 yellow with dim
    # segments, 36 green lit only, 47 yellow lit only.
    for offset, bright, dim in ((0, GREEN, DIM_GREEN), (11, YELLOW, DIM_YELLOW),
                                (36, GREEN, None), (47, YELLOW, None)):
        for d in range(10):
            save("bitmap%d.png" % (101 + d + offset), digit(d, bright, dim))
        save("bitmap%d.png" % (111 + offset), colon(bright))
    save("design_digit.png", digit(None, GREEN, DIM_GREEN))
    save("design_colon.png", colon(DIM_GREEN))
    for name, rows in BUTTONS.items():
        save(name + ".png", button(rows))


if __name__ == "__main__":
    main()
