#!/usr/bin/env bash
# Configures and builds one build folder. Usage: scripts/build.sh [debug|run|release|tsan] [cmake args...]
# Each kind has its own folder and sets every option it depends on, so no kind inherits another's
# cached settings. The debug kind is the one sanitizer build of the tree: clang with
# AddressSanitizer and UndefinedBehaviorSanitizer, the tests, the benchmarks (built, not run) and
# the libFuzzer targets, all from the same objects, over shared libraries (some ninety programs,
# each of which would otherwise hold most of the tree: 13 GB of programs, against 3.1 GB for the
# whole build). The run kind builds the programs a user runs, optimised with line tables
# (-DKAVRIT_FULL_DEBUG_INFO=ON for full debug information) and without sanitizers, and registers
# the tests of those programs and their package (ctest --test-dir build/run), which build nothing.
# The tsan kind builds only the threaded test program, under ThreadSanitizer. "fuzz" names the
# debug kind (scripts/fuzz.sh builds it).
# Both Debug kinds build at -O0: -O1 libraries (-DKAVRIT_DEBUG_OPTIMIZE=-O1) run the tests faster
# but cost the build more than they save (docs/ARCHITECTURE.md); the debug kind builds the few
# libraries the RTF reader and its fuzz target spend their time in at -O1 (KAVRIT_DEBUG_HOT_OPTIMIZE),
# a small part of the build. Extra cmake arguments come last, so they override the kind's settings
# (-DKAVRIT_UNITY=OFF, -DKAVRIT_DEBUG_OPTIMIZE=-O1).
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-debug}"; shift || true
targets=()
compiler=(-DCMAKE_CXX_COMPILER=clang++)
case "$kind" in
  debug|fuzz) dir=build/debug; args=(-DCMAKE_BUILD_TYPE=Debug -DKAVRIT_SANITIZE=address -DKAVRIT_TESTS=ON -DKAVRIT_THREADED_TESTS=OFF -DKAVRIT_BENCH=ON -DKAVRIT_FUZZ=ON -DKAVRIT_SHARED_LIBRARIES=ON -DKAVRIT_DEBUG_OPTIMIZE= -DKAVRIT_DEBUG_HOT_OPTIMIZE=-O1) ;;
  run)     dir=build/run;     args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVRIT_SANITIZE=off -DKAVRIT_TESTS=OFF -DKAVRIT_PROGRAM_TESTS=ON -DKAVRIT_THREADED_TESTS=OFF -DKAVRIT_BENCH=OFF -DKAVRIT_FUZZ=OFF) ;;
  release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release -DKAVRIT_SANITIZE=off -DKAVRIT_TESTS=OFF -DKAVRIT_PROGRAM_TESTS=OFF -DKAVRIT_THREADED_TESTS=OFF -DKAVRIT_BENCH=ON -DKAVRIT_FUZZ=OFF) ;;
  tsan)    dir=build/tsan;    args=(-DCMAKE_BUILD_TYPE=Debug -DKAVRIT_SANITIZE=thread -DKAVRIT_TESTS=OFF -DKAVRIT_PROGRAM_TESTS=OFF -DKAVRIT_THREADED_TESTS=ON -DKAVRIT_BENCH=OFF -DKAVRIT_FUZZ=OFF -DKAVRIT_DEBUG_OPTIMIZE= -DKAVRIT_DEBUG_HOT_OPTIMIZE=)
           targets=(--target threaded_tests) ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
export CCACHE_BASEDIR="$PWD"
# Precompiled headers and ccache: the time macros and the header's own defines do not change what
# a cached object holds.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
cmake -S . -B "$dir" -G Ninja "${compiler[@]}" "${args[@]}" "$@" >/dev/null
cmake --build "$dir" "${targets[@]}"
