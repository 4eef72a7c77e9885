#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test,
# then runs each fuzz target for a short fixed time.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh debug
status=0
ctest --test-dir build/debug --output-on-failure -j "$(nproc)" || status=$?
if [ -x scripts/fuzz.sh ]; then
  ./scripts/fuzz.sh || status=$?
fi
exit $status
