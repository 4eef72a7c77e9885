#!/usr/bin/env bash
# Installs what is missing, checks the sources' format and that every include follows the layer
# table, builds the tree once with the sanitizers (clang: AddressSanitizer, UndefinedBehaviorSanitizer
# and the fuzzing instrumentation) and runs every test (leaks fail a test; one whose only fault is
# the leak tracer's crash at exit runs once more) and the end-to-end cases; beside those phases it
# builds the run kind (the programs ./scripts/run.sh runs: optimised, no sanitizers), then tests
# those programs and their Debian package and runs one end-to-end case on them; beside those, it
# builds the threaded test program under ThreadSanitizer, then runs it (a report fails it). Last it
# runs the fuzz targets of the debug build within one fixed budget (FUZZ_SECONDS, default 180 for
# all). Prints each phase's time as it ends and, at the end, the run's 10 slowest test cases and
# every skipped case with its reason; fails when the tests left the checkout changed.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
started=$SECONDS
phase() {  # phase NAME COMMAND...: runs the command, prints its time, notes a failure
  local name="$1" start=$SECONDS; shift
  echo "== $name"
  if "$@"; then
    echo "== $name: $((SECONDS - start)) s"
  else
    echo "== $name: FAILED after $((SECONDS - start)) s"; status=1
  fi
}
checks() {
  local ok=0
  ./tools/format.sh --check || ok=1
  python3 tools/tests/check_layers_test.py -q || ok=1
  python3 tools/tests/test_report_test.py -q || ok=1
  python3 tools/tests/tracer_crashes_test.py -q || ok=1
  python3 tools/tests/check_selectors_test.py -q || ok=1
  python3 tools/check_layers.py || ok=1
  python3 tools/tests/check_scoped_hooks_test.py -q || ok=1; python3 tools/check_scoped_hooks.py || ok=1
  python3 tools/check_selectors.py || ok=1
  return $ok
}
tests() {  # tests BUILD_DIR: ctest on all cores; each case's result goes to BUILD_DIR/test-results
  rm -rf "$1/test-results"
  ctest --test-dir "$1" --output-on-failure --no-tests=error -j "$(nproc)" && return 0
  # LeakSanitizer's tracer now and then crashes at exit after every case passed, so the leak check
  # never ran: when that is every failure, the failed tests run once more
  python3 tools/tracer_crashes.py "$1/Testing/Temporary/LastTest.log" || return 1
  ctest --test-dir "$1" --output-on-failure --rerun-failed -j "$(nproc)"
}
# Builds in the background: a kind builds beside other phases at the lowest priority, so that it
# takes no time from them but the time their cores are idle (the tests and the end-to-end cases
# leave much of it while they wait on their processes and windows); each in a process group of its
# own, stopped when this script ends first. Its output goes to build/KIND-build.log.
declare -A build_pid=()
trap 'for pid in "${build_pid[@]}"; do kill -- "-$pid" 2>/dev/null || true; done' EXIT
start_build() {  # start_build KIND
  mkdir -p build
  set -m
  (start=$SECONDS; nice -n 19 ./scripts/build.sh "$1" && echo "$1 build: $((SECONDS - start)) s of building") \
    >"build/$1-build.log" 2>&1 &
  build_pid[$1]=$!
  set +m
}
built() {  # built KIND: waits for the background build of KIND; the end of its output
  local ok=0
  wait "${build_pid[$1]}" || ok=1
  unset "build_pid[$1]"
  if [ $ok = 0 ]; then tail -1 "build/$1-build.log"; else tail -60 "build/$1-build.log"; fi
  return $ok
}
# The case of the run build: the main program as a person first uses it (the welcome window, a new
# document from the factory template, typing, saving through the save panel with the saved document
# read back, opening another, quitting).
run_case="kavrit: a plain launch's welcome window, New, Open, typing, Ctrl+S, Ctrl+O, Ctrl+Q with Don't Save"
unchanged() {  # the tests left the checkout as it was
  local changed
  changed="$(git status --porcelain)"
  [ -z "$changed" ] && return 0
  echo "the tests changed the checkout:"; echo "$changed"; return 1
}
phase "set-up" ./scripts/setup.sh
start_build run
phase "format and layer checks" checks
phase "debug build" ./scripts/build.sh debug
phase "tests" tests build/debug
phase "end-to-end" python3 tools/e2e/run-e2e.py --build-dir build/debug
phase "run build" built run
start_build tsan
phase "run programs" ctest --test-dir build/run --output-on-failure --no-tests=error -j "$(nproc)"
phase "end-to-end (run build)" python3 tools/e2e/run-e2e.py --build-dir build/run "$run_case"
phase "tsan build" built tsan
phase "threaded tests (tsan)" tests build/tsan
phase "fuzzing" env FUZZ_NO_BUILD=1 ./scripts/fuzz.sh
phase "checkout unchanged" unchanged
python3 tools/test_report.py --slowest 10 build/debug/test-results build/tsan/test-results || true
echo "== all: $((SECONDS - started)) s"
exit $status
