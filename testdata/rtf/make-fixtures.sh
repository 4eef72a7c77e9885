#!/usr/bin/env bash
# Makes the RTF fixtures of the RTF reader's tests from the sources beside this script:
#   pandoc-sample.rtf       pandoc -s -t rtf of sample.md
#   libreoffice-sample.rtf  soffice --headless --convert-to rtf of sample.fodt
#   libreoffice-full.rtf    the same of full.fodt: notes, endnotes, headers and footers, two
#                           sections (the second landscape), an uneven table, a cropped and a
#                           scaled picture, a text box, fields, a bookmark and a comment
#   libreoffice-right-to-left.rtf  the same of right-to-left.fodt: right-to-left paragraphs
#                           aligned left, right, centre, justified, start and end, and a table
#                           of a right-to-left and a left-to-right cell
# The tests read the RTF files only; neither program is needed to run them. Installs pandoc and
# libreoffice-writer-nogui when they are missing (as root, through apt-get).
set -euo pipefail
cd "$(dirname "$0")"
need=()
command -v pandoc >/dev/null || need+=(pandoc)
command -v soffice >/dev/null || need+=(libreoffice-writer-nogui)
if ((${#need[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
pandoc -s -f markdown -t rtf sample.md -o pandoc-sample.rtf
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
soffice --headless -env:UserInstallation="file://$work/profile" --convert-to rtf --outdir "$work" sample.fodt >/dev/null
mv "$work/sample.rtf" libreoffice-sample.rtf
soffice --headless -env:UserInstallation="file://$work/profile" --convert-to rtf --outdir "$work" full.fodt >/dev/null
mv "$work/full.rtf" libreoffice-full.rtf
soffice --headless -env:UserInstallation="file://$work/profile" --convert-to rtf --outdir "$work" right-to-left.fodt >/dev/null
mv "$work/right-to-left.rtf" libreoffice-right-to-left.rtf
