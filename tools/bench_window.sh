#!/usr/bin/env bash
# The window benchmark: plays the Airport replay in a real window (Xvfb at 1280 x 720 unless DISPLAY is
# given) and reports frames a second, CPU per frame, peak memory, launch to first frame and the renderer's
# pass times, uncapped on every core, uncapped on two cores, and paced as a player runs it.
# Usage: tools/bench_window.sh [build dir, default build] ; RUNS=3 FRAMES=900 change the work.
# With X-Moto installed (Debian's xmoto) the same lines follow for it, interleaved run by run: it plays its
# level XMOTO_LEVEL (_iL00_) for XMOTO_SECONDS (15) with the rider standing, its frames counted by
# tools/swapcount.c. XMOTO=0 leaves it out. Last, the peak memory of an empty OpenGL window on the same
# driver (tools/gl_floor.c), the least any program there takes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
game=$build/velkmoto
runs=${RUNS:-3}
frames=${FRAMES:-900}
replay=$root/content/replays/AirportLevel1.txt
[ -x "$game" ] || { echo "bench_window: build $game first" >&2; exit 2; }
command -v /usr/bin/time >/dev/null || { echo "bench_window: needs /usr/bin/time (Debian package time)" >&2; exit 2; }

xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 140); do [ -e /tmp/.X$n-lock ] || { display=:$n; break; }; done
  Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  sleep 1
fi
trap '[ -n "$xvfb_pid" ] && kill $xvfb_pid 2>/dev/null || true' EXIT

# one run: prints "fps cpu_ms_per_frame peak_mb launch_s cpu_percent"; with TIMES=1 the pass times go to
# standard error instead (timing waits for the GPU at every pass, so those runs are not counted)
one() {
  local pin=$1 fps=$2 times=${3:-0} dir
  dir=$(mktemp -d)
  local start
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  SWAPCOUNT_OUT="$dir/swaps" LD_PRELOAD="$swaplib" SDL_AUDIODRIVER=dummy VELKMOTO_PASS_TIMES=$times \
    /usr/bin/time -f "%e %U %S %M" -o "$dir/time" $pin "$game" --save-dir "$dir" --scene AirportLevel1 --replay "$replay" --frames "$frames" $fps \
    >/dev/null 2>"$dir/err" || { cat "$dir/err" >&2; return 1; }
  local first frames span
  first=$(sed -n 's/.*first frame on screen at \([0-9.]*\) s.*/\1/p' "$dir/velkmoto.log" | head -1)
  read -r frames span _ < <(cat "$dir"/swaps.* | sort -n | tail -1)
  read -r wall user sys kb <"$dir/time"
  if [ "$times" = 1 ]; then
    grep -h '^pass times' "$dir/err" >&2
    rm -rf "$dir"
    return 0
  fi
  awk -v s="$start" -v f="$first" -v w="$wall" -v u="$user" -v y="$sys" -v k="$kb" -v n="$frames" -v p="$span" 'BEGIN {
    printf "%.1f %.1f %.0f %.3f %.0f\n", (n - 1) / p, (u + y) * 1000 / n, k / 1024, f - s, (u + y) * 100 / w }'
  rm -rf "$dir"
}

# Frames are counted by a preloaded swap counter for both games: a replay that ends before FRAMES frames
# (a loaded machine draws fewer in its time) must not be counted as FRAMES.
swaplib=$(mktemp -d)/libswapcount.so
cc -shared -fPIC -O2 -o "$swaplib" "$root/tools/swapcount.c" -ldl || { echo "bench_window: needs cc" >&2; exit 2; }
xmoto=/usr/games/xmoto
withXmoto=
if [ "${XMOTO:-1}" != 0 ] && [ -x "$xmoto" ]; then
  withXmoto=1
  xmotoConfig=$(mktemp -d)
  # the first start fills its level database: not counted
  timeout -s INT 60 "$xmoto" --configpath "$xmotoConfig" --nowww --nosound -win -res 1280x720 -ll >/dev/null 2>&1 || true
fi
# X-Moto, one run: the same five figures. It has no replay of ours to play and no frame count of its own
# outside its replay benchmark, so it plays a level for a fixed time.
xone() {
  local pin=$1 demo=$2 dir start
  dir=$(mktemp -d)
  start=$(date +%s.%N)
  # shellcheck disable=SC2086
  SWAPCOUNT_OUT="$dir/swaps" LD_PRELOAD="$swaplib" /usr/bin/time -f "%e %U %S %M" -o "$dir/time" \
    timeout -s INT "${XMOTO_SECONDS:-15}" $pin "$xmoto" --configpath "$xmotoConfig" --nowww --nosound -win \
    -res 1280x720 $demo -l "${XMOTO_LEVEL:-_iL00_}" >/dev/null 2>&1 || true
  read -r frames span firstWall < <(cat "$dir"/swaps.* 2>/dev/null | sort -n | tail -1)
  read -r wall user sys kb < <(tail -1 "$dir/time")
  awk -v s="$start" -v f="${firstWall:-0}" -v n="${frames:-0}" -v p="${span:-1}" -v w="$wall" -v u="$user" \
    -v y="$sys" -v k="$kb" 'BEGIN {
    if (n < 2) { print "0 0 0 0 0"; exit }
    printf "%.1f %.1f %.0f %.3f %.0f\n", (n - 1) / p, (u + y) * 1000 / n, k / 1024, f - s, (u + y) * 100 / w }'
  rm -rf "$dir"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

line() {
  printf "%-28s fps %6s   CPU/frame %5s ms   CPU %4s %%   peak %4s MB   launch %s s\n" "$1" \
    "$(echo "$2" | awk '{print $1}' | median)" "$(echo "$2" | awk '{print $2}' | median)" \
    "$(echo "$2" | awk '{print $5}' | median)" "$(echo "$2" | awk '{print $3}' | median)" \
    "$(echo "$2" | awk '{print $4}' | median)"
}

report() {
  local label=$1 pin=$2 fps=$3 demo=$4 out xout=
  for _ in $(seq "$runs"); do
    out+=$(one "$pin" "$fps")$'\n'
    [ -n "$withXmoto" ] && xout+=$(xone "$pin" "$demo")$'\n'
  done
  line "$label" "$(echo -n "$out")"
  echo "    $(one "$pin" "$fps" 1 2>&1)"
  [ -n "$withXmoto" ] && line "  X-Moto, same" "$(echo -n "$xout")"
  return 0
}

echo "VelkMoto window benchmark: AirportLevel1 replay, $frames frames, medians of $runs runs, $(nproc) cores"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
report "uncapped (--fps 0)" "" "--fps 0" "--timedemo"
report "uncapped, two cores" "taskset -c 0,1" "--fps 0" "--timedemo"
report "paced (display / game rate)" "" "" ""
# The floor under the memory figure: an empty OpenGL window (one clear, one swap) on the same driver.
floor=$(dirname "$swaplib")/gl_floor
# shellcheck disable=SC2046
if cc -O2 -o "$floor" "$root/tools/gl_floor.c" $(sdl2-config --cflags --libs 2>/dev/null) -lGL 2>/dev/null; then
  kb=$(for _ in $(seq "$runs"); do
    /usr/bin/time -f "%M" -o /dev/stdout "$floor" 2>/dev/null | tail -1
  done | median)
  echo "an empty OpenGL window (tools/gl_floor.c): peak $((kb / 1024)) MB"
fi
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
