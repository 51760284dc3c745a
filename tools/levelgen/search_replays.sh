#!/bin/sh
# Finds a replay for every rider of the named levels (default: every level of the build) with
# velk_replaysearch --robust, a few searches at a time: every key change may come 0.1 s early or late on
# levels 1 to 4 of a world, 0.05 s on the later ones (a margin a person can ride). A replay that still
# finishes is kept; one that no longer does is searched again from where it was; a missing one starts from
# the first rider's replay when there is one. Run from the repository root after building (build/ by
# default). The searches run niced: each rides two games at a time, so the default of three searches keeps
# six games busy.
#
#   tools/levelgen/search_replays.sh [--build DIR] [--parallel N] [--riders "0 1 2 3"] [LEVEL...]
set -eu
build=build
parallel=3
riders="0 1 2 3"
while [ $# -gt 0 ]; do
    case "$1" in
        --build) build=$2; shift 2 ;;
        --parallel) parallel=$2; shift 2 ;;
        --riders) riders=$2; shift 2 ;;
        *) break ;;
    esac
done
levels="$*"
if [ -z "$levels" ]; then
    levels=$(python3 -c 'import json; print(" ".join(s for s in json.load(open("content/build.json"))["scenes"] if "Level" in s))')
fi
mkdir -p "$build/replaysearch"
# The first rider's replays first: the other riders' searches start from them.
for rider in $riders; do
    for level in $levels; do echo "$level $rider"; done
done | xargs -P "$parallel" -L 1 sh -c '
    build=$0 level=$1 rider=$2
    case $rider in 0) out=content/replays/$level.txt ;; *) out=content/replays/$level.RiderBike$((rider + 1)).txt ;; esac
    log=$build/replaysearch/$level.$rider.log
    case $level in *Level[1-4]) margin=0.1 ;; *) margin=0.05 ;; esac
    search="nice -n 10 $build/tools/velk_replaysearch --level $level --game $build/velkmoto --rider $rider --jobs 2 --rounds 120 --margin $margin"
    if [ -f "$out" ] && $search --check "$out" >"$log" 2>&1; then
        echo "$out: still finishes"
        exit 0
    fi
    start=""
    if [ -f "$out" ]; then start="--start $out"; elif [ -f "content/replays/$level.txt" ]; then start="--start content/replays/$level.txt"; fi
    if $search --robust $start --out "$out" >"$log" 2>&1; then
        echo "$out: $(tail -n 1 "$log")"
    else
        echo "$out: NOT FOUND (see $log)"
    fi
' "$build"
