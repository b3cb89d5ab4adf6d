#!/usr/bin/env python3
"""Makes the screens' pictures as PNGs beside this file.

The feature pop-ups and the extra tray show the board's own models: each scene under
assets/scenes/pictures/ is drawn by the game twice, once on black and once on white, and
the two frames give every pixel its colour and how much it covers. The tutorial's hand,
the locked button's padlock and the hard level's skull are drawn here. Run again after changing a model or a
shape, with the built game:
    assets/sprites/screens/make_pictures.py build/default/src/app/cellrally"""
import json
import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
assets = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.dirname(here))
from drawing import capsule, circle, inset, minus, png, poly, read_png, render, rrect, union  # noqa: E402

SIZE = 256  # pixels of every picture (the longer side of a model picture)
FRAME = 512  # pixels of the frames the game draws

NAVY = (0.13, 0.2, 0.38)
WHITE = (1, 1, 1)
SLEEVE = (0.22, 0.47, 0.96)
NAIL = (0.99, 0.86, 0.86)
GOLD = (0.99, 0.84, 0.2)
GREEN = (0.27, 0.8, 0.35)
RED = (0.93, 0.26, 0.26)


def frame(game, scene, clear):
    """The scene drawn by the game on a background of `clear`, as RGBA bytes."""
    with open(os.path.join(assets, scene)) as f:
        data = json.load(f)
    for o in data["objects"]:
        for c in o.get("components", []):
            if c["type"] == "Camera":
                c["clearColor"] = [clear, clear, clear, 1]
    copy = os.path.join(os.path.dirname(os.path.join(assets, scene)), ".matte.scene.json")
    with tempfile.TemporaryDirectory() as tmp:
        shot = os.path.join(tmp, "frame.png")
        try:
            with open(copy, "w") as f:
                json.dump(data, f)
            run = subprocess.run([game, "--scene", os.path.relpath(copy, assets), "--window", f"{FRAME}x{FRAME}",
                                  "--mute", "--data-dir", tmp, "--seed", "1", "--screenshot", shot, "--at", "0.5"],
                                 capture_output=True, text=True)
            if run.returncode != 0:
                raise SystemExit(f"{scene}: the game failed to draw it:\n{run.stdout}{run.stderr}")
        finally:
            os.remove(copy)
        w, h, pixels = read_png(shot)
    if (w, h) != (FRAME, FRAME):
        raise SystemExit(f"{scene}: the game drew {w} x {h}, not {FRAME} x {FRAME}")
    return pixels


def matte(black, white):
    """Premultiplied RGBA floats from the same frame on black and on white."""
    out = []
    for i in range(0, len(black), 4):
        cover = sum(1 - (white[i + c] - black[i + c]) / 255 for c in range(3)) / 3
        cover = min(max(cover, 0.0), 1.0)
        out.append((black[i] / 255, black[i + 1] / 255, black[i + 2] / 255, cover))
    return out


def crop(pix, w, h, square, margin=0.04):
    """What covers anything, with a margin (in a square box when `square`), resampled so
    that its longer side is SIZE."""
    xs = [i % w for i, p in enumerate(pix) if p[3] > 0.03]
    ys = [i // w for i, p in enumerate(pix) if p[3] > 0.03]
    x0, x1, y0, y1 = min(xs), max(xs) + 1, min(ys), max(ys) + 1
    side = max(x1 - x0, y1 - y0) * (1 + 2 * margin)
    half = (side / 2, side / 2) if square else ((x1 - x0) / 2 + side * margin, (y1 - y0) / 2 + side * margin)
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    x0, x1, y0, y1 = cx - half[0], cx + half[0], cy - half[1], cy + half[1]
    step = max(x1 - x0, y1 - y0) / SIZE
    ow, oh = round((x1 - x0) / step), round((y1 - y0) / step)
    out = [0] * (ow * oh * 4)
    n = 3  # samples per output pixel side
    for py in range(oh):
        for px in range(ow):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    x = int(x0 + (px + (sx + 0.5) / n) * step)
                    y = int(y0 + (py + (sy + 0.5) / n) * step)
                    if 0 <= x < w and 0 <= y < h:
                        p = pix[y * w + x]
                        for c in range(4):
                            acc[c] += p[c]
            a = acc[3] / (n * n)
            i = (py * ow + px) * 4
            if a > 0:
                out[i:i + 4] = [round(min(acc[c] / acc[3], 1) * 255) for c in range(3)] + [round(a * 255)]
    return ow, oh, out


def over(base, top):
    """`top` (straight RGBA bytes) painted over `base`, in place."""
    for i in range(0, len(base), 4):
        a = top[i + 3] / 255
        if not a:
            continue
        under = base[i + 3] / 255
        cover = a + under * (1 - a)
        for c in range(3):
            base[i + c] = round((top[i + c] * a + base[i + c] * under * (1 - a)) / cover)
        base[i + 3] = round(cover * 255)


def model_picture(game, scene, square=False):
    return crop(matte(frame(game, scene, 0), frame(game, scene, 1)), FRAME, FRAME, square)


def outlined(shape, width, fill):
    return [(shape, NAVY), (inset(shape, width), fill)]


def hand():
    """A gloved hand pointing down, its fingertip at the bottom middle."""
    cuff = rrect(76, 8, 196, 50, 12)
    palm = union(rrect(70, 40, 200, 168, 44), circle(150, 160, 26), circle(184, 146, 24))
    thumb = capsule(84, 96, 50, 144, 20)
    finger = rrect(100, 104, 146, 246, 23)
    nail = rrect(109, 210, 137, 236, 11)
    layers = outlined(union(palm, thumb), 7, WHITE) + outlined(finger, 7, WHITE) + [(nail, NAIL)]
    layers += outlined(cuff, 7, SLEEVE)
    return render(layers, SIZE, SIZE)


def padlock():
    """A padlock whose wide body leaves room for the level it opens at."""
    shackle = minus(rrect(64, 10, 192, 150, 64), rrect(88, 34, 168, 150, 40))
    body = rrect(18, 96, 238, 240, 34)
    return render(outlined(shackle, 7, (0.8, 0.83, 0.9)) + outlined(body, 8, GOLD), SIZE, SIZE)


def skull():
    """The hard level's warning: a white skull on a red disc."""
    disc = circle(128, 128, 124)
    head = union(circle(128, 108, 70), rrect(84, 120, 172, 196, 18))
    eyes = union(circle(100, 116, 19), circle(156, 116, 19))
    nose = poly([(128, 140), (116, 162), (140, 162)])
    teeth = union(*[rrect(x, 176, x + 3, 198, 1) for x in (108, 126, 144)])
    layers = outlined(disc, 8, RED) + outlined(head, 7, WHITE) + [(eyes, NAVY), (nose, NAVY), (teeth, NAVY)]
    return render(layers, SIZE, SIZE)


def plus_badge():
    """The extra tray's green plus, in the top right corner."""
    disc = circle(206, 50, 44)
    cross = union(rrect(184, 43, 228, 57, 5), rrect(199, 28, 213, 72, 5))
    return render(outlined(disc, 6, GREEN) + [(cross, WHITE)], SIZE, SIZE)


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: make_pictures.py PATH-TO-CELLRALLY")
    game = sys.argv[1]
    for name in ["dead_cells", "linked_floors", "chargers"]:
        png(os.path.join(here, f"feature_{name}.png"), *model_picture(game, f"scenes/pictures/{name}.scene.json"))
    _, _, tray = model_picture(game, "scenes/pictures/extra_tray.scene.json", square=True)
    over(tray, plus_badge())
    png(os.path.join(here, "extra_tray.png"), SIZE, SIZE, tray)
    png(os.path.join(here, "hand.png"), SIZE, SIZE, hand())
    png(os.path.join(here, "padlock.png"), SIZE, SIZE, padlock())
    png(os.path.join(here, "skull.png"), SIZE, SIZE, skull())


main()
