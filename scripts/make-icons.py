#!/usr/bin/env python3
"""Makes the main window's thirteen 12 x 12 menu pictures, the up, down and
disabled 16 x 16 pictures of its picture buttons and the playlist wizard's,
the wizard's four 32 x 32 animation pictures, the program icon in every
size a desktop uses
and the 32 x 32 icons known by number that several windows share (icons
101 to 108, the turning record of the juke-box and the configuration
dialog, and 112, the record at rest) under resources/. Python 3 standard library only; the output is
the same on every run, so the files are kept in the repository and can be
remade at will.

    python3 scripts/make-icons.py
"""

import os

from picturekit import palette_rows, png, save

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
    "D": (0x10, 0x60, 0x20),  # dark green outline
    "R": (0x80, 0x10, 0x10),  # dark red outline
    "s": (0x60, 0x60, 0x60),  # steel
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

# The main window's picture buttons, 16 x 16: one symbol per command. Each
# becomes <name>_up.png, <name>_down.png (darker, the face itself moves when
# pressed) and <name>_disabled.png (greyed).
BUTTONS = {
    # Tag all the files: a tick
    "tagall": [
        "................",
        "..............D.",
        ".............DGD",
        "............DGGD",
        "...........DGGD.",
        "..........DGGD..",
        ".D.......DGGD...",
        "DGD.....DGGD....",
        "DGGD...DGGD.....",
        ".DGGD.DGGD......",
        "..DGGDGGD.......",
        "...DGGGD........",
        "....DGD.........",
        ".....D..........",
        "................",
        "................",
    ],
    # Play the selected file: a triangle
    "play": [
        "................",
        "................",
        "...DD...........",
        "...DGDD.........",
        "...DGGGDD.......",
        "...DGGGGGDD.....",
        "...DGGGGGGGDD...",
        "...DGGGGGGGGGD..",
        "...DGGGGGGGGGD..",
        "...DGGGGGGGDD...",
        "...DGGGGGDD.....",
        "...DGGGDD.......",
        "...DGDD.........",
        "...DD...........",
        "................",
        "................",
    ],
    # Stop playing: a square
    "stop": [
        "................",
        "................",
        "................",
        "...RRRRRRRRRR...",
        "...RrrrrrrrrR...",
        "...RrrrrrrrrR...",
        "...RrrrrrrrrR...",
        "...RrrrrrrrrR...",
        "...RrrrrrrrrR...",
        "...RrrrrrrrrR...",
        "...RrrrrrrrrR...",
        "...RrrrrrrrrR...",
        "...RRRRRRRRRR...",
        "................",
        "................",
        "................",
    ],
    # Unselect: a cross
    "unselect": [
        "................",
        "................",
        "..RR........RR..",
        ".RrrR......RrrR.",
        ".RrrrR....RrrrR.",
        "..RrrrR..RrrrR..",
        "...RrrrRRrrrR...",
        "....RrrrrrrR....",
        "....RrrrrrrR....",
        "...RrrrRRrrrR...",
        "..RrrrR..RrrrR..",
        ".RrrrR....RrrrR.",
        ".RrrR......RrrR.",
        "..RR........RR..",
        "................",
        "................",
    ],
    # Purge the playlist: a bin
    "emptylist": [
        "......kkkk......",
        ".....k....k.....",
        "..kkkkkkkkkkkk..",
        "..kggggggggggk..",
        "..kkkkkkkkkkkk..",
        "...kwgwgwgwgk...",
        "...kwgwgwgwgk...",
        "...kwgwgwgwgk...",
        "...kwgwgwgwgk...",
        "...kwgwgwgwgk...",
        "...kwgwgwgwgk...",
        "...kwgwgwgwgk...",
        "...kwgwgwgwgk...",
        "....kwgwgwgk....",
        "....kkkkkkkk....",
        "................",
    ],
    # Trial run: headphones
    "preview": [
        "................",
        ".....kkkkkk.....",
        "...kksssssskk...",
        "..ks........sk..",
        ".ks..........sk.",
        ".ks..........sk.",
        "ks............sk",
        "ks............sk",
        "ks............sk",
        "kkkk........kkkk",
        "kbbk........kbbk",
        "kbbk........kbbk",
        "kbbk........kbbk",
        "kbbk........kbbk",
        "kkkk........kkkk",
        "................",
    ],
    # Juke-box: a pair of quavers
    "jukebox": [
        "................",
        "......kkkkkkkkk.",
        "......kpppppppk.",
        "......kkkkkkkkk.",
        "......k.......k.",
        "......k.......k.",
        "......k.......k.",
        "......k.......k.",
        "......k.......k.",
        "......k.......k.",
        "...kkkk....kkkk.",
        "..kppppk..kppppk",
        "..kppppk..kppppk",
        "...kkkk....kkkk.",
        "................",
        "................",
    ],
    # Configuration: a gear
    "config": [
        "......kkkk......",
        "......kggk......",
        "..kk.kkggkk.kk..",
        "..kgkkggggkkgk..",
        "...kggggggggk...",
        ".kkggkkkkkkggkk.",
        "kgggk......kgggk",
        "kggk........kggk",
        "kggk........kggk",
        "kgggk......kgggk",
        ".kkggkkkkkkggkk.",
        "...kggggggggk...",
        "..kgkkggggkkgk..",
        "..kk.kkggkk.kk..",
        "......kggk......",
        "......kkkk......",
    ],
    # Digital karaoke waveform generation: a waveform and an arrow
    "start": [
        "................",
        "....b...........",
        "...bb...........",
        "...bb.......r...",
        "..b.b.......rr..",
        "..b.b..b....rrr.",
        ".b..b..bb...rrrr",
        "bb...b.b.b..rrrr",
        "......bb..b.rrr.",
        ".......b...brr..",
        "............r...",
        "................",
        "GGGGGGGGGGGGGGGG",
        "GGGGGGGGGGGGGGGG",
        "................",
        "................",
    ],
    # About: an "i" in a disc
    "about": [
        ".....kkkkkk.....",
        "...kkbbbbbbkk...",
        "..kbbbbwwbbbbk..",
        ".kbbbbbwwbbbbbk.",
        ".kbbbbbbbbbbbbk.",
        "kbbbbbbbbbbbbbbk",
        "kbbbbbwwwbbbbbbk",
        "kbbbbbbwwbbbbbbk",
        "kbbbbbbwwbbbbbbk",
        "kbbbbbbwwbbbbbbk",
        "kbbbbbbwwbbbbbbk",
        ".kbbbbbwwbbbbbk.",
        ".kbbbwwwwwwbbbk.",
        "..kbbbbbbbbbbk..",
        "...kkbbbbbbkk...",
        ".....kkkkkk.....",
    ],
    # Exit: an open door and an arrow
    "quit": [
        "kkkkkkkkk.......",
        "kooooooook......",
        "koooooooook.....",
        "kooooooooook....",
        "kooooooooook..r.",
        "kooooooooook..rr",
        "kooooooooookrrrr",
        "kooooooyoookrrrr",
        "kooooooooook..rr",
        "kooooooooook..r.",
        "kooooooooook....",
        "kooooooooook....",
        "kooooooooook....",
        "koooooooook.....",
        "kooooooook......",
        "kkkkkkkkk.......",
    ],
}

# The playlist wizard's picture buttons.
BUTTONS.update({
    # Scan the tree: a magnifying glass
    "scan": [
        "................",
        "....kkkkk.......",
        "...klllllk......",
        "..kllwwlllk.....",
        ".kllwllllllk....",
        ".kllwllllllk....",
        ".klllllllllk....",
        ".klllllllllk....",
        "..klllllllk.....",
        "...klllllkkk....",
        "....kkkkkkssk...",
        "..........kssk..",
        "...........kssk.",
        "............kssk",
        ".............kk.",
        "................",
    ],
    # Move the selected file to the playlist: one arrow
    "fileto": [
        "................",
        "................",
        "........G.......",
        "........GG......",
        "........GGG.....",
        "........GGGG....",
        ".GGGGGGGGGGGG...",
        ".GGGGGGGGGGGGG..",
        ".GGGGGGGGGGGGG..",
        ".GGGGGGGGGGGG...",
        "........GGGG....",
        "........GGG.....",
        "........GG......",
        "........G.......",
        "................",
        "................",
    ],
    # Move every file to the playlist: two arrows
    "allto": [
        "................",
        "................",
        "....G.......G...",
        "....GG......GG..",
        "....GGG.....GGG.",
        "....GGGG....GGGG",
        "GGGGGGGGG...GGGG",
        "GGGGGGGGGG..GGGG",
        "GGGGGGGGGG..GGGG",
        "GGGGGGGGG...GGGG",
        "....GGGG....GGGG",
        "....GGG.....GGG.",
        "....GG......GG..",
        "....G.......G...",
        "................",
        "................",
    ],
})


def wizard_icon(frame):
    """The wizard's 32 x 32 animation pictures: a folder searched by a
    magnifying glass at three places (frames 2 to 4), and the folder with a
    tick at rest (frame 5)."""
    size = 32
    folder_dark = (0xC8, 0x90, 0x10, 255)
    folder = (0xF0, 0xC8, 0x30, 255)
    outline = (0x20, 0x20, 0x20, 255)
    glass = (0x70, 0xA8, 0xF0, 255)
    handle = (0x60, 0x60, 0x60, 255)
    tick = (0x20, 0x90, 0x30, 255)
    rows = []
    centre = {2: (10.0, 12.0), 3: (16.0, 10.0), 4: (22.0, 12.0)}.get(frame)
    for y in range(size):
        line = []
        for x in range(size):
            colour = (0, 0, 0, 0)
            # the folder: a tab, then the body
            if 4 <= x <= 13 and 9 <= y <= 11:
                colour = outline if y == 9 or x in (4, 13) else folder_dark
            if 2 <= x <= 29 and 11 <= y <= 28:
                edge = x in (2, 29) or y in (11, 28)
                colour = outline if edge else (folder if y > 14 else folder_dark)
            if centre is not None:
                cx, cy = centre
                d2 = (x - cx) ** 2 + (y - cy) ** 2
                if 16 <= d2 <= 30:
                    colour = outline
                elif d2 < 16:
                    colour = glass
                # the handle, down and to the right
                t = (x - cx) - (y - cy)
                if abs(t) <= 1.0 and 5.0 <= (x - cx) + (y - cy) <= 13.0:
                    colour = handle
            elif frame == 5:
                # a tick over the folder
                if (8 <= x <= 13 and abs((y - 18) - (x - 8)) <= 1) or \
                   (13 <= x <= 24 and abs((y - 23) + (x - 13)) <= 1):
                    colour = tick
            line.append(colour)
        rows.append(line)
    return png(size, size, rows)


def picture(rows):
    return png(12, 12, palette_rows(rows, PALETTE, 12))


def darker(out):
    return [[(r * 3 // 4, g * 3 // 4, b * 3 // 4, a) for r, g, b, a in line] for line in out]


def greyed(out):
    """Grey at a third of the contrast, lifted towards the light grey of a
    disabled face."""
    result = []
    for line in out:
        row = []
        for r, g, b, a in line:
            grey = (r * 30 + g * 59 + b * 11) // 100
            grey = 0x80 + grey // 3
            row.append((grey, grey, grey, a))
        result.append(row)
    return result


# The sizes a desktop asks for (menus, title bars, task bars, file
# managers, the about box); each is drawn at its size, not scaled down.
PROGRAM_ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


def program_icon(size=48):
    """A blue disc with a white pair of quavers, drawn on a 48-unit grid
    laid over `size` pixels."""
    rows = []
    c = (size - 1) / 2.0
    u = size / 48.0  # pixels per unit of the grid
    rim = max(1.0, 2.5 * u)
    for y in range(size):
        line = []
        for x in range(size):
            d2 = (x - c) ** 2 + (y - c) ** 2
            if d2 > (size / 2.0 - 0.5) ** 2:
                line.append((0, 0, 0, 0))
                continue
            colour = (0x20, 0x50, 0xC0, 255)
            if d2 > (size / 2.0 - 0.5 - rim) ** 2:
                colour = (0x10, 0x28, 0x60, 255)
            gx, gy = (x + 0.5) / u - 0.5, (y + 0.5) / u - 0.5
            # two note heads, their stems and the beam
            for hx, hy in ((17, 32), (31, 29)):
                if ((gx - hx) / 4.5) ** 2 + ((gy - hy) / 3.5) ** 2 <= 1.0:
                    colour = (255, 255, 255, 255)
            if (19.5 <= gx <= 21.5 and 13 <= gy <= 32) or (33.5 <= gx <= 35.5 and 10 <= gy <= 29):
                colour = (255, 255, 255, 255)
            if 19.5 <= gx <= 35.5:
                top = 13 - (gx - 20) * 3 / 15.0
                if top - 0.5 <= gy <= top + 3.5:
                    colour = (255, 255, 255, 255)
            line.append(colour)
        rows.append(line)
    return png(size, size, rows)


def record_icon(frame=None, size=32):
    """A black record with grooves and a red label. With `frame` (0 to 7) a
    light gleam lies across it, turned by 22.5 degrees a frame (a gleam
    across the whole record looks the same after half a turn), so that the
    eight frames in turn make the record spin; without, it lies at rest."""
    import math
    rows = []
    c = (size - 1) / 2.0
    outer = size / 2.0 - 0.5
    for y in range(size):
        line = []
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > outer:
                line.append((0, 0, 0, 0))
                continue
            if r <= 1.5:
                colour = (0xF0, 0xF0, 0xF0)  # the hole
            elif r <= 6.0:
                colour = (0xC8, 0x20, 0x20)  # the label
            else:
                groove = int(r) % 3 == 0
                colour = (0x30, 0x30, 0x30) if groove else (0x14, 0x14, 0x14)
                if frame is not None:
                    angle = math.degrees(math.atan2(dy, dx)) % 180.0
                    gleam = (frame * 22.5) % 180.0
                    off = min(abs(angle - gleam), 180.0 - abs(angle - gleam))
                    if off < 12.0:
                        lift = int(0x70 * (1.0 - off / 12.0))
                        colour = tuple(min(255, v + lift) for v in colour)
            line.append(colour + (255,))
        rows.append(line)
    return png(size, size, rows)


def main():
    for name, rows in PICTURES.items():
        save(os.path.join(RES, "menu", name + ".png"), picture(rows))
    for name, rows in BUTTONS.items():
        up = palette_rows(rows, PALETTE, 16)
        for state, out in (("up", up), ("down", darker(up)), ("disabled", greyed(up))):
            save(os.path.join(RES, "buttons", "%s_%s.png" % (name, state)), png(16, 16, out))
    for size in PROGRAM_ICON_SIZES:
        save(os.path.join(RES, "icons", "sonvarik_%d.png" % size), program_icon(size))
    for frame in (2, 3, 4, 5):
        save(os.path.join(RES, "wizard", "picture%d.png" % frame), wizard_icon(frame))
    for frame in range(8):
        save(os.path.join(RES, "icons", "icon%d.png" % (101 + frame)), record_icon(frame))
    save(os.path.join(RES, "icons", "icon112.png"), record_icon())


if __name__ == "__main__":
    main()
