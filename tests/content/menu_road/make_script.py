"""Writes road.txt: from a fresh save, the splash, the menus to Airport level 1, the level ridden with the
shipped replay's inputs, the score card, and back through the menus to the Airport level list.

The level scene becomes active at frame LEVEL_FRAME of this script (the menus' clicks and the loading
view's second fix it); the replay's commands are moved by that many frames. Run it again after a change to
the menus' timing or to the replay: python3 tests/content/menu_road/make_script.py"""
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
REPLAY = os.path.join(ROOT, "content", "replays", "AirportLevel1.txt")
FPS = 60
LEVEL_FRAME = 244  # the last frame of the menu scene: the level is active from the next one

MENUS = """\
at 0.01 dump
at 0.01 screenshot splash.png
at 0.5 dump
at 0.5 screenshot main_menu.png
at 0.6 click Play
at 1.1 dump
at 1.1 screenshot rider_selection.png
at 1.2 click Select
at 1.7 dump
at 1.7 screenshot world_list.png
at 1.8 click Airport
at 2.3 dump
at 2.3 screenshot airport_levels.png
at 2.4 click AirportLevel_1
at 2.9 dump
at 2.9 screenshot control_mode.png
at 3.0 click TouchMode
at 3.5 dump
at 3.5 screenshot loading.png
at 4.05 dump
"""


def shifted(t):
    frames = round(float(t) * FPS) + LEVEL_FRAME
    # A command runs on the first frame whose time reaches it: never write a time past the frame's.
    return "%.6f" % (math.floor(frames / FPS * 1e6) / 1e6)


def main():
    lines = ["# Written by make_script.py: the whole road from a fresh save (see its notes).", "seed 24301",
             MENUS.rstrip()]
    finish = None
    for line in open(REPLAY):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        m = re.match(r"at (\S+) (.*)", line)
        if not m:
            continue  # seed and fps: the road keeps the default seed, and its fps is the same
        if m.group(2) == "quit":
            finish = float(m.group(1))
            continue
        lines.append("at %s %s" % (shifted(m.group(1)), m.group(2)))
    t = float(shifted(finish))
    lines += ["at %.3f dump" % t, "at %.3f screenshot score_card.png" % t,
              "at %.3f click MainMenu" % (t + 0.2),
              "at %.3f dump" % (t + 0.8), "at %.3f screenshot main_menu_again.png" % (t + 0.8),
              "at %.3f click Play" % (t + 0.9), "at %.3f click Select" % (t + 1.5),
              "at %.3f click Airport" % (t + 2.1),
              "at %.3f dump" % (t + 2.7), "at %.3f screenshot airport_levels_after.png" % (t + 2.7),
              "at %.3f quit" % (t + 2.8)]
    with open(os.path.join(HERE, "road.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
