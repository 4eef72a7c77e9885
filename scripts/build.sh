#!/usr/bin/env bash
# Configures and builds one build folder. Usage: scripts/build.sh [debug|release|fuzz] [cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-debug}"; shift || true
case "$kind" in
  debug)   dir=build/debug;   args=(-DCMAKE_BUILD_TYPE=Debug -DKAVRIT_BENCH=ON) ;;
  release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release -DKAVRIT_SANITIZE=OFF -DKAVRIT_TESTS=OFF -DKAVRIT_BENCH=ON) ;;
  fuzz)    dir=build/fuzz;    args=(-DCMAKE_BUILD_TYPE=Debug -DKAVRIT_TESTS=OFF -DKAVRIT_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
export CCACHE_BASEDIR="$PWD"
cmake -S . -B "$dir" -G Ninja "${args[@]}" "$@" >/dev/null
cmake --build "$dir"
