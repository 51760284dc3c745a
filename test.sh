#!/usr/bin/env bash
# Builds and runs every test. --sanitize builds the tests under ASan and UBSan in build-sanitize/.
# --clang builds with clang (in build-clang/ or build-sanitize-clang/); --fuzz (with clang) also builds the
# fuzz targets and runs each for a minute as a test. JOBS=N builds and runs the tests N at a time (default:
# every core).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
velk_install_deps

build=build
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
clang=false
for a in "$@"; do
  case "$a" in
    --sanitize) build=build-sanitize; flags+=(-DCMAKE_BUILD_TYPE=Debug -DVELKMOTO_SANITIZE=ON) ;;
    --clang) clang=true ;;
    --fuzz) clang=true; flags+=(-DVELKMOTO_FUZZ=ON) ;;
    *) echo "usage: ./test.sh [--sanitize] [--clang] [--fuzz]" >&2; exit 2 ;;
  esac
done
if $clang; then
  build=$build-clang
  export CC=clang CXX=clang++
fi
[ "${CI:-}" = "true" ] && flags+=(-DVELKMOTO_WERROR=ON)
jobs=$(velk_jobs)
cmake -S . -B "$build" "${flags[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
# intercept_tls_get_addr=0: the leak check otherwise walks the thread-local block of a library the GL
# and font stack has unloaded, and crashes after the tests pass.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600
