#!/usr/bin/env bash
# Configures and builds one build folder. Usage: scripts/build.sh [debug|run|release|fuzz|tsan] [cmake args...]
# Each kind has its own folder and sets every option it depends on, so no kind inherits another's
# cached settings. The tsan kind builds only the threaded test program, under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-debug}"; shift || true
targets=()
case "$kind" in
  debug)   dir=build/debug;   args=(-DCMAKE_BUILD_TYPE=Debug -DKAVRIT_SANITIZE=address -DKAVRIT_TESTS=ON -DKAVRIT_THREADED_TESTS=OFF -DKAVRIT_BENCH=ON -DKAVRIT_FUZZ=OFF) ;;
  run)     dir=build/run;     args=(-DCMAKE_BUILD_TYPE=Debug -DKAVRIT_SANITIZE=address -DKAVRIT_TESTS=OFF -DKAVRIT_THREADED_TESTS=OFF -DKAVRIT_BENCH=OFF -DKAVRIT_FUZZ=OFF) ;;
  release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release -DKAVRIT_SANITIZE=off -DKAVRIT_TESTS=OFF -DKAVRIT_THREADED_TESTS=OFF -DKAVRIT_BENCH=ON -DKAVRIT_FUZZ=OFF) ;;
  fuzz)    dir=build/fuzz;    args=(-DCMAKE_BUILD_TYPE=Debug -DKAVRIT_SANITIZE=address -DKAVRIT_TESTS=OFF -DKAVRIT_THREADED_TESTS=OFF -DKAVRIT_BENCH=OFF -DKAVRIT_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++) ;;
  tsan)    dir=build/tsan;    args=(-DCMAKE_BUILD_TYPE=Debug -DKAVRIT_SANITIZE=thread -DKAVRIT_TESTS=OFF -DKAVRIT_THREADED_TESTS=ON -DKAVRIT_BENCH=OFF -DKAVRIT_FUZZ=OFF)
           targets=(--target threaded_tests) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$dir" -G Ninja "${args[@]}" "$@" >/dev/null
cmake --build "$dir" "${targets[@]}"
