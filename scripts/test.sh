#!/usr/bin/env bash
# Installs what is missing, checks the sources' format and that every include follows the layer
# table, builds the tree once with the sanitizers (clang: AddressSanitizer, UndefinedBehaviorSanitizer
# and the fuzzing instrumentation) and runs every test (leaks fail a test; one whose only fault is
# the leak tracer's crash at exit runs once more), then the end-to-end cases side by side and,
# beside them at a lower priority, the fuzz targets of the debug build within one fixed budget
# (FUZZ_SECONDS, default 180 for all). Beside those phases it builds the run kind (the
# programs ./scripts/run.sh runs: optimised, no sanitizers), then tests those programs and their
# Debian package and runs one end-to-end case on them; beside those, it builds the threaded test
# program under ThreadSanitizer, then runs it (a report fails it). The tests draw with the fonts
# of testdata/fontconfig/fonts.conf, whatever else the machine has. Prints each phase's time as it
# ends and keeps them in build/test-times.txt, and at the end prints the run's 10 slowest test
# cases and every skipped case with its reason; fails when the tests left the checkout changed.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
started=$SECONDS
mkdir -p build
times=build/test-times.txt
echo "# the phases of the test command of $(date -u +%FT%TZ) on $(nproc) cores, in seconds" >"$times"
phase() {  # phase NAME COMMAND...: runs the command, prints and keeps its time, notes a failure
  local name="$1" start=$SECONDS; shift
  echo "== $name"
  if "$@"; then
    echo "== $name: $((SECONDS - start)) s"; echo "$((SECONDS - start))	$name" >>"$times"
  else
    echo "== $name: FAILED after $((SECONDS - start)) s"; echo "$((SECONDS - start))	$name FAILED" >>"$times"
    status=1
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
  python3 tools/tests/check_qobject_test.py -q || ok=1; python3 tools/check_qobject.py || ok=1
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
# Work in the background: a kind builds beside other phases at the lowest priority, so that it
# takes no time from them but the time their cores are idle (the tests and the end-to-end cases
# leave much of it while they wait on their processes and windows); the fuzz targets run beside the
# end-to-end cases, whose programs mostly wait on their windows, at a lower priority than theirs
# (their budget is wall time, as many at once as there are cores). Each in a process group of its own, stopped when this script ends first; its output
# goes to build/NAME.log.
declare -A background_pid=()
trap 'for pid in "${background_pid[@]}"; do kill -- "-$pid" 2>/dev/null || true; done' EXIT
start_background() {  # start_background NAME NICENESS COMMAND...
  local name="$1" niceness="$2"; shift 2
  set -m
  (start=$SECONDS; nice -n "$niceness" "$@" && echo "$name: $((SECONDS - start)) s") >"build/$name.log" 2>&1 &
  background_pid[$name]=$!
  set +m
}
finished() {  # finished NAME: waits for the background work NAME; the end of its output
  local ok=0
  wait "${background_pid[$1]}" || ok=1
  unset "background_pid[$1]"
  if [ $ok = 0 ]; then tail -1 "build/$1.log"; else tail -60 "build/$1.log"; fi
  return $ok
}
start_build() { start_background "$1-build" 19 ./scripts/build.sh "$1"; }
built() { finished "$1-build"; }
start_fuzzing() { start_background fuzzing 10 env FUZZ_NO_BUILD=1 ./scripts/fuzz.sh; }
fuzzed() { local ok=0; finished fuzzing || ok=1; grep -E "^fuzz: [0-9]+ targets" build/fuzzing.log || true; return $ok; }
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
disk() { echo "== disk: $1 $(df -h --output=avail . | tail -1 | tr -d ' ') free"; }
phase "set-up" ./scripts/setup.sh
disk "before the builds:"
start_build run
phase "format and layer checks" checks
phase "debug build" ./scripts/build.sh debug
phase "tests" tests build/debug
start_fuzzing
phase "end-to-end" python3 tools/e2e/run-e2e.py --build-dir build/debug
phase "fuzzing (beside the end-to-end cases)" fuzzed
phase "run build" built run
start_build tsan
phase "run programs" ctest --test-dir build/run --output-on-failure --no-tests=error -j "$(nproc)"
phase "end-to-end (run build)" python3 tools/e2e/run-e2e.py --build-dir build/run "$run_case"
phase "tsan build" built tsan
phase "threaded tests (tsan)" tests build/tsan
phase "checkout unchanged" unchanged
disk "build/ holds $(du -sh build | cut -f1),"
python3 tools/test_report.py --slowest 10 build/debug/test-results build/tsan/test-results || true
echo "== all: $((SECONDS - started)) s"; echo "$((SECONDS - started))	all" >>"$times"
exit $status
