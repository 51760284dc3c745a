#!/usr/bin/env bash
# The window benchmark: plays the Airport replay in a real window (Xvfb at 1280 x 720 unless DISPLAY is
# given) and reports frames a second, CPU per frame, peak memory, launch to first frame and the renderer's
# pass times, uncapped on every core, uncapped on two cores, and paced as a player runs it.
# Usage: tools/bench_window.sh [build dir, default build] ; RUNS=3 FRAMES=900 change the work.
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
  SDL_AUDIODRIVER=dummy VELKMOTO_PASS_TIMES=$times /usr/bin/time -f "%e %U %S %M" -o "$dir/time" \
    $pin "$game" --save-dir "$dir" --scene AirportLevel1 --replay "$replay" --frames "$frames" $fps \
    >/dev/null 2>"$dir/err" || { cat "$dir/err" >&2; return 1; }
  local first
  first=$(sed -n 's/.*first frame on screen at \([0-9.]*\) s.*/\1/p' "$dir/velkmoto.log" | head -1)
  read -r wall user sys kb <"$dir/time"
  if [ "$times" = 1 ]; then
    grep -h '^pass times' "$dir/err" >&2
    rm -rf "$dir"
    return 0
  fi
  awk -v s="$start" -v f="$first" -v w="$wall" -v u="$user" -v y="$sys" -v k="$kb" -v n="$frames" 'BEGIN {
    launch = f - s; ride = w - launch;
    printf "%.1f %.1f %.0f %.3f %.0f\n", n / ride, (u + y) * 1000 / n, k / 1024, launch, (u + y) * 100 / w }'
  rm -rf "$dir"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

report() {
  local label=$1 pin=$2 fps=$3 out
  out=$(for _ in $(seq "$runs"); do one "$pin" "$fps"; done)
  printf "%-28s fps %6s   CPU/frame %5s ms   CPU %4s %%   peak %4s MB   launch %s s\n" "$label" \
    "$(echo "$out" | awk '{print $1}' | median)" "$(echo "$out" | awk '{print $2}' | median)" \
    "$(echo "$out" | awk '{print $5}' | median)" "$(echo "$out" | awk '{print $3}' | median)" \
    "$(echo "$out" | awk '{print $4}' | median)"
  echo "    $(one "$pin" "$fps" 1 2>&1)"
}

echo "VelkMoto window benchmark: AirportLevel1 replay, $frames frames, medians of $runs runs, $(nproc) cores"
report "uncapped (--fps 0)" "" "--fps 0"
report "uncapped, two cores" "taskset -c 0,1" "--fps 0"
report "paced (display / game rate)" "" ""
