#!/usr/bin/env bash
# Builds the game and starts it; any arguments go to velkmoto (try --help).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
velk_install_deps
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target velkmoto
exec ./build/velkmoto "$@"
