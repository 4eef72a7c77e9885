#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short fixed time on its seed corpus
# (fuzz/corpus/<name>/ when present). The targets carry AddressSanitizer, so libFuzzer also reports
# inputs that leak. Fails on any crash, hang, leak or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-20}"
shopt -s nullglob
targets=(fuzz/*.cpp)
[ ${#targets[@]} -gt 0 ] || exit 0
./scripts/build.sh fuzz
status=0
for src in "${targets[@]}"; do
  name=$(basename "$src" .cpp)
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s"
  if ! QT_QPA_PLATFORM=offscreen "build/fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -detect_leaks=1 \
        -artifact_prefix="build/fuzz/$name-" "$corpus" "${seeds[@]}" >"build/fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "build/fuzz/$name.log"; status=1
  else
    tail -1 "build/fuzz/$name.log"
  fi
done
exit $status
