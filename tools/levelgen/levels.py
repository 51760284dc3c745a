"""Every level of the three worlds, the rider templates and the sound controllers.

Run from anywhere: python3 tools/levelgen/levels.py. The JSON it writes under content/ is what the game
loads; content/build.json gets the levels in world order, other scenes keep their places. A level is a short
function in airport.py, forest.py or water.py. A change to a level's pieces or a rider's tuning can undo its
replays: check them with velk_replaysearch --check, and search them again where they no longer finish
(tools/levelgen/search_replays.sh)."""
import json
import os
import re
import sys

import airport
import forest
import rider
import water
from common import CONTENT
from medals import write_medals
from scene import write_sound_controllers
from world import LEVELS


def write_build():
    path = f"{CONTENT}/build.json"
    with open(path) as f:
        build = json.load(f)
    levels = [name for name, _, _ in LEVELS]
    level_like = ("AirportLevel", "ForestLevel", "WaterLevel")
    others = [s for s in build["scenes"] if not s.startswith(level_like)]
    # The levels go where the first level stood (after the menus, before the demo scenes).
    first = next((i for i, s in enumerate(build["scenes"]) if s.startswith(level_like)), len(others))
    head = [s for s in build["scenes"][:first] if not s.startswith(level_like)]
    tail = [s for s in others if s not in head]
    build["scenes"] = head + levels + tail
    with open(path, "w") as f:
        json.dump(build, f, indent=2)
        f.write("\n")


def replay_time(name):
    """The level clock at the finish of the first rider's replay (the ride starts at the second tap, 0.3 s),
    or None without a replay."""
    path = f"{CONTENT}/replays/{name}.txt"
    if not os.path.exists(path):
        return None
    with open(path) as f:
        m = re.search(r"finishes at ([0-9.]+) s", f.readline())
    return round(float(m.group(1)) - 0.3, 1) if m else None


def par_table():
    """The README's table: par time, the score and coins it pays (1000 / T and score / T, halves to even)."""
    lines = ["| level | idea | par (s) | score | coins |", "|---|---|---|---|---|"]
    for name, guess, idea in LEVELS:
        par = replay_time(name) or guess
        score = round(1000 / par)
        lines.append("| %s | %s | %.1f | %d | %d |" % (name, idea, par, score, round(score / par)))
    return "\n".join(lines)


def main():
    rider.main()
    write_sound_controllers()
    airport.build()
    forest.build()
    water.build()
    write_build()
    write_medals([(name, guess) for name, guess, _ in LEVELS], [spec["name"] for spec in rider.RIDERS])
    if "--table" in sys.argv:
        print(par_table())


if __name__ == "__main__":
    sys.exit(main())
