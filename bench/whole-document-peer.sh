#!/usr/bin/env bash
# The whole document against the office suite: the plain generated book (kavrit-corpus, seed 1)
# written as RTF by kavrit-convert, then rewritten by the suite as RTF and as DOCX; each of the two
# files converted to PDF by kavrit-convert and by the suite, one after the other in every run,
# with the seconds and the pages of each and the ratio (ours over the suite's).
#
# Usage: bench/whole-document-peer.sh [PAGES] [RUNS] [CORES]   (defaults: 500 3 12)
# KEEP=FOLDER keeps the two files (book.rtf, book.docx) there, to measure ours alone on them.
# Needs a release build (build/release: kavrit-corpus, kavrit-convert) and soffice; the files go to
# a temporary folder that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
pages="${1:-500}"
runs="${2:-3}"
cores="${3:-12}"
bin=build/release/tools
command -v soffice >/dev/null || { echo "soffice is not installed" >&2; exit 1; }
command -v pdfinfo >/dev/null || { echo "pdfinfo (poppler-utils) is not installed" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
suite() { soffice --headless -env:UserInstallation="file://$work/profile" "$@" >/dev/null 2>&1; }
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}
pagesOf() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

"$bin/corpus/kavrit-corpus" "$pages" "$work/book.kavrit" >/dev/null
"$bin/convert/kavrit-convert" "$work/book.kavrit" "$work/ours.rtf"
mkdir -p "$work/suite" "$work/ours-pdf" "$work/suite-pdf"
suite --convert-to rtf --outdir "$work/suite" "$work/ours.rtf"
suite --convert-to docx:"MS Word 2007 XML" --outdir "$work/suite" "$work/ours.rtf"
mv "$work/suite/ours.rtf" "$work/book.rtf"
mv "$work/suite/ours.docx" "$work/book.docx"
if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp "$work/book.rtf" "$work/book.docx" "$KEEP/"; fi

echo "pages $pages, cores $cores, $(nproc) on the machine"
for kind in rtf docx; do
    for run in $(seq "$runs"); do
        ours=$(seconds taskset -c "$cores" "$bin/convert/kavrit-convert" "$work/book.$kind" "$work/ours-pdf/book.pdf")
        theirs=$(seconds taskset -c "$cores" soffice --headless -env:UserInstallation="file://$work/profile" \
            --convert-to pdf --outdir "$work/suite-pdf" "$work/book.$kind")
        printf '%s run %d: ours %.2f s (%s pages), suite %.2f s (%s pages), ratio %.3f, load %s\n' "$kind" "$run" \
            "$ours" "$(pagesOf "$work/ours-pdf/book.pdf")" "$theirs" "$(pagesOf "$work/suite-pdf/book.pdf")" \
            "$(echo "$ours / $theirs" | bc -l)" "$(cut -d' ' -f1 /proc/loadavg)"
    done
done
