#!/usr/bin/env python3
"""Draws the results board's car pictures and the row outline as PNGs beside this file.

Each car type has a picture (wheels, windows, a grey body with a dark rim) and a paint
layer (the body panels alone, white, tinted per rival in the game). The player's car is
drawn once, in its own orange. Run again after changing a shape."""
import math
import os
import struct
import zlib

W, H = 256, 128
SS = 3  # samples per pixel side


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    def chunk(kind, data):
        c = kind + data
        return struct.pack(">I", len(data)) + c + struct.pack(">I", zlib.crc32(c) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rrect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and x0 <= x <= x1 and y0 <= y <= y1
    return inside


def poly(points):
    def inside(x, y):
        n, c = len(points), False
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                c = not c
        return c
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def inset(shape, d):
    # A sample is inside the inset shape when the shape covers a ring of points around it.
    ring = [(d * math.cos(a), d * math.sin(a)) for a in [k * math.pi / 4 for k in range(8)]]
    return lambda x, y: shape(x, y) and all(shape(x + dx, y + dy) for dx, dy in ring)


def render(layers, w=W, h=H):
    """layers: (shape, (r, g, b)) drawn in order; y runs down in the picture."""
    out = [0] * (w * h * 4)
    for py in range(h):
        for px in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x, y = px + (sx + 0.5) / SS, py + (sy + 0.5) / SS
                    col = None
                    for shape, c in layers:
                        if shape(x, y):
                            col = c
                    if col:
                        acc[0] += col[0]; acc[1] += col[1]; acc[2] += col[2]; acc[3] += 1
            n = SS * SS
            if acc[3]:
                i = (py * w + px) * 4
                out[i:i + 4] = [round(acc[0] / acc[3] * 255), round(acc[1] / acc[3] * 255),
                                round(acc[2] / acc[3] * 255), round(acc[3] / n * 255)]
    return out


RIM = (0.13, 0.16, 0.24)
GREY = (0.62, 0.66, 0.72)
GLASS = (0.72, 0.88, 0.98)
TYRE = (0.12, 0.12, 0.14)
HUB = (0.80, 0.82, 0.86)
WHITE = (1, 1, 1)
PLAYER = (0.99, 0.55, 0.10)

# Side views facing right: body outline, windows, wheel centres and radius.
CARS = {
    "suv": dict(body=union(rrect(14, 44, 244, 100, 14), rrect(34, 14, 196, 60, 12)),
                windows=union(rrect(46, 24, 110, 50, 6), rrect(118, 24, 184, 50, 6)),
                wheels=[(66, 100), (196, 100)], r=22),
    "sedan": dict(body=union(rrect(8, 60, 248, 100, 16), poly([(62, 62), (92, 28), (176, 28), (212, 62)])),
                  windows=union(poly([(78, 58), (100, 36), (134, 36), (134, 58)]),
                                poly([(142, 58), (142, 36), (170, 36), (196, 58)])),
                  wheels=[(60, 100), (200, 100)], r=20),
    "hatchback": dict(body=union(rrect(20, 56, 236, 100, 16), poly([(40, 60), (48, 22), (150, 22), (200, 60)])),
                      windows=union(poly([(58, 54), (62, 32), (100, 32), (100, 54)]),
                                    poly([(108, 54), (108, 32), (146, 32), (180, 54)])),
                      wheels=[(68, 100), (190, 100)], r=21),
}


def car_layers(car, paint):
    wheels = union(*[circle(x, y, car["r"]) for x, y in car["wheels"]])
    hubs = union(*[circle(x, y, car["r"] * 0.45) for x, y in car["wheels"]])
    body = car["body"]
    layers = [(body, RIM), (inset(body, 4), paint), (car["windows"], GLASS), (wheels, TYRE), (hubs, HUB)]
    return layers, minus(minus(inset(body, 4), car["windows"]), wheels)


here = os.path.dirname(os.path.abspath(__file__))
for name, car in CARS.items():
    layers, panels = car_layers(car, GREY)
    png(os.path.join(here, f"car_{name}.png"), W, H, render(layers))
    png(os.path.join(here, f"car_{name}_paint.png"), W, H, render([(panels, WHITE)]))
layers, _ = car_layers(CARS["sedan"], PLAYER)
png(os.path.join(here, "car_player.png"), W, H, render(layers))
ring = minus(rrect(0, 0, 64, 64, 22), rrect(7, 7, 57, 57, 16))
png(os.path.join(here, "row_outline.png"), 64, 64, render([(ring, WHITE)], 64, 64))
