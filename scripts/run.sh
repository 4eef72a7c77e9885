#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main program when it exists.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh debug -DKAVRIT_TESTS=OFF
if [ -x build/debug/app/kavrit ]; then
  exec build/debug/app/kavrit "$@"
fi
echo "Built everything; there is no application program yet."
