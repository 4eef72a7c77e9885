#!/usr/bin/env bash
# Installs what is missing, checks the sources' format and that every include points down the
# layers, builds everything with the sanitizers and runs every test (leaks fail a test), runs the
# threaded test program under ThreadSanitizer (a report fails it), then runs each fuzz target for a
# short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
status=0
./tools/format.sh --check || status=1
python3 tools/tests/check_layers_test.py -q || status=1
python3 tools/check_layers.py || status=1
./scripts/build.sh debug
ctest --test-dir build/debug --output-on-failure --no-tests=error -j "$(nproc)" || status=1
./scripts/build.sh tsan
ctest --test-dir build/tsan --output-on-failure --no-tests=error -j "$(nproc)" || status=1
if [ -x scripts/fuzz.sh ]; then
  ./scripts/fuzz.sh || status=1
fi
exit $status
