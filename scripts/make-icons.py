#!/usr/bin/env python3
"""Makes the main window's thirteen 12 x 12 menu pictures and the 48 x 48
program icon under resources/. Python 3 standard library only; the output is
the same on every run, so the files are kept in the repository and can be
remade at will.

    python3 scripts/make-icons.py
"""

import os
import struct
import zlib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(TOP, "resources")

# Pixel-art pictures: one text row per pixel row, one character per pixel.
PALETTE = {
    ".": None,
    "k": (0x20, 0x20, 0x20),  # outline
    "w": (0xFF, 0xFF, 0xFF),
    "g": (0xA0, 0xA0, 0xA0),
    "y": (0xF0, 0xC8, 0x30),  # folder
    "o": (0xC8, 0x90, 0x10),
    "b": (0x20, 0x50, 0xC0),
    "l": (0x70, 0xA8, 0xF0),
    "r": (0xD0, 0x20, 0x20),
    "G": (0x20, 0x90, 0x30),
    "p": (0x90, 0x40, 0xC0),
}

PICTURES = {
    # Picture1: New
    "new": [
        "..kkkkkk....",
        "..kwwwwkk...",
        "..kwwwwkwk..",
        "..kwwwwkkkk.",
        "..kwwwwwwwk.",
        "..kwwwwwwwk.",
        "..kwwwwwwwk.",
        "..kwwwwwwwk.",
        "..kwwwwwwwk.",
        "..kwwwwwwwk.",
        "..kkkkkkkkk.",
        "............",
    ],
    # Picture2: Open
    "open": [
        "............",
        ".kkkk.......",
        "kyyyyk......",
        "kyyyyykkkkk.",
        "kyyyyyyyyyk.",
        "kyokkkkkkkkk",
        "kyokyyyyyyyk",
        "kykyyyyyyyk.",
        "kkyyyyyyyyk.",
        "kkyyyyyyyk..",
        "kkkkkkkkkk..",
        "............",
    ],
    # Picture3: Reopen
    "reopen": [
        "........GG..",
        ".kkkk..GGGG.",
        "kyyyyk..GG..",
        "kyyyyykkGGk.",
        "kyyyyyyyyyk.",
        "kyokkkkkkkkk",
        "kyokyyyyyyyk",
        "kykyyyyyyyk.",
        "kkyyyyyyyyk.",
        "kkyyyyyyyk..",
        "kkkkkkkkkk..",
        "............",
    ],
    # Picture4: PlaylistWizard
    "wizard": [
        ".....y......",
        "..y..y..y...",
        "...y.y.y....",
        "....yyy.....",
        ".yyyywyyyy..",
        "....yyy.....",
        "...kky.y....",
        "..kk.y..y...",
        ".kk..y......",
        "kk..........",
        "k...........",
        "............",
    ],
    # Picture5: Save
    "save": [
        "kkkkkkkkkkk.",
        "kbwwwwwwwbk.",
        "kbwwwwwwwbk.",
        "kbwwwwwwwbk.",
        "kbbbbbbbbbk.",
        "kbbbbbbbbbk.",
        "kbbggggggbk.",
        "kbbggkkggbk.",
        "kbbggkkggbk.",
        "kbbggggggbk.",
        "kkkkkkkkkkk.",
        "............",
    ],
    # Picture6: Save as
    "saveas": [
        "kkkkkkkkk...",
        "kbwwwwwbk...",
        "kbwwwwwbk..r",
        "kbwwwwwbk.rr",
        "kbbbbbbbkrr.",
        "kbbbbbbbrr..",
        "kbbgggkrr...",
        "kbbggkkk....",
        "kbbggkkgk...",
        "kbbggggggk..",
        "kkkkkkkkkk..",
        "............",
    ],
    # Picture7: Exit
    "exit": [
        "..kkkkkkk...",
        "..koooook...",
        "..kooooo....",
        "..kooooo..r.",
        "..kooooo.rr.",
        "..koyooorrrr",
        "..kooooo.rr.",
        "..kooooo..r.",
        "..kooooo....",
        "..koooook...",
        "..kkkkkkk...",
        "............",
    ],
    # Picture8: Configuration
    "config": [
        ".....kk.....",
        "..k.kggk.k..",
        ".kgkggggkgk.",
        "..kggggggk..",
        ".kggkkkkggk.",
        "kggk....kggk",
        "kggk....kggk",
        ".kggkkkkggk.",
        "..kggggggk..",
        ".kgkggggkgk.",
        "..k.kggk.k..",
        ".....kk.....",
    ],
    # Picture9: Custom settings
    "custom": [
        "............",
        ".k..........",
        ".k...k......",
        "kkk..k...k..",
        "kbk..k...k..",
        "kkk..k...k..",
        ".k..kkk..k..",
        ".k..kbk..k..",
        ".k..kkk.kkk.",
        ".k...k..kbk.",
        ".k...k..kkk.",
        "............",
    ],
    # Picture10: the web site
    "web": [
        "....kkkk....",
        "..kkllllkk..",
        ".klGGlllllk.",
        ".kGGGGllGlk.",
        "klGGGlllGGlk",
        "kllGlllGGGlk",
        "klllllllGGlk",
        "klllGGlllllk",
        ".kllGGGllllk",
        ".klllGGlllk.",
        "..kkllllkk..",
        "....kkkk....",
    ],
    # Picture11: About
    "about": [
        "....kkkk....",
        "..kkbbbbkk..",
        ".kbbbwwbbbk.",
        ".kbbbwwbbbk.",
        "kbbbbbbbbbbk",
        "kbbbwwwbbbbk",
        "kbbbbwwbbbbk",
        "kbbbbwwbbbbk",
        ".kbbbwwbbbk.",
        ".kbbwwwwbbk.",
        "..kkbbbbkk..",
        "....kkkk....",
    ],
    # Picture12: French
    "french": [
        "............",
        "............",
        "kkkkkkkkkkkk",
        "kbbbwwwwrrrk",
        "kbbbwwwwrrrk",
        "kbbbwwwwrrrk",
        "kbbbwwwwrrrk",
        "kbbbwwwwrrrk",
        "kbbbwwwwrrrk",
        "kkkkkkkkkkkk",
        "............",
        "............",
    ],
    # Picture13: English
    "english": [
        "............",
        "............",
        "kkkkkkkkkkkk",
        "kbwbwbrrrrrk",
        "kwbwbwwwwwwk",
        "kbwbwbrrrrrk",
        "kwwwwwwwwwwk",
        "krrrrrrrrrrk",
        "kwwwwwwwwwwk",
        "kkkkkkkkkkkk",
        "............",
        "............",
    ],
}


def png(width, height, rgba_rows):
    raw = bytearray()
    for row in rgba_rows:
        raw.append(0)  # no filter
        for r, g, b, a in row:
            raw.extend((r, g, b, a))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def save(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def picture(rows):
    assert len(rows) == 12 and all(len(r) == 12 for r in rows), rows
    out = []
    for row in rows:
        line = []
        for ch in row:
            colour = PALETTE[ch]
            line.append((0, 0, 0, 0) if colour is None else colour + (255,))
        out.append(line)
    return png(12, 12, out)


def program_icon(size=48):
    """A blue disc with a white pair of quavers."""
    rows = []
    c = (size - 1) / 2.0
    for y in range(size):
        line = []
        for x in range(size):
            d2 = (x - c) ** 2 + (y - c) ** 2
            if d2 > (size / 2.0 - 0.5) ** 2:
                line.append((0, 0, 0, 0))
                continue
            colour = (0x20, 0x50, 0xC0, 255)
            if d2 > (size / 2.0 - 3) ** 2:
                colour = (0x10, 0x28, 0x60, 255)
            # two note heads, their stems and the beam
            for hx, hy in ((17, 32), (31, 29)):
                if ((x - hx) / 4.5) ** 2 + ((y - hy) / 3.5) ** 2 <= 1.0:
                    colour = (255, 255, 255, 255)
            if (20 <= x <= 21 and 13 <= y <= 32) or (34 <= x <= 35 and 10 <= y <= 29):
                colour = (255, 255, 255, 255)
            if 20 <= x <= 35:
                top = 13 - (x - 20) * 3 / 15.0
                if top - 0.5 <= y <= top + 3.5:
                    colour = (255, 255, 255, 255)
            line.append(colour)
        rows.append(line)
    return png(size, size, rows)


def main():
    for name, rows in PICTURES.items():
        save(os.path.join(RES, "menu", name + ".png"), picture(rows))
    save(os.path.join(RES, "icons", "sonvarik.png"), program_icon())


if __name__ == "__main__":
    main()
