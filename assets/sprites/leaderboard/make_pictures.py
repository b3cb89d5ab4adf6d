#!/usr/bin/env python3
"""Draws the results board's car pictures and the row outline as PNGs beside this file.

Each car type has a picture (wheels, windows, a grey body with a dark rim) and a paint
layer (the body panels alone, white, tinted per rival in the game). The player's car is
drawn once, in its own orange. Run again after changing a shape."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from drawing import circle, inset, minus, png, poly, render, rrect, union  # noqa: E402

W, H = 256, 128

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
    png(os.path.join(here, f"car_{name}.png"), W, H, render(layers, W, H))
    png(os.path.join(here, f"car_{name}_paint.png"), W, H, render([(panels, WHITE)], W, H))
layers, _ = car_layers(CARS["sedan"], PLAYER)
png(os.path.join(here, "car_player.png"), W, H, render(layers, W, H))
ring = minus(rrect(0, 0, 64, 64, 22), rrect(7, 7, 57, 57, 16))
png(os.path.join(here, "row_outline.png"), 64, 64, render([(ring, WHITE)], 64, 64))
