#!/usr/bin/env bash
# Runs every libFuzzer target (built into build/debug by scripts/build.sh debug, the same objects
# as the tests; build/debug/fuzz/NAME, most of them links to the one program kavrit_fuzz) on its
# seed corpus (fuzz/corpus/<name>/ when present), within one total budget:
# FUZZ_SECONDS (default 180) of wall time for all targets together, shared out evenly and run as
# many at a time as there are cores, so more targets do not make the run longer (until there are
# so many that each would get less than 5 s). For a long run of
# one target: FUZZ_SECONDS=3600 scripts/fuzz.sh NAME. The targets carry AddressSanitizer, so
# libFuzzer also reports inputs that leak. Fails on any crash, hang, leak or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
total="${FUZZ_SECONDS:-180}"
shopt -s nullglob
if [ $# -gt 0 ]; then
  targets=(); for name in "$@"; do targets+=("fuzz/$name.cpp"); done
else
  targets=(fuzz/*.cpp)
fi
[ ${#targets[@]} -gt 0 ] || exit 0
[ -n "${FUZZ_NO_BUILD:-}" ] || ./scripts/build.sh debug >/dev/null
jobs="$(nproc)"
count=${#targets[@]}
# The targets run in rounds of `jobs`; each round gets an equal share of the total, at least 5 s.
rounds=$(( (count + jobs - 1) / jobs ))
seconds=$(( total / rounds )); [ "$seconds" -ge 5 ] || seconds=5
mkdir -p build/debug/fuzz-runs
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
echo "fuzz: $count targets, ${seconds}s each, $jobs at a time"

run_one() {
  local name="$1" seconds="$2" corpus="build/debug/fuzz-runs/corpus/$1" seeds=()
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && seeds=("fuzz/corpus/$name")
  if QT_QPA_PLATFORM=offscreen "build/debug/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -detect_leaks=1 -artifact_prefix="build/debug/fuzz-runs/$name-" "$corpus" "${seeds[@]}" \
      >"build/debug/fuzz-runs/$name.log" 2>&1; then
    echo "fuzz: $name: $(grep -E "^Done " "build/debug/fuzz-runs/$name.log" | tail -1)"
  else
    echo "fuzz: $name FAILED"; tail -40 "build/debug/fuzz-runs/$name.log"; return 1
  fi
}
export -f run_one
status=0
printf '%s\n' "${targets[@]}" | xargs -n1 basename | sed 's/\.cpp$//' |
  xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" || status=1
exit $status
