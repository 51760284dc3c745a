"""A contact sheet of every level: one screenshot from the middle of each level's first replay, the worlds
in rows, tiled by velk_contactsheet.

    python3 tools/levelgen/contact_sheet.py [--build build] [--out build/contact-sheet.png]

Needs a build (velkmoto and velk_contactsheet) and the replays; runs without a display (offscreen EGL)."""
import argparse
import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def middle_script(replay_text, shot):
    """The replay with a screenshot half way between the start and the finish, sorted by time."""
    timed, head = [], []
    for line in replay_text.splitlines():
        m = re.match(r"at ([0-9.]+) (.*)", line)
        if m:
            timed.append((float(m.group(1)), line))
        elif line.strip():
            head.append(line)
    quit_at = max(t for t, l in timed if l.endswith("quit"))
    # The search writes the quit two seconds after the finish.
    mid = (quit_at - 2.0) / 2
    timed = [(t, l) for t, l in timed if not l.endswith("quit")]
    timed += [(mid, "at %.3f screenshot %s" % (mid, shot)), (mid + 0.05, "at %.3f quit" % (mid + 0.05))]
    timed.sort(key=lambda x: x[0])
    return "\n".join(head + [l for t, l in timed if t <= mid + 0.05]) + "\n"


def shoot(args, level, tmp):
    replay = os.path.join(ROOT, "content", "replays", level + ".txt")
    shot = os.path.join(tmp, level + ".png")
    if not os.path.exists(replay):
        print("%s: no replay, left blank" % level)
        return shot
    script = os.path.join(tmp, level + ".script.txt")
    with open(replay) as f, open(script, "w") as out:
        out.write(middle_script(f.read(), shot))
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    subprocess.run([os.path.join(args.build, "velkmoto"), "--headless", "--scene", level, "--save-dir",
                    os.path.join(tmp, level + ".save"), "--replay", script], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    return shot


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--out", default=None)
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    out = args.out or os.path.join(args.build, "contact-sheet.png")
    tmp = os.path.join(args.build, "contact-sheet")
    os.makedirs(tmp, exist_ok=True)
    with open(os.path.join(ROOT, "content", "build.json")) as f:
        levels = [s for s in json.load(f)["scenes"] if re.match(r"(Airport|Forest|Water)Level\d+$", s)]
    with ThreadPoolExecutor(args.jobs) as pool:
        shots = list(pool.map(lambda l: shoot(args, l, tmp), levels))
    per_row = max(1, sum(1 for l in levels if l.startswith("Airport")))
    return subprocess.run([os.path.join(args.build, "tools", "velk_contactsheet"), "--out", out, "--columns",
                           str(per_row), "--shrink", "4"] + shots).returncode


if __name__ == "__main__":
    sys.exit(main())
