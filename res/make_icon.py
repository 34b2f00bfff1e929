#!/usr/bin/env python3
"""Draws the application icon, a yellow folder with a magnifying glass, into tarnel.ico.

    python3 res/make_icon.py [OUT.ico]

Run it after changing the picture; the build only embeds the .ico kept beside this script.
Standard library only, and the same bytes on every run.

Each size is drawn on its own pixel grid: folder edges snap to whole pixels, strokes are
at least one pixel wide and small sizes leave out details that would only blur. Every pixel
is the average of k x k point samples, which gives the anti-aliasing.
"""

import math
import os
import struct
import sys
import zlib

SIZES_PALETTED = (48, 32, 24, 16)
SIZES_TRUECOLOUR = (256, 48, 32, 24, 16)

# The 16-colour standard VGA palette in the order Windows uses for 4-bit images.
VGA16 = (
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
)
# The VGA colours the picture is mapped to: black, olive, silver, grey, yellow and white.
# Left free, the dark greys of the lens and the edge mixes drift to navy, teal and maroon dots.
VGA16_USED = (0, 3, 7, 8, 11, 15)


def median_cut(colours, count):
    """Up to count colours that stand for the given (r, g, b) list, each box split at its median."""
    boxes = [sorted(colours)]
    while len(boxes) < count:
        best, best_span, best_channel = None, 0, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for ch in range(3):
                lo = min(c[ch] for c in box)
                hi = max(c[ch] for c in box)
                if hi - lo > best_span:
                    best, best_span, best_channel = i, hi - lo, ch
        if best is None:
            break
        box = sorted(boxes[best], key=lambda c: (c[best_channel], c))
        half = len(box) // 2
        # never cut between two equal values, so a box holds each colour whole
        while half < len(box) and box[half][best_channel] == box[half - 1][best_channel]:
            half += 1
        if half == len(box):
            half = len(box) // 2
            while half > 0 and box[half][best_channel] == box[half - 1][best_channel]:
                half -= 1
        boxes[best:best + 1] = [box[:half], box[half:]]
    return [tuple(round(sum(c[ch] for c in box) / len(box)) for ch in range(3)) for box in boxes]


def adaptive_palette(rows):
    """256 entries: black first (the colour under the mask), then the image's own colours."""
    opaque = [(r, g, b) for row in rows for r, g, b, a in row if a >= 128]
    if len(set(opaque)) <= 255:
        colours = sorted(set(opaque))
    else:
        colours = median_cut(opaque, 255)
    pal = [(0, 0, 0)] + colours
    return tuple(pal + [(0, 0, 0)] * (256 - len(pal)))


# ---------------------------------------------------------------- signed distances
# Every shape is a signed distance in pixels (negative inside), so a stroke of width w
# is simply "d <= 0" painted first and "d <= -w" painted over it.

def sd_round_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sd(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return sd


def sd_convex(points):
    """Convex polygon, points clockwise on screen (y down). Exact inside, a bound outside."""
    edges = []
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        length = math.hypot(bx - ax, by - ay)
        # outward normal of a clockwise edge with y pointing down
        edges.append((ax, ay, (by - ay) / length, -(bx - ax) / length))

    def sd(x, y):
        return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
    return sd


def sd_circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def sd_capsule(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    dd = dx * dx + dy * dy

    def sd(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / dd))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - r
    return sd


def sd_union(*parts):
    return lambda x, y: min(p(x, y) for p in parts)


def sd_intersect(*parts):
    return lambda x, y: max(p(x, y) for p in parts)


def sd_ring(cx, cy, r_outer, width):
    mid = r_outer - width / 2
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - mid) - width / 2


# ---------------------------------------------------------------- the picture

def lerp(c0, c1, t):
    t = max(0.0, min(1.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def vertical(c0, c1, y0, y1):
    """Paint that runs from c0 at y0 to c1 at y1."""
    return lambda x, y: lerp(c0, c1, (y - y0) / (y1 - y0))


def solid(c):
    return lambda x, y: c


OUTLINE = (0x8A, 0x58, 0x00, 1.0)
BACK_TOP = (0xF0, 0xB0, 0x28, 1.0)
BACK_BOTTOM = (0xD8, 0x8E, 0x10, 1.0)
FRONT_TOP = (0xFF, 0xE0, 0x70, 1.0)
FRONT_BOTTOM = (0xFB, 0xBE, 0x1E, 1.0)
FRONT_LIGHT = (0xFF, 0xF2, 0xB8, 1.0)
PAPER = (0xFF, 0xFF, 0xFF, 1.0)
PAPER_EDGE = (0x9E, 0x9E, 0x9E, 1.0)
RING_OUTER = (0x2A, 0x2E, 0x31, 1.0)
RING_INNER = (0x67, 0x72, 0x78, 1.0)
GLASS = (0xBF, 0xE3, 0xFF, 0.7)
GLINT = (0xFF, 0xFF, 0xFF, 0.85)
HANDLE = (0x4E, 0x34, 0x2E, 1.0)
HANDLE_LIGHT = (0x8D, 0x6E, 0x63, 1.0)
COLLAR = (0x90, 0xA4, 0xAE, 1.0)


def layers(n):
    """The shapes of an n-pixel image, bottom first: (signed distance, paint, bounding box)."""
    def snap(v):
        return float(round(v * n))

    w = float(max(1, round(n / 32)))          # folder outline width
    r = max(w, n * 0.035)                     # corner radius
    left, right = snap(0.04), snap(0.86)
    tab_top, back_top = snap(0.10), snap(0.20)
    front_top, bottom = snap(0.33), snap(0.82)
    tab_right = snap(0.34)
    slope = back_top - tab_top

    tab = sd_intersect(
        sd_convex([(left, tab_top), (tab_right, tab_top),
                   (tab_right + slope, back_top + w), (left, back_top + w)]),
        sd_round_rect(left, tab_top, right, bottom, r))
    back = sd_union(tab, sd_round_rect(left, back_top, right, bottom, r))
    front = sd_round_rect(left, front_top, right, bottom, r)

    box_folder = (left, tab_top, right, bottom)
    out = [
        (back, solid(OUTLINE), box_folder),
        (lambda x, y: back(x, y) + w, vertical(BACK_TOP, BACK_BOTTOM, back_top, bottom), box_folder),
    ]
    if n >= 24:
        # a sheet of paper showing between the back and the front
        px0, px1 = left + 2 * w + snap(0.03), right - 2 * w - snap(0.03)
        py0 = back_top + max(w, snap(0.04))
        paper = sd_round_rect(px0, py0, px1, front_top + w, w)
        box_paper = (px0, py0, px1, front_top + w)
        out += [
            (paper, solid(PAPER_EDGE), box_paper),
            (lambda x, y: paper(x, y) + w, solid(PAPER), box_paper),
        ]
    box_front = (left, front_top, right, bottom)
    out += [
        (front, solid(OUTLINE), box_front),
        (lambda x, y: front(x, y) + w, vertical(FRONT_TOP, FRONT_BOTTOM, front_top, bottom), box_front),
    ]
    if n >= 32:
        light = sd_intersect(lambda x, y: front(x, y) + w,
                             lambda x, y: y - (front_top + 2 * w))
        out.append((light, solid(FRONT_LIGHT), box_front))

    # magnifying glass at the lower right; its strokes never get thinner than the folder's
    cx, cy, ro = 0.63 * n, 0.60 * n, 0.235 * n
    ring_w = max(1.5 * w, 0.065 * n)
    ri = ro - ring_w
    hr = max(1.0, 0.055 * n)
    d = math.sqrt(0.5)
    hx0, hy0 = cx + (ro - ring_w / 2) * d, cy + (ro - ring_w / 2) * d
    hx1, hy1 = 0.935 * n - hr * d, 0.935 * n - hr * d
    box_handle = (hx0 - hr, hy0 - hr, hx1 + hr, hy1 + hr)
    box_lens = (cx - ro, cy - ro, cx + ro, cy + ro)

    out.append((sd_capsule(hx0, hy0, hx1, hy1, hr), solid(HANDLE), box_handle))
    if n >= 32:
        # a lighter streak along the handle, and a metal collar where it meets the ring
        off = hr * 0.35
        streak = sd_capsule(hx0 - off * d, hy0 + off * d, hx1 - off * d, hy1 + off * d, hr * 0.3)
        out.append((streak, solid(HANDLE_LIGHT), box_handle))
        t = ring_w / math.hypot(hx1 - hx0, hy1 - hy0)
        collar = sd_capsule(hx0, hy0, hx0 + (hx1 - hx0) * t, hy0 + (hy1 - hy0) * t, hr * 1.15)
        out.append((collar, solid(COLLAR), box_handle))
    out.append((sd_circle(cx, cy, ri), solid(GLASS), box_lens))
    if n >= 24:
        gx, gy = cx - ri * 0.38, cy - ri * 0.38
        glint = sd_intersect(sd_circle(gx, gy, ri * 0.34), sd_circle(cx, cy, ri - w))
        out.append((glint, solid(GLINT), box_lens))
    out.append((sd_ring(cx, cy, ro, ring_w), solid(RING_OUTER), box_lens))
    if n >= 32:
        # a lighter inner rim; two flat tones stay clean when mapped to 16 colours
        rim = ring_w * 0.45
        out.append((sd_ring(cx, cy, ri + rim, rim), solid(RING_INNER), box_lens))
    return out


def render(n):
    """RGBA rows (top first) of the n-pixel image, straight alpha, each channel 0-255."""
    k = 8 if n <= 48 else 4
    shapes = layers(n)
    offsets = [(i + 0.5) / k for i in range(k)]
    count = k * k
    rows = []
    for py in range(n):
        row = []
        live_y = [s for s in shapes if s[2][1] - 1 <= py <= s[2][3] + 1]
        for px in range(n):
            live = [s for s in live_y if s[2][0] - 1 <= px <= s[2][2] + 1]
            sr = sg = sb = sa = 0.0
            if live:
                for oy in offsets:
                    y = py + oy
                    for ox in offsets:
                        x = px + ox
                        r = g = b = a = 0.0   # premultiplied, composited bottom up
                        for sd, paint, _ in live:
                            if sd(x, y) <= 0.0:
                                cr, cg, cb, ca = paint(x, y)
                                keep = 1.0 - ca
                                r = cr * ca + r * keep
                                g = cg * ca + g * keep
                                b = cb * ca + b * keep
                                a = ca + a * keep
                        sr += r
                        sg += g
                        sb += b
                        sa += a
            alpha = sa / count
            if alpha <= 0.0:
                row.append((0, 0, 0, 0))
                continue
            row.append((round(sr / sa), round(sg / sa), round(sb / sa), round(alpha * 255)))
        rows.append(row)
    return rows


# ---------------------------------------------------------------- file formats

def to_lab(rgb):
    """CIE L*a*b* (D65) of an sRGB colour, so "nearest" means nearest to the eye."""
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116
    fx, fy, fz = f(x), f(y), f(z)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def nearest(palette_lab, rgb, allowed):
    # Lightness counts double: with 16 colours the shapes survive by light and dark, not hue.
    l0, a0, b0 = to_lab(rgb)
    best, best_d = 0, None
    for i in allowed:
        l, a, b = palette_lab[i]
        d = 2 * (l - l0) ** 2 + (a - a0) ** 2 + (b - b0) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def mask_rows(rows):
    """AND mask, bottom row first, 1 where the image is transparent; rows padded to 4 bytes."""
    n = len(rows)
    stride = ((n + 31) // 32) * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, px in enumerate(row):
            if px[3] < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def bitmap_header(n, bpp, image_size, colours):
    return struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, bpp, 0, image_size, 0, 0, colours, 0)


def bmp_paletted(rows, palette, bpp, allowed=None):
    n = len(rows)
    stride = ((n * bpp + 31) // 32) * 4
    palette_lab = [to_lab(c) for c in palette]
    if allowed is None:
        allowed = range(len(palette))
    cache = {}
    xor = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (r, g, b, a) in enumerate(row):
            # Transparent pixels are black under a set mask bit; partly covered edge
            # pixels keep their own straight colour, the dark edge of their shape.
            if a < 128:
                index = 0
            else:
                index = cache.get((r, g, b))
                if index is None:
                    index = cache[(r, g, b)] = nearest(palette_lab, (r, g, b), allowed)
            if bpp == 8:
                line[x] = index
            else:
                line[x // 2] |= index << (4 if x % 2 == 0 else 0)
        xor += line
    mask = mask_rows(rows)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for r, g, b in palette)
    return bitmap_header(n, bpp, len(xor) + len(mask), len(palette)) + pal + bytes(xor) + mask


def bmp_truecolour(rows):
    n = len(rows)
    xor = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            xor += bytes((b, g, r, a))
    mask = mask_rows(rows)
    return bitmap_header(n, 32, len(xor) + len(mask), 0) + bytes(xor) + mask


def png(rows):
    n = len(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

    raw = bytearray()
    prev = bytes(n * 4)
    for row in rows:
        cur = bytes(c for px in row for c in px)
        # Paeth filter on every row: good for gradients, and fixed so output never varies
        line = bytearray(len(cur))
        for i, v in enumerate(cur):
            a = cur[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            line[i] = (v - pred) & 0xFF
        raw += b'\x04' + line
        prev = cur
    ihdr = struct.pack('>IIBBBBB', n, n, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr)
            + chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def ico(entries):
    """entries: (size, bits per pixel, colour count, image bytes)."""
    head = struct.pack('<HHH', 0, 1, len(entries))
    offset = len(head) + 16 * len(entries)
    directory = bytearray()
    data = bytearray()
    for size, bpp, colours, image in entries:
        dim = 0 if size >= 256 else size
        directory += struct.pack('<BBBBHHII', dim, dim, colours, 0, 1, bpp, len(image), offset + len(data))
        data += image
    return head + bytes(directory) + bytes(data)


def main():
    out_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'tarnel.ico')
    if len(sys.argv) > 1:
        out_path = sys.argv[1]
    images = {n: render(n) for n in sorted(set(SIZES_PALETTED + SIZES_TRUECOLOUR))}
    entries = []
    for n in SIZES_PALETTED:
        entries.append((n, 4, 16, bmp_paletted(images[n], VGA16, 4, VGA16_USED)))
    for n in SIZES_PALETTED:
        entries.append((n, 8, 0, bmp_paletted(images[n], adaptive_palette(images[n]), 8)))
    for n in SIZES_TRUECOLOUR:
        image = png(images[n]) if n >= 256 else bmp_truecolour(images[n])
        entries.append((n, 32, 0, image))
    with open(out_path, 'wb') as f:
        f.write(ico(entries))


if __name__ == '__main__':
    main()
