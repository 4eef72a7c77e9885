#!/usr/bin/env bash
# Makes the DOCX fixtures of the DOCX reader's tests from the sources beside this script:
#   libreoffice-sample.docx    soffice --headless --convert-to docx of ../rtf/sample.fodt (the
#                              document of ../rtf/libreoffice-sample.rtf)
#   pandoc-features.docx       pandoc of features.md (headings, emphasis, lists, a note, a break)
#   libreoffice-features.docx  pandoc-features.docx saved again by LibreOffice
#   python-docx-sample.docx    make-python-docx.py (styles, run and paragraph properties, breaks,
#                              tabs, list styles)
#   python-docx-structure.docx make-python-docx-structure.py (three sections with first-page, odd
#                              and even headers and footers, fields, a hyperlink, a merged, bordered
#                              and shaded table, inline cropped and anchored pictures, DrawingML
#                              and VML text boxes)
#   libreoffice-structure.docx python-docx-structure.docx saved again by LibreOffice (its own
#                              sections, fields, and text boxes as "wps" alternate content with a
#                              VML fallback)
#   pandoc-structure.docx      pandoc of structure.md (a table, hyperlinks, a picture)
#   libreoffice-full.docx      soffice --headless --convert-to docx of ../rtf/full.fodt (the
#                              document of ../rtf/libreoffice-full.rtf: two sections, headers and
#                              footers, a table, pictures, a text box, fields)
#   libreoffice-sections.docx  the same of sections.rtf (two sections with their own headers and
#                              footers, a bordered table), which the tests read as RTF too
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
/usr/bin/python3 make-python-docx-structure.py python-docx-structure.docx
cp python-docx-structure.docx "$work/structure.docx"
office "$work/structure.docx"
mv "$work/out/structure.docx" libreoffice-structure.docx
/usr/bin/python3 make-python-docx-structure.py --picture "$work/picture.png"
pandoc -s -f markdown -t docx --resource-path="$work" structure.md -o pandoc-structure.docx
office ../rtf/full.fodt
mv "$work/out/full.docx" libreoffice-full.docx
office sections.rtf
mv "$work/out/sections.docx" libreoffice-sections.docx
