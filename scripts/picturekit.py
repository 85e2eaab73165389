"""What the picture scripts (scripts/make-*.py) share: the PNG writer, the
file saver, the supersampled drawing of a picture given as a function of the
point, the shapes such pictures are drawn from, and the colour helpers.
Python 3 standard library only; every output is the same on every run."""

import math
import os
import struct
import zlib


# ---------------------------------------------------------------- files

def png(width, height, rgba_rows):
    """An 8-bit RGBA PNG of rows of (r, g, b, a) tuples in 0..255."""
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


def write_png(path, width, height, pixel, samples=3):
    """Writes an RGBA PNG; pixel(x, y) gives (r, g, b, a) in 0..1 for a point
    of the picture, averaged over samples x samples points per pixel."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    r, g, b, a = pixel(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = samples * samples
            alpha = acc[3] / n
            if alpha > 0:
                colour = [c / acc[3] for c in acc[:3]]
            else:
                colour = [0.0, 0.0, 0.0]
            row.append(tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in colour + [alpha]))
        rows.append(row)
    save(path, png(width, height, rows))


# ---------------------------------------------------------------- colours

def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def over(dst, src, alpha):
    """src with coverage alpha drawn over the opaque colour dst."""
    return mix(dst, src, alpha)


def palette_rows(rows, palette, size):
    """A size x size picture written as text, one character a pixel, each
    character a colour of `palette` (None: transparent)."""
    assert len(rows) == size and all(len(r) == size for r in rows), rows
    out = []
    for row in rows:
        line = []
        for ch in row:
            colour = palette[ch]
            line.append((0, 0, 0, 0) if colour is None else colour + (255,))
        out.append(line)
    return out


# ---------------------------------------------------------------- shapes
#
# A picture is a list of (inside(x, y), colour) drawn in order; a point takes
# the colour of the last shape that holds it.

def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x < x1 and y0 <= y < y1


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def segment(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        px, py = x0 + t * dx, y0 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2.0) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def arc(cx, cy, r, width, a0, a1):
    """A ring piece between the angles a0 and a1 (degrees, 0 to the right,
    counter-clockwise on screen)."""
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > width / 2.0:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx))
        return a0 <= a <= a1
    return inside


def framed_rect(x0, y0, x1, y1, fill, outline, t=1.0):
    return [(rect(x0, y0, x1, y1), outline), (rect(x0 + t, y0 + t, x1 - t, y1 - t), fill)]


def mirrored(shapes, width):
    return [((lambda f: lambda x, y: f(width - x, y))(f), c) for f, c in shapes]


def pixel_of(shapes):
    def pixel(x, y):
        colour = None
        for inside, c in shapes:
            if inside(x, y):
                colour = c
        if colour is None:
            return (0.0, 0.0, 0.0, 0.0)
        return colour + (1.0,)
    return pixel
