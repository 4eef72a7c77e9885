#!/usr/bin/env bash
# Makes the fixtures of documents another word processor wrote: each .fodt beside this script,
# converted by LibreOffice to .rtf and .docx, and its own PDF of the same file (NAME.pdf, kept out
# of the checkout under $1 when given) to compare the rendered pages with.
#   pages        US Letter, then a landscape page
#   rtl          right-to-left Arabic paragraphs holding Latin words and digits
#   complex-font Latin lines under a default style naming an Arabic font for complex scripts
#   complex-run  Arabic lines whose runs name a tall Arabic font as their Latin font, the default
#                style a smaller one for complex scripts (LibreOffice's PDF: a line every 14.0 pt)
#   notes        a heading of an unnumbered outline, numbered and custom-marked footnotes in
#                roman numbers, an endnote in capital letters
#   comments     one comment on a range and two at points
# The tests read the RTF and DOCX files only. Installs libreoffice-writer-nogui when missing.
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v soffice >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libreoffice-writer-nogui
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pdfs="${1:-}"
for source in *.fodt; do
  for kind in rtf docx ${pdfs:+pdf}; do
    soffice --headless -env:UserInstallation="file://$work/profile" --convert-to "$kind" --outdir "$work" "$source" >/dev/null
  done
  mv "$work/${source%.fodt}.rtf" "$work/${source%.fodt}.docx" .
  if [[ -n "$pdfs" ]]; then mkdir -p "$pdfs" && mv "$work/${source%.fodt}.pdf" "$pdfs/"; fi
done
