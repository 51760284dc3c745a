"""Coin pickups along the line a good rider takes: the bike's path in the level's first replay, recorded by
coin_lines.py in lines/<Level>.json. Coins come in short strings, one string every STRING_EVERY metres of the
path, so a rider on that line picks each string up in one go and the HUD's counter counts it."""
import json
import math
import os

from common import obj, r
from decor import rotate

LINES = os.path.join(os.path.dirname(__file__), "lines")
STRING_EVERY = 55.0  # metres of path from the start of one string to the next
STRING_COINS = 5
SPACING = 1.6        # metres of path between two coins of a string
FIRST = 25.0         # the first string this far along: the rider is under way
LAST = 15.0          # and none this close to the finish
ABOVE = 0.55         # the coin above the bike's origin: at the rider's chest


def load_line(level):
    path = os.path.join(LINES, level + ".json")
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def points_along(line, distances):
    """The points of the path at the given path lengths (ascending)."""
    out, walked, i = [], 0.0, 0
    for want in distances:
        while i + 1 < len(line):
            (ax, ay), (bx, by) = line[i], line[i + 1]
            seg = math.hypot(bx - ax, by - ay)
            if walked + seg >= want:
                f = (want - walked) / seg if seg > 0 else 0.0
                out.append((ax + (bx - ax) * f, ay + (by - ay) * f))
                break
            walked += seg
            i += 1
    return out


def coin(name, x, y):
    face = obj("Face", rot=(90, 0, 0), scale=(0.7, 0.08, 0.7),
               components=[{"type": "MeshRenderer", "mesh": "Cylinder", "material": {"asset": "Coin"}},
                           rotate((0, 180, 0), "World")])
    return obj(name, pos=(x, y + ABOVE, 0),
               components=[{"type": "BoxCollider", "size": [1.0, 1.4, 3.0], "isTrigger": True},
                           {"type": "CoinPickup"}],
               children=[face])


def coins(level):
    """The level's coin objects, or none while its line is not recorded."""
    line = load_line(level)
    if not line:
        print(f"coins: {level} has no recorded line (tools/levelgen/coin_lines.py); no coins")
        return []
    length = sum(math.hypot(b[0] - a[0], b[1] - a[1]) for a, b in zip(line, line[1:]))
    wanted = []
    start = FIRST
    while start + SPACING * (STRING_COINS - 1) < length - LAST:
        wanted += [start + SPACING * k for k in range(STRING_COINS)]
        start += STRING_EVERY
    return [coin("Coin%d" % (i + 1), *r(list(p), 2)) for i, p in enumerate(points_along(line, wanted))]
