#!/usr/bin/env bash
# Installs what is missing, checks the sources' format and that every include follows the layer
# table, builds the tree once with the sanitizers (clang: AddressSanitizer, UndefinedBehaviorSanitizer
# and the fuzzing instrumentation) and runs every test (leaks fail a test; one whose only fault is
# the leak tracer's crash at exit runs once more), builds the threaded test program under
# ThreadSanitizer and runs it (a report fails it), then runs the fuzz targets of the same build within
# one fixed budget (FUZZ_SECONDS, default 180 for all). Prints each phase's time as it ends and, at
# the end, the run's 10 slowest test cases and every skipped case with its reason; fails when the
# tests left the checkout changed.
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
unchanged() {  # the tests left the checkout as it was
  local changed
  changed="$(git status --porcelain)"
  [ -z "$changed" ] && return 0
  echo "the tests changed the checkout:"; echo "$changed"; return 1
}
phase "set-up" ./scripts/setup.sh
phase "format and layer checks" checks
phase "debug build" ./scripts/build.sh debug
phase "tests" tests build/debug
phase "end-to-end" python3 tools/e2e/run-e2e.py --build-dir build/debug
phase "tsan build" ./scripts/build.sh tsan
phase "threaded tests (tsan)" tests build/tsan
phase "fuzzing" env FUZZ_NO_BUILD=1 ./scripts/fuzz.sh
phase "checkout unchanged" unchanged
python3 tools/test_report.py --slowest 10 build/debug/test-results build/tsan/test-results || true
echo "== all: $((SECONDS - started)) s"
exit $status
