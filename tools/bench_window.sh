#!/usr/bin/env bash
# The window benchmark: what a player gets, side by side with X-Moto's riding benchmark and the floor of
# this driver, in one run. Everything (the X server too) is pinned to the same cores (CORES, 0-3), the
# programs take turns run by run (A B C D A B C D ...) and each figure is the median of RUNS (3) runs.
#
#   VelkMoto, automatic quality   the AirportLevel1 replay as a player's first start draws it
#   VelkMoto, quality 1           the same replay with "QualityChoice" 1 stored: today's full look
#   X-Moto                        its credits replay, --timedemo --benchmark uncapped, plain when paced
#   floor                         tools/gl_floor.c --frames: a textured full-screen quad and a lit
#                                 20,000-triangle mesh (uncapped), or an empty window (launch, memory)
#
# Every program's frames, frame span and CPU (all threads, from the first swap to the last, so start-up is
# left out) are counted by tools/swapcount.c, preloaded; launch is from the exec to the first swap for all
# of them; peak memory is the paced run's maximum resident size. Then the goal ratios, and the pass times of
# both VelkMoto qualities drawn as a bar chart into bench/frame_passes.png (tools/pass_chart.py).
#
# Usage: tools/bench_window.sh [build dir, default build]; RUNS=3 FRAMES=600 XMOTO_SECONDS=20 CORES=0-3.
# X-Moto (Debian's xmoto) is installed when missing and apt-get may be run; XMOTO=0 leaves it out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
game=$build/velkmoto
runs=${RUNS:-3}
frames=${FRAMES:-600}
cores=${CORES:-0-3}
pin="taskset -c $cores"
xseconds=${XMOTO_SECONDS:-20}
replay=$root/content/replays/AirportLevel1.txt
[ -x "$game" ] || { echo "bench_window: build $game first" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "bench_window: needs /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null; rm -rf "$work"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 190); do [ -e /tmp/.X$n-lock ] || { display=:$n; break; }; done
  $pin Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
fi

swaplib=$work/libswapcount.so
cc -shared -fPIC -O2 -o "$swaplib" "$root/tools/swapcount.c" -ldl || { echo "bench_window: needs cc" >&2; exit 2; }
floor=$work/gl_floor
# shellcheck disable=SC2046
cc -O2 -o "$floor" "$root/tools/gl_floor.c" $(sdl2-config --cflags --libs) -lGL -lm

# The same replay with the full look forced, as the settings page stores it.
replayQ1=$work/AirportLevel1-q1.txt
{ echo "pref QualityChoice 1"; cat "$replay"; } >"$replayQ1"

xmoto=/usr/games/xmoto
if [ "${XMOTO:-1}" != 0 ] && [ ! -x "$xmoto" ] && [ "$(id -u)" = 0 ]; then
  apt-get install -y -qq xmoto >/dev/null 2>&1 || true
fi
withXmoto=
if [ "${XMOTO:-1}" != 0 ] && [ -x "$xmoto" ]; then
  withXmoto=1
  xhome=$work/xmoto-home
  mkdir -p "$xhome/.local/share/xmoto/Replays"
  # its credits replay, unpacked from its data pack
  python3 - "$xhome/.local/share/xmoto/Replays/credits.rpl" <<'EOF'
import struct, sys
d = open("/usr/share/games/xmoto/xmoto.bin", "rb").read()
p = 4 + 1 + d[4]  # "XBI3", then the pack's checksum
while p < len(d):
    name = d[p + 1:p + 1 + d[p]]; p += 1 + d[p]
    p += 1 + d[p]  # the file's checksum
    size = struct.unpack("<I", d[p:p + 4])[0]; p += 4
    if name == b"credits.rpl":
        open(sys.argv[1], "wb").write(d[p:p + size])
        break
    p += size
EOF
  # the first start makes its profile and level database: not counted
  HOME=$xhome timeout -s INT 120 $pin "$xmoto" --nowww --nosound -win -res 1280x720 -ll >/dev/null 2>&1 || true
fi

# One run of a program: prints "fps cpu_ms_per_frame cpu_percent peak_mb launch_s" from the swap counter
# and /usr/bin/time; `seconds` > 0 stops it with SIGINT after that long (X-Moto would play its whole replay).
measure() {
  local seconds=$1 dir start stop=()
  shift
  dir=$(mktemp -d -p "$work")
  [ "$seconds" != 0 ] && stop=(timeout -s INT "$seconds")
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  SWAPCOUNT_OUT="$dir/swaps" LD_PRELOAD="$swaplib" SDL_AUDIODRIVER=dummy HOME="${xhome:-$HOME}" \
    /usr/bin/time -f "%e %U %S %M" -o "$dir/time" "${stop[@]}" $pin "$@" >/dev/null 2>&1 || true
  local n= span= firstWall= cpu= kb=
  read -r n span firstWall cpu < <(cat "$dir"/swaps.* 2>/dev/null | sort -n | tail -1) || true
  read -r _ _ _ kb < <(tail -1 "$dir/time") || true
  awk -v s="$start" -v f="${firstWall:-0}" -v n="${n:-0}" -v p="${span:-1}" -v c="${cpu:-0}" -v k="${kb:-0}" 'BEGIN {
    if (n < 3) { print "0 0 0 0 0"; exit }
    printf "%.1f %.2f %.0f %.0f %.3f\n", (n - 1) / p, c * 1000 / (n - 1), c * 100 / p, k / 1024, f - s }'
  rm -rf "$dir"
}
velk() {  # replay file, then "--fps 0" for uncapped or nothing for paced
  local replayFile=$1
  shift
  measure 0 "$game" --save-dir "$(mktemp -d -p "$work")" --scene AirportLevel1 --replay "$replayFile" \
    --frames "$frames" "$@"
}
xmotoRun() {  # "--timedemo --benchmark" for uncapped, nothing for paced
  measure "$xseconds" "$xmoto" --nowww --nosound -win -res 1280x720 -r credits "$@"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print 0 }'; }
col() { awk -v c="$2" '{ print $c }' "$work/$1" | median; }

names=("auto.uncapped" "q1.uncapped" "floor.uncapped" "auto.paced" "q1.paced" "floor.first")
[ -n "$withXmoto" ] && names+=("xmoto.uncapped" "xmoto.paced")
echo "VelkMoto window benchmark: $frames frames of the AirportLevel1 replay, medians of $runs interleaved runs,"
echo "every program and the X server pinned to cores $cores of $(nproc)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$runs"); do
  velk "$replay" --fps 0 >>"$work/auto.uncapped"
  velk "$replayQ1" --fps 0 >>"$work/q1.uncapped"
  [ -n "$withXmoto" ] && xmotoRun --timedemo --benchmark >>"$work/xmoto.uncapped"
  measure 0 "$floor" --frames "$frames" >>"$work/floor.uncapped"
  velk "$replay" >>"$work/auto.paced"
  velk "$replayQ1" >>"$work/q1.paced"
  [ -n "$withXmoto" ] && xmotoRun >>"$work/xmoto.paced"
  # the empty window swaps once: its launch (it prints the time of its first swap) and its memory
  start=$(date +%s.%N)
  out=$(/usr/bin/time -f "%M" -o "$work/floor.time" $pin "$floor" 2>/dev/null | tail -1)
  awk -v s="$start" -v f="$out" -v k="$(tail -1 "$work/floor.time")" \
    'BEGIN { printf "0 0 0 %.0f %.3f\n", k / 1024, f - s }' >>"$work/floor.first"
done

printf "\n%-34s %7s %10s %6s %8s %9s\n" "" "fps" "CPU/frame" "CPU" "peak" "launch"
for n in "${names[@]}"; do
  printf "%-34s %7s %8s ms %4s %% %5s MB %7s s\n" "$n" "$(col "$n" 1)" "$(col "$n" 2)" "$(col "$n" 3)" \
    "$(col "$n" 4)" "$(col "$n" 5)"
done

# The pass times of both qualities (a run each, not counted: timing waits for the driver at every pass).
for q in auto q1; do
  f=$replay
  [ $q = q1 ] && f=$replayQ1
  VELKMOTO_PASS_TIMES=1 $pin "$game" --save-dir "$(mktemp -d -p "$work")" --scene AirportLevel1 --replay "$f" \
    --frames "$frames" --fps 0 2>&1 >/dev/null | grep -h '^pass times' | sed "s/^/$q: /" >>"$work/passes" || true
done
echo
cat "$work/passes"

if [ -n "$withXmoto" ]; then
  echo
  echo "goal ratios (this run):"
  ratio() {  # label, numerator, denominator, goal text
    awk -v l="$1" -v a="$2" -v b="$3" -v g="$4" -v op="$5" -v lim="$6" 'BEGIN {
      if (b == 0) { printf "  %-58s n/a\n", l; exit }
      r = a / b; met = (op == "<=" ? r <= lim : r >= lim)
      printf "  %-58s %5.2fx  (goal %s %s)  %s\n", l, r, op, lim, met ? "met" : "not met" }'
  }
  ratio "automatic: CPU a frame uncapped / X-Moto's" "$(col auto.uncapped 2)" "$(col xmoto.uncapped 2)" "" "<=" 0.5
  ratio "automatic: frames a second uncapped / X-Moto's" "$(col auto.uncapped 1)" "$(col xmoto.uncapped 1)" "" ">=" 1.5
  ratio "automatic: CPU a displayed frame paced / X-Moto's" "$(col auto.paced 2)" "$(col xmoto.paced 2)" "" "<=" 0.6
  ratio "quality 1: CPU a frame uncapped / X-Moto's" "$(col q1.uncapped 2)" "$(col xmoto.uncapped 2)" "" "<=" 0.7
  ratio "quality 1: CPU a frame uncapped / the floor program's" "$(col q1.uncapped 2)" "$(col floor.uncapped 2)" "" "<=" 1.0
  e=$(col floor.first 5)
  ratio "launch above the empty window / X-Moto's above it" \
    "$(awk -v a="$(col auto.paced 5)" -v e="$e" 'BEGIN { print a - e }')" \
    "$(awk -v a="$(col xmoto.paced 5)" -v e="$e" 'BEGIN { print a - e }')" "" "<=" 1.0
  m=$(col floor.first 4)
  ratio "peak memory above the empty window / X-Moto's above it" \
    "$(awk -v a="$(col auto.paced 4)" -v e="$m" 'BEGIN { print a - e }')" \
    "$(awk -v a="$(col xmoto.paced 4)" -v e="$m" 'BEGIN { print a - e }')" "" "<=" 0.75
fi
python3 "$root/tools/pass_chart.py" "$work/passes" "$root/bench/frame_passes.png" && echo "bar chart: bench/frame_passes.png"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
