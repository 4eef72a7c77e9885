#!/usr/bin/env bash
# Installs what is missing, builds, makes a sample document (about 50 pages, mixed scripts,
# headings, sections) with the corpus generator and, when a display is present, opens it in kavrit
# (with any further arguments); without a display it draws the sample with kavrit-render into
# build/run/sample.pdf and PNGs of its first pages.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh run
out=build/run
rm -rf "$out/sample.kavrit" "$out/sample-pages"
"$out/tools/corpus/kavrit-corpus" 50 "$out/sample.kavrit" --sections
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$out/app/kavrit/kavrit" ]; then
  exec "$out/app/kavrit/kavrit" "$out/sample.kavrit" "$@"
fi
"$out/tools/render/kavrit-render" "$out/sample.kavrit" --pdf "$out/sample.pdf"
"$out/tools/render/kavrit-render" "$out/sample.kavrit" --png "$out/sample-pages" --pages 1-4
echo "The sample document: $out/sample.kavrit"
echo "Drawn: $out/sample.pdf and the first pages in $out/sample-pages/"
