"""Records the line a good rider takes through each level, for the coins to follow it.

Rides each level's first-rider replay headless and keeps the bike's path (x, y every 0.1 s, from the start to
the finish) in tools/levelgen/lines/<Level>.json, which levels.py reads to place the coins. Re-run it after a
level's course or its first replay changes, then run levels.py:

    python3 tools/levelgen/coin_lines.py [--game build/velkmoto] [LEVEL...]"""
import json
import os
import re
import subprocess
import sys
import tempfile

from common import CONTENT, ROOT

LINES = os.path.join(os.path.dirname(__file__), "lines")
EVERY = 0.1
RIDE_START = 0.5  # after the tutorial's two taps


def watched(replay):
    """The replay with a dump every EVERY seconds of the ride, in time order as scripts must be."""
    head, timed = [], []
    for l in replay.splitlines():
        m = re.match(r"at ([0-9.]+) ", l)
        (timed if m else head).append((float(m.group(1)) if m else 0.0, l))
    quit_at = max(t for t, _ in timed)
    n = 0
    while RIDE_START + n * EVERY < quit_at:
        t = RIDE_START + n * EVERY
        timed.append((t, "at %.3f dump" % t))
        n += 1
    timed.sort(key=lambda e: e[0])  # stable: a dump comes after the keys of its moment
    return "\n".join([l for _, l in head] + [l for _, l in timed]) + "\n"


def ride_line(game, level):
    with open(f"{CONTENT}/replays/{level}.txt") as f:
        script = watched(f.read())
    with tempfile.TemporaryDirectory(prefix="velk-lines-%d-" % os.getpid()) as d:
        path, dumps = os.path.join(d, "input.txt"), os.path.join(d, "dump.jsonl")
        with open(path, "w") as f:
            f.write(script)
        subprocess.run([game, "--headless", "--scene", level, "--save-dir", os.path.join(d, "save"),
                        "--replay", path, "--dump", dumps], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        line = []
        with open(dumps) as f:
            for text in f:
                if not text.startswith("{"):
                    continue
                d = json.loads(text)
                p = d.get("player")
                if isinstance(p, dict):
                    line.append([round(p["position"][0], 2), round(p["position"][1], 2)])
                if "[info] Done" in d.get("log", []):
                    return line
    raise RuntimeError(f"{level}: the first replay does not reach the finish")


def main(argv):
    game = os.path.join(ROOT, "build", "velkmoto")
    if argv[:1] == ["--game"]:
        game, argv = argv[1], argv[2:]
    levels = argv
    if not levels:
        with open(f"{CONTENT}/build.json") as f:
            levels = [s for s in json.load(f)["scenes"] if "Level" in s]
    os.makedirs(LINES, exist_ok=True)
    for level in levels:
        line = ride_line(game, level)
        with open(os.path.join(LINES, level + ".json"), "w") as f:
            json.dump(line, f, separators=(",", ":"))
            f.write("\n")
        print(f"{level}: {len(line)} points, x {line[0][0]} to {line[-1][0]}")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
