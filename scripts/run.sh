#!/usr/bin/env bash
# Installs what is missing, builds, and starts the main program when it exists.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh run
if [ -x build/run/app/kavrit ]; then
  exec build/run/app/kavrit "$@"
fi
echo "Built everything; there is no application program yet."
