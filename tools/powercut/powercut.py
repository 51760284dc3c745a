#!/usr/bin/env python3
"""Power cuts and kills during saves. The game rides a road from the menus that buys riders, changes a
setting, finishes a level (its statistics, unlock, best score and coins in one transaction) and keeps the
ride as a ghost; it is stopped at many points, and the save folder it leaves must open cleanly and hold
every value the game had reported (the state dumps it wrote before the stop).

  --mode cut   (default) the save folder keeps only what was synced (powercut.c, preloaded), and the run
               stops just before the Nth sync of a file or folder in it, for N across all its syncs;
  --mode kill  SIGKILL at evenly spread moments of the run; the folder keeps everything written.

python3 tools/powercut/powercut.py --build build --cuts 200 [--mode kill] [--jobs 4]
Prints one line per failure and the figures at the end; exit status 1 if any run lost or damaged anything.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
STEP = 0.1  # seconds between state dumps

# The road: developer coins, two riders bought, rider 1 chosen, the first Airport level with the touch
# controls, ridden to its finish (the shipped road's timing), then back to the menu.
ROAD = [
    (0.5, "key down P"), (0.55, "key up P"),
    (0.6, "click Play"), (1.1, "click Next"), (1.2, "click Select"), (1.7, "click PYes"),
    (2.2, "click Next"), (2.3, "click Select"), (2.8, "click PYes"),
    (3.3, "click Previous"), (3.4, "click Select"),
    (3.9, "click Airport"), (4.4, "click AirportLevel_1"), (4.9, "click TouchMode"),
    (6.066666, "tap 640 360"), (6.266666, "tap 640 360"), (6.466666, "key down UpArrow"),
    (45.0, "click MainMenu"), (45.6, "quit"),
]


def script_text():
    lines = {}
    for t, cmd in ROAD:
        lines.setdefault(round(t, 6), []).append(cmd)
    n = 0
    while n * STEP < ROAD[-1][0]:
        lines.setdefault(round(n * STEP, 6), []).insert(0, "dump")
        n += 1
    out = ["seed 24301"]
    for t in sorted(lines):
        out += ["at %s %s" % (repr(t), c) for c in lines[t]]
    return "\n".join(out) + "\n"


def dumps(path):
    """The complete dump lines of a run (a line cut by the stop is not a report)."""
    out = []
    try:
        with open(path, "rb") as f:
            for raw in f.read().split(b"\n"):
                try:
                    out.append(json.loads(raw))
                except ValueError:
                    pass
    except OSError:
        pass
    return out


def rebuild(shadow, save):
    """The save folder as the disk would hold it: the synced names of each folder, each file's synced bytes."""
    shutil.rmtree(save)

    def folder(rel, at):
        os.makedirs(at, exist_ok=True)
        names = os.path.join(shadow, "names", rel.replace("/", "%") if rel else "%")
        if not os.path.exists(names):
            return
        with open(names) as f:
            for line in f:
                ino, kind, name = line.rstrip("\n").split(" ", 2)
                if kind == "d":
                    folder(rel + "/" + name if rel else name, os.path.join(at, name))
                    continue
                content = os.path.join(shadow, "inodes", ino)
                with open(os.path.join(at, name), "wb") as out:
                    if os.path.exists(content):
                        with open(content, "rb") as src:
                            shutil.copyfileobj(src, out)

    folder("", save)


def snapshot(save, shadow):
    """The shadow of a folder whose every byte is on the disk already."""
    os.makedirs(os.path.join(shadow, "names"))
    os.makedirs(os.path.join(shadow, "inodes"))
    for dirpath, dirnames, filenames in os.walk(save):
        rel = os.path.relpath(dirpath, save)
        rel = "" if rel == "." else rel
        with open(os.path.join(shadow, "names", rel.replace("/", "%") if rel else "%"), "w") as f:
            for name in dirnames + filenames:
                st = os.lstat(os.path.join(dirpath, name))
                f.write("%d %s %s\n" % (st.st_ino, "d" if name in dirnames else "f", name))
                if name in filenames:
                    shutil.copyfile(os.path.join(dirpath, name), os.path.join(shadow, "inodes", str(st.st_ino)))


def run_game(args, work, save, script, env_extra=None, kill_after=None):
    env = dict(os.environ, **(env_extra or {}))
    env.pop("DISPLAY", None)
    cmd = [os.path.join(args.build, "velkmoto"), "--headless", "--developer", "--scene", "MainMenu",
           "--save-dir", save, "--script", script, "--dump", os.path.join(work, "dump.jsonl")]
    with open(os.path.join(work, "stderr.txt"), "wb") as err:
        p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=err)
        try:
            p.wait(timeout=kill_after)
        except subprocess.TimeoutExpired:
            p.send_signal(signal.SIGKILL)
            p.wait()
    return p.returncode


def check(args, work, save, reference):
    """Empty when the stopped run's folder opens cleanly and keeps every reported value, else what is wrong;
    and how many state dumps the stopped run had written."""
    seen = dumps(os.path.join(work, "dump.jsonl"))
    return verdict(args, work, save, reference, seen), len(seen)


def verdict(args, work, save, reference, seen):
    """What is wrong with the folder a stopped run left, given the dumps it wrote; empty when nothing."""
    out = os.path.join(work, "after.jsonl")
    cmd = [os.path.join(args.build, "velkmoto"), "--headless", "--scene", "AirportLevel1", "--frames", "3",
           "--save-dir", save, "--dump", out]
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    after = dumps(out)
    if r.returncode != 0 or not after:
        return "the game does not start on the folder: " + r.stderr.decode(errors="replace")[-300:]
    log = " ".join(after[0].get("log", []))
    for bad in ("damaged", "corrupt", "cannot"):
        if bad in log:
            return "the folder opens with '%s': %s" % (bad, log[:300])
    stored = after[0]["prefs"]
    problem = inconsistent(stored, args.economy)
    if problem or not seen:
        return problem
    reported = " ".join(" ".join(d.get("log", [])) for d in seen)
    if "ghost saved:" in reported and not (after[-1].get("ghost") or {}).get("finish"):
        return "the ghost reported saved is gone"
    last = seen[-1]["prefs"]
    following = reference[len(seen)]["prefs"] if len(seen) < len(reference) else last
    for key in set(last) | set(stored):
        if key in ("AlreadyShownCount", "LevelStats_AirportLevel1_Tries"):
            continue  # the check's own start of the level counts one more
        if stored.get(key) not in (last.get(key), following.get(key)):
            return "%s is %r, reported %r (next %r) at dump %d" % (key, stored.get(key), last.get(key),
                                                                   following.get(key), len(seen))
    return ""


OWNED = "Player_Pucharse_status_of_"
FINISHED = "LevelStats_AirportLevel1_Finishes"


def economy(reference):
    """What the road's coins move by, read off its uncut run: each rider's price and the finish's pay."""
    prices = {}
    for before, after in zip(reference, reference[1:]):
        b, a = before["prefs"], after["prefs"]
        for key in a:
            if key.startswith(OWNED) and a[key] == 1 and b.get(key) != 1 and "TotalCurrency" in b:
                prices[key] = b["TotalCurrency"] - a["TotalCurrency"]
    final = reference[-1]["prefs"]
    start = next(d["prefs"]["TotalCurrency"] for d in reference if "TotalCurrency" in d["prefs"])
    return prices, start, final


def inconsistent(stored, economy):
    """Coins that do not match what is owned and finished: a purchase or a finish only half stored."""
    prices, start, final = economy
    if "TotalCurrency" not in stored:
        return ""  # stopped before the developer coins: nothing bought either
    pay = final["TotalCurrency"] - (start - sum(p for k, p in prices.items() if final.get(k) == 1))
    want = start - sum(p for k, p in prices.items() if stored.get(k) == 1) + (pay if FINISHED in stored else 0)
    if stored["TotalCurrency"] != want:
        return "inconsistent: %d coins with riders %s owned and %s, expected %d" % (
            stored["TotalCurrency"], sorted(k[len(OWNED):] for k in prices if stored.get(k) == 1),
            "finished" if FINISHED in stored else "not finished", want)
    finish = [k for k in ("AirportLevel1BestScore", "AirportLevels", FINISHED) if k in stored]
    if finish and len(finish) != 3:
        return "inconsistent: of the finish only %s stored" % finish
    return ""


def one(args, n, total, reference_time, script, syncs):
    work = tempfile.mkdtemp(prefix="velk-cut-")
    save = os.path.join(work, "save")
    os.makedirs(save)
    try:
        if args.mode == "cut":
            shadow = os.path.join(work, "shadow")
            snapshot(save, shadow)
            at = 1 + (n * syncs) // total  # the sync before which the power goes
            run_game(args, work, save, script, {
                "LD_PRELOAD": args.shim, "POWERCUT_DIR": save, "POWERCUT_SHADOW": shadow,
                "POWERCUT_AT": str(at)})
            rebuild(shadow, save)
            point = "sync %d of %d" % (at, syncs)
        else:
            delay = reference_time * (n + 0.5) / total
            run_game(args, work, save, script, kill_after=delay)
            point = "kill at %.2f s" % delay
        return point, check(args, work, save, args.reference)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--cuts", type=int, default=200)
    ap.add_argument("--mode", choices=("cut", "kill"), default="cut")
    ap.add_argument("--jobs", type=int, default=4)
    args = ap.parse_args()
    base = tempfile.mkdtemp(prefix="velk-powercut-")
    script = os.path.join(base, "road.txt")
    with open(script, "w") as f:
        f.write(script_text())
    args.shim = os.path.join(base, "libpowercut.so")
    subprocess.check_call(["cc", "-shared", "-fPIC", "-O2", "-o", args.shim,
                           os.path.join(ROOT, "tools", "powercut", "powercut.c"), "-ldl"])

    # The road once without a stop: its dumps (the same run is deterministic) and its count of syncs.
    ref = os.path.join(base, "ref")
    save = os.path.join(ref, "save")
    os.makedirs(save)
    snapshot(save, os.path.join(ref, "shadow"))
    started = time.time()
    status = run_game(args, ref, save, script, {"LD_PRELOAD": args.shim, "POWERCUT_DIR": save,
                                                "POWERCUT_SHADOW": os.path.join(ref, "shadow")})
    reference_time = time.time() - started
    args.reference = dumps(os.path.join(ref, "dump.jsonl"))
    with open(os.path.join(ref, "shadow", "syncs")) as f:
        syncs = int(f.read())
    final = args.reference[-1]["prefs"] if args.reference else {}
    args.economy = economy(args.reference)
    if status != 0 or "LevelStats_AirportLevel1_Finishes" not in final or not os.listdir(
            os.path.join(save, "ghosts")):
        sys.exit("powercut: the road did not run to its finish and ghost (status %d); see %s" % (status, ref))
    print("road: %.1f s, %d syncs, %d dumps; finish, ghost, riders bought for %s coins" % (
        reference_time, syncs, len(args.reference), sorted(args.economy[0].values())))

    failures = 0
    reports = []
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for point, (problem, seen) in pool.map(
                lambda n: one(args, n, args.cuts, reference_time, script, syncs), range(args.cuts)):
            reports.append(seen)
            if problem:
                failures += 1
                print("%s: %s" % (point, problem))
    reports.sort()
    print("%s campaign: %d stops, %d lost, damaged or inconsistent, %d clean; state dumps written before "
          "the stop: %d to %d of %d, median %d" % (args.mode, args.cuts, failures, args.cuts - failures,
                                                   reports[0] if reports else 0, reports[-1] if reports else 0,
                                                   len(args.reference), reports[len(reports) // 2] if reports else 0))
    shutil.rmtree(base, ignore_errors=True)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
