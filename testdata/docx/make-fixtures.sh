#!/usr/bin/env bash
# Makes the DOCX fixtures of the DOCX reader's tests from the sources beside this script:
#   libreoffice-sample.docx    soffice --headless --convert-to docx of ../rtf/sample.fodt (the
#                              document of ../rtf/libreoffice-sample.rtf)
#   pandoc-features.docx       pandoc of features.md (headings, emphasis, lists, a note, a break)
#   libreoffice-features.docx  pandoc-features.docx saved again by LibreOffice
#   python-docx-sample.docx    make-python-docx.py (styles, run and paragraph properties, breaks,
#                              tabs, list styles)
# The tests read the DOCX files only; none of the programs is needed to run them. Installs pandoc,
# libreoffice-writer-nogui and python3-docx when they are missing (as root, through apt-get).
set -euo pipefail
cd "$(dirname "$0")"
need=()
command -v pandoc >/dev/null || need+=(pandoc)
command -v soffice >/dev/null || need+=(libreoffice-writer-nogui)
/usr/bin/python3 -c 'import docx' 2>/dev/null || need+=(python3-docx)
if ((${#need[@]})); then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
office() {
  soffice --headless -env:UserInstallation="file://$work/profile" --convert-to docx:"MS Word 2007 XML" \
    --outdir "$work/out" "$1" >/dev/null
}
office ../rtf/sample.fodt
mv "$work/out/sample.docx" libreoffice-sample.docx
pandoc -s -f markdown -t docx features.md -o pandoc-features.docx
cp pandoc-features.docx "$work/features.docx"
office "$work/features.docx"
mv "$work/out/features.docx" libreoffice-features.docx
/usr/bin/python3 make-python-docx.py python-docx-sample.docx
