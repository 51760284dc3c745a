#!/usr/bin/env python3
"""Start-up time: from launching velkmoto in a window to its first drawn frame of the menu scene.

Runs the game under Xvfb (xvfb-run) N times with a fresh save, a script that dumps the state every 4 ms
of the run, and reads the dumps as they are written: the first one whose scene is "MainMenu" marks the
first frame drawn in the menu. The time is taken on this side, from just before the launch to the moment
that line arrives, so it includes loading the program, the window and OpenGL context, the splash and the
menu scene's load. Prints each run and the median.

With --xmoto, X-Moto (Debian's xmoto) is launched as often, runs interleaved, and timed from the launch to
its first swap (counted by tools/swapcount.c, preloaded): the first picture it puts on the screen.

With --floor, tools/gl_floor.c (an SDL window with an OpenGL 3.3 context, one clear, one swap) is built and
launched as often, interleaved: the least any program takes to its first picture on this machine and driver.

    python3 tools/startup_time.py [--game build/velkmoto] [--runs 9] [--xmoto] [--floor]
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def one_run(game, folder):
    script = os.path.join(folder, "startup.txt")
    with open(script, "w") as f:
        for i in range(0, 750):
            f.write("at %.3f dump\n" % (i * 0.004))
        f.write("at 3.0 quit\n")
    save = os.path.join(folder, "save")
    shutil.rmtree(save, ignore_errors=True)
    start = time.monotonic()
    p = subprocess.Popen([game, "--save-dir", save, "--fps", "500", "--script", script, "--dump", "-"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
    found = None
    for line in p.stdout:
        if line.startswith("{") and json.loads(line).get("scene") == "MainMenu":
            found = time.monotonic() - start
            break
    p.kill()
    p.wait()
    return found


def xmoto_run(lib, config, folder):
    out = os.path.join(folder, "swaps")
    for name in os.listdir(folder):
        if name.startswith("swaps."):
            os.remove(os.path.join(folder, name))
    env = dict(os.environ, LD_PRELOAD=lib, SWAPCOUNT_OUT=out)
    start = time.time()
    p = subprocess.Popen(["/usr/games/xmoto", "--configpath", config, "--nowww", "--nosound", "-win", "-res",
                          "1280x720"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = None
    give_up = time.monotonic() + 20
    while found is None and time.monotonic() < give_up and p.poll() is None:
        time.sleep(0.002)
        for name in os.listdir(folder):
            if name.startswith("swaps."):
                with open(os.path.join(folder, name)) as f:
                    parts = f.read().split()
                if len(parts) == 3:
                    found = float(parts[2]) - start
    p.send_signal(2)
    try:
        p.wait(5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    return found


def floor_run(program):
    start = time.time()
    out = subprocess.run([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout.split()
    return float(out[-1]) - start if out else None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "velkmoto"))
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--xmoto", action="store_true", help="time X-Moto's launch too, runs interleaved")
    ap.add_argument("--floor", action="store_true", help="time an empty OpenGL window's first swap too")
    ap.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    a = ap.parse_args()
    if not a.inner and not os.environ.get("DISPLAY"):
        # Under a fresh X server of its own, 1280 x 720, as a player's desktop would give it.
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", sys.executable, __file__, "--inner",
               "--game", a.game, "--runs", str(a.runs)] + (["--xmoto"] if a.xmoto else []) + \
              (["--floor"] if a.floor else [])
        return subprocess.call(cmd)
    folder = tempfile.mkdtemp(prefix="velk_startup_")
    lib = config = None
    if a.xmoto:
        lib = os.path.join(folder, "libswapcount.so")
        subprocess.check_call(["cc", "-shared", "-fPIC", "-O2", "-o", lib,
                               os.path.join(os.path.dirname(os.path.abspath(__file__)), "swapcount.c"), "-ldl"])
        config = os.path.join(folder, "xmoto")
        # its first start fills its level database: not counted
        subprocess.call(["/usr/games/xmoto", "--configpath", config, "--nowww", "--nosound", "-ll"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    floor = None
    if a.floor:
        floor = os.path.join(folder, "gl_floor")
        flags = subprocess.check_output(["sdl2-config", "--cflags", "--libs"], text=True).split()
        subprocess.check_call(["cc", "-O2", "-o", floor,
                               os.path.join(os.path.dirname(os.path.abspath(__file__)), "gl_floor.c")] + flags + ["-lGL"])
    times, xtimes, ftimes = [], [], []
    for i in range(a.runs):
        t = one_run(os.path.abspath(a.game), folder)
        if t is None:
            print("run %d: no menu frame seen" % (i + 1))
        else:
            times.append(t)
            print("run %d: %.3f s" % (i + 1, t))
        if a.xmoto:
            x = xmoto_run(lib, config, folder)
            if x is not None:
                xtimes.append(x)
                print("       X-Moto %.3f s" % x)
        if floor:
            f = floor_run(floor)
            if f is not None:
                ftimes.append(f)
                print("       empty window %.3f s" % f)
    shutil.rmtree(folder, ignore_errors=True)
    if times:
        print("median %.3f s, fastest %.3f s (%d runs)" % (statistics.median(times), min(times), len(times)))
    if xtimes:
        print("X-Moto median %.3f s, fastest %.3f s (%d runs)" % (statistics.median(xtimes), min(xtimes), len(xtimes)))
    if ftimes:
        print("empty window median %.3f s, fastest %.3f s (%d runs)" % (statistics.median(ftimes), min(ftimes),
                                                                      len(ftimes)))
    return 0 if times else 1


if __name__ == "__main__":
    sys.exit(main())
