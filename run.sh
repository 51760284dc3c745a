#!/usr/bin/env bash
# Builds the game and starts it; any arguments go to velkmoto (try --help). JOBS=N builds with N jobs
# (default: every core).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
velk_install_deps
jobs=$(velk_jobs)
# One build at a time: a second ./run.sh waits here for the first one's build instead of racing it.
mkdir -p build
exec 9>build/.run.lock
flock 9
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs" --target velkmoto
flock -u 9
exec 9>&-
exec ./build/velkmoto "$@"
