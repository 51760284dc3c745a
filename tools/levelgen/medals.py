"""Medal times of every level, from the replays that prove it.

Gold is the best proven time on the level (the fastest finish among its riders' replays) rounded up to the
next half second, so a clean run as good as the best replay earns it. Silver allows a quarter more than gold,
bronze 60 % more, each rounded up to the next half second. A level without any replay falls back on its par
guess."""
import json
import math
import os
import re

from common import CONTENT

SILVER = 1.25
BRONZE = 1.6
RIDE_START = 0.3  # the level clock starts at the tutorial's second tap


def up_to_half(t):
    return math.ceil(t * 2 - 1e-9) / 2


def replay_time(path):
    """The level clock at the finish of a replay, or None without one (or without its header)."""
    if not os.path.exists(path):
        return None
    with open(path) as f:
        m = re.search(r"finishes at ([0-9.]+) s", f.readline())
    return round(float(m.group(1)) - RIDE_START, 2) if m else None


def best_time(level, riders):
    """The fastest proven finish of the level among the riders' replays (the first rider's file has no suffix)."""
    times = []
    for i, name in enumerate(riders):
        suffix = "" if i == 0 else "." + name
        t = replay_time(f"{CONTENT}/replays/{level}{suffix}.txt")
        if t is not None:
            times.append(t)
    return min(times) if times else None


def medals_for(best):
    gold = up_to_half(best)
    silver = max(up_to_half(gold * SILVER), gold + 0.5)
    bronze = max(up_to_half(gold * BRONZE), silver + 0.5)
    return {"gold": gold, "silver": silver, "bronze": bronze}


def write_medals(levels, riders):
    """levels: (scene name, par guess) in build order."""
    out = {}
    for name, guess in levels:
        best = best_time(name, riders)
        if best is None:
            print(f"medals: {name} has no replay; its medals rest on the par guess {guess} s")
            best = guess
        out[name] = medals_for(best)
    with open(f"{CONTENT}/medals.json", "w") as f:
        json.dump(out, f, indent=2)
        f.write("\n")
    return out
