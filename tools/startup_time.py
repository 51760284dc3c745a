#!/usr/bin/env python3
"""Start-up time: from launching a program in a window to its first swap, the first picture it puts on the
screen, timed the same way for every program compared.

Each program is launched N times under Xvfb (xvfb-run), the X server and the programs pinned to the same
cores (--cores, 0-3), with tools/swapcount.c preloaded: it writes the wall clock of the first swap, and the
time is that minus the wall clock just before the launch. VelkMoto starts with a fresh save, as a first
start does, and is stopped once it has swapped. Prints each run and the medians.

With --xmoto, X-Moto (Debian's xmoto) is launched as often, runs interleaved. With --floor,
tools/gl_floor.c (an SDL window with an OpenGL 3.3 context, one clear, one swap) is built and launched as
often, interleaved: the least any program takes to its first picture on this machine and driver.

    python3 tools/startup_time.py [--game build/velkmoto] [--runs 9] [--xmoto] [--floor] [--cores 0-3]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def first_swap(cmd, lib, folder, env=None):
    """Seconds from the launch of `cmd` to its first swap, or None when it never swapped."""
    out = os.path.join(folder, "swaps")
    for name in os.listdir(folder):
        if name.startswith("swaps."):
            os.remove(os.path.join(folder, name))
    env = dict(env or os.environ, LD_PRELOAD=lib, SWAPCOUNT_OUT=out, SDL_AUDIODRIVER="dummy")
    start = time.time()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = None
    give_up = time.monotonic() + 30
    while found is None and time.monotonic() < give_up:
        time.sleep(0.002)
        for name in os.listdir(folder):
            if name.startswith("swaps."):
                with open(os.path.join(folder, name)) as f:
                    parts = f.read().split()
                if len(parts) >= 3:
                    found = float(parts[2]) - start
        if p.poll() is not None and found is None:
            break
    if p.poll() is None:
        p.send_signal(2)
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    return found


def game_run(game, lib, folder):
    save = os.path.join(folder, "save")
    shutil.rmtree(save, ignore_errors=True)
    return first_swap([game, "--save-dir", save], lib, folder)


def xmoto_run(lib, home, folder):
    return first_swap(["/usr/games/xmoto", "--nowww", "--nosound", "-win", "-res", "1280x720"], lib, folder,
                      dict(os.environ, HOME=home))


def floor_run(program, lib, folder):
    return first_swap([program], lib, folder)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=os.path.join(os.path.dirname(__file__), "..", "build", "velkmoto"))
    ap.add_argument("--runs", type=int, default=9)
    ap.add_argument("--xmoto", action="store_true", help="time X-Moto's launch too, runs interleaved")
    ap.add_argument("--floor", action="store_true", help="time an empty OpenGL window's first swap too")
    ap.add_argument("--cores", default="0-3", help="the cores the X server and the programs are pinned to")
    ap.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    a = ap.parse_args()
    if not a.inner and not os.environ.get("DISPLAY"):
        # Under a fresh X server of its own, 1280 x 720, as a player's desktop would give it.
        # Pinned here, the X server and everything launched under it share the cores.
        cmd = ["taskset", "-c", a.cores, "xvfb-run", "-a", "-s", "-screen 0 1280x720x24", sys.executable,
               __file__, "--inner", "--game", a.game, "--runs", str(a.runs), "--cores", a.cores] + \
              (["--xmoto"] if a.xmoto else []) + (["--floor"] if a.floor else [])
        return subprocess.call(cmd)
    folder = tempfile.mkdtemp(prefix="velk_startup_")
    here = os.path.dirname(os.path.abspath(__file__))
    lib = os.path.join(folder, "libswapcount.so")
    subprocess.check_call(["cc", "-shared", "-fPIC", "-O2", "-o", lib, os.path.join(here, "swapcount.c"), "-ldl"])
    home = None
    if a.xmoto:
        home = os.path.join(folder, "xmoto-home")
        os.makedirs(home)
        # its first start makes its profile and fills its level database: not counted
        subprocess.call(["/usr/games/xmoto", "--nowww", "--nosound", "-ll"], env=dict(os.environ, HOME=home),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    floor = None
    if a.floor:
        floor = os.path.join(folder, "gl_floor")
        flags = subprocess.check_output(["sdl2-config", "--cflags", "--libs"], text=True).split()
        subprocess.check_call(["cc", "-O2", "-o", floor, os.path.join(here, "gl_floor.c")] + flags + ["-lGL", "-lm"])
    times, xtimes, ftimes = [], [], []
    for i in range(a.runs):
        t = game_run(os.path.abspath(a.game), lib, folder)
        if t is None:
            print("run %d: no swap seen" % (i + 1))
        else:
            times.append(t)
            print("run %d: %.3f s" % (i + 1, t))
        if a.xmoto:
            x = xmoto_run(lib, home, folder)
            if x is not None:
                xtimes.append(x)
                print("       X-Moto %.3f s" % x)
        if floor:
            f = floor_run(floor, lib, folder)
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
