#!/usr/bin/env python3
"""Makes the start-up window's pictures, the click sound and the about-box
tune under resources/. Python 3 standard library only; the output is the same
on every run, so the files can be kept in the repository and remade at will.

    python3 scripts/make-resources.py
"""

import math
import os
import struct

from picturekit import mix, over, save, write_png

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RES = os.path.join(TOP, "resources")


# ---------------------------------------------------------------- pictures

def splash_pixel(x, y):
    # Night-blue sky to violet, a light band at the foot for the step text.
    top = (0.05, 0.08, 0.25)
    bottom = (0.32, 0.12, 0.45)
    c = mix(top, bottom, y / 260.0)
    # Two soft sound waves across the picture.
    for amp, period, phase, base, colour in ((18, 140, 0.0, 190, (0.35, 0.75, 0.95)),
                                             (12, 90, 1.7, 205, (0.95, 0.55, 0.85))):
        wy = base + amp * math.sin(2 * math.pi * x / period + phase) * math.exp(-((x - 250) / 220.0) ** 2)
        d = abs(y - wy)
        if d < 2.5:
            c = over(c, colour, 1.0 - d / 2.5)
    # A record on the left: dark disc, grooves, a coloured label.
    dx, dy = x - 100, y - 125
    r = math.hypot(dx, dy)
    if r < 88:
        edge = min(1.0, 88 - r)
        groove = 0.10 + 0.04 * (1 + math.sin(r * 1.6))
        shine = 0.10 * max(0.0, math.cos(math.atan2(dy, dx) * 2 - 0.8))
        disc = (groove + shine, groove + shine, groove + shine + 0.02)
        if r < 30:
            disc = mix((0.95, 0.72, 0.20), (0.90, 0.40, 0.15), r / 30.0)
        if r < 3:
            disc = (0.05, 0.05, 0.05)
        c = over(c, disc, edge)
    # The foot: a light band for the black step text.
    if y >= 262:
        c = mix((0.88, 0.89, 0.93), (0.78, 0.80, 0.86), (y - 262) / 38.0)
    elif y >= 259:
        c = mix(c, (0.95, 0.75, 0.30), 1.0)
    return c + (1.0,)


def note_pixel(colour, double):
    """An eighth note (or two joined notes) on a transparent 24 x 24 field."""
    def pixel(x, y):
        a = 0.0
        heads = ((8.0, 18.0),) if not double else ((6.0, 19.0), (17.0, 16.0))
        for hx, hy in heads:
            ex = (x - hx) / 4.2
            ey = (y - hy) / 3.0
            # Tilted oval head.
            rx = ex * math.cos(0.4) + ey * math.sin(0.4)
            ry = -ex * math.sin(0.4) + ey * math.cos(0.4)
            if rx * rx + ry * ry <= 1.0:
                a = 1.0
            sx = hx + 3.6
            if sx - 0.9 <= x <= sx + 0.9 and hy - 15.0 <= y <= hy:
                a = 1.0
        if not double:
            sx = heads[0][0] + 3.6
            if sx <= x <= sx + 6 and 3.0 + (x - sx) * 0.9 <= y <= 6.0 + (x - sx) * 0.9:
                a = 1.0
        else:
            x0, y0 = heads[0][0] + 3.6, heads[0][1] - 15.0
            x1, y1 = heads[1][0] + 3.6, heads[1][1] - 15.0
            if x0 - 0.9 <= x <= x1 + 0.9:
                ybeam = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
                if ybeam <= y <= ybeam + 3.0:
                    a = 1.0
        return colour + (a,)
    return pixel


def warning_pixel(x, y):
    """A rounded warning triangle with an exclamation mark, 32 x 32."""
    cx = 16.0
    # Triangle with apex (16, 3) and base y = 29, half width 14.
    inside = y <= 29 and y >= 3 and abs(x - cx) <= (y - 3) * 14.0 / 26.0
    if not inside:
        return (0.0, 0.0, 0.0, 0.0)
    border = (y > 26.5) or abs(x - cx) > (y - 3) * 14.0 / 26.0 - 2.2
    if border:
        return (0.55, 0.35, 0.0, 1.0)
    mark = (abs(x - cx) <= 1.6 and 10 <= y <= 20.5) or math.hypot(x - cx, y - 24) <= 1.8
    if mark:
        return (0.1, 0.1, 0.1, 1.0)
    return (1.0, 0.80, 0.15, 1.0)


def tick_pixel(x, y):
    """A green tick for the Ok button, 16 x 16."""
    def seg(px, py, ax, ay, bx, by):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(px - (ax + t * vx), py - (ay + t * vy))
    d = min(seg(x, y, 2.5, 8.5, 6.5, 12.5), seg(x, y, 6.5, 12.5, 13.5, 3.5))
    return (0.10, 0.55, 0.15, max(0.0, min(1.0, 2.0 - d)))


# ---------------------------------------------------------------- click

def make_click():
    """A short click: PCM, mono, 8 bits (unsigned), 22050 Hz."""
    rate = 22050
    count = 330  # 15 ms
    seed = 12345
    data = bytearray()
    for i in range(count):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        noise = (seed / 0x7FFFFFFF) * 2.0 - 1.0
        t = i / rate
        env = math.exp(-t * 420.0)
        v = env * (0.75 * math.sin(2 * math.pi * 2300 * t) + 0.25 * noise)
        data.append(max(0, min(255, int(round(128 + 100 * v)))))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", len(data)) + bytes(data)
    if len(data) % 2:
        body += b"\x00"
    return b"RIFF" + struct.pack("<I", len(body)) + body


# ---------------------------------------------------------------- tune

TPQ = 120
NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """"C4" -> 60, "F#3" -> 54."""
    sharp = 1 if "#" in name else 0
    return 12 * (int(name[-1]) + 1) + NOTE[name[0]] + sharp


def vlq(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def track(events):
    """events: (tick, bytes) in any order; returns an MTrk chunk."""
    events = sorted(events, key=lambda e: (e[0], e[1][0] & 0xF0 == 0x90))
    data = bytearray()
    now = 0
    for tick, ev in events:
        data += vlq(tick - now) + ev
        now = tick
    data += vlq(0) + b"\xFF\x2F\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + bytes(data)


def voice(channel, program, notes, velocity, name):
    """notes: (pitch name or None for a rest, length in eighths)."""
    ev = [(0, b"\xFF\x03" + vlq(len(name)) + name.encode("ascii")),
          (0, bytes([0xC0 | channel, program]))]
    t = 0
    for n, eighths in notes:
        length = eighths * TPQ // 2
        if n:
            for p in n.split("+"):
                ev.append((t, bytes([0x90 | channel, pitch(p), velocity])))
                ev.append((t + length - 6, bytes([0x80 | channel, pitch(p), 0])))
        t += length
    return track(ev)


def make_tune():
    conductor = track([
        (0, b"\xFF\x03\x08Sonvarik"),
        (0, b"\xFF\x58\x04\x04\x02\x18\x08"),
        (0, b"\xFF\x51\x03" + struct.pack(">I", 60000000 // 132)[1:]),
    ])
    melody = [
        ("E4", 2), ("G4", 2), ("C5", 4),
        ("B4", 1), ("A4", 1), ("G4", 2), ("E4", 4),
        ("F4", 2), ("A4", 2), ("D5", 4),
        ("C5", 1), ("B4", 1), ("A4", 2), ("G4", 4),
        ("E5", 2), ("D5", 1), ("C5", 1), ("D5", 2), ("G4", 2),
        ("C5", 2), ("B4", 1), ("A4", 1), ("B4", 4),
        ("A4", 2), ("C5", 2), ("F5", 2), ("E5", 1), ("D5", 1),
        ("C5", 8),
    ]
    bass = []
    for root, fifth in (("C3", "G2"), ("C3", "G2"), ("F2", "C3"), ("G2", "D3"),
                        ("C3", "G2"), ("G2", "D3"), ("F2", "C3"), ("C3", None)):
        bass += [(root, 4), (fifth, 4)] if fifth else [(root, 8)]
    chords = [("E4+G4", 8), ("E4+G4", 8), ("F4+A4", 8), ("D4+G4", 8),
              ("E4+G4", 8), ("D4+G4", 8), ("F4+A4", 8), ("E4+G4", 8)]
    tracks = [conductor,
              voice(0, 11, melody, 96, "Melody"),      # vibraphone
              voice(1, 32, bass, 84, "Bass"),          # acoustic bass
              voice(2, 89, chords, 52, "Pad")]         # warm pad
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), TPQ)
    return header + b"".join(tracks)


def main():
    write_png(os.path.join(RES, "splash", "splash.png"), 400, 300, splash_pixel, samples=2)
    for i, (colour, double) in enumerate((((0.95, 0.85, 0.35), False),
                                          ((0.55, 0.85, 1.00), True),
                                          ((1.00, 0.60, 0.85), False)), start=1):
        write_png(os.path.join(RES, "splash", "note%d.png" % i), 24, 24, note_pixel(colour, double), samples=4)
    write_png(os.path.join(RES, "legal", "warning.png"), 32, 32, warning_pixel, samples=4)
    write_png(os.path.join(RES, "legal", "ok.png"), 16, 16, tick_pixel, samples=4)
    save(os.path.join(RES, "sounds", "click.wav"), make_click())
    save(os.path.join(RES, "sounds", "tune.mid"), make_tune())


if __name__ == "__main__":
    main()
