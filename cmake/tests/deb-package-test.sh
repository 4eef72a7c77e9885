#!/usr/bin/env bash
# Builds the Debian package of the build folder BUILD with cpack (uncompressed and without
# dependency scanning, to stay quick) in a temporary folder, lists its files and checks that every
# program (its front in bin, the program itself in libexec), its manual page, the thumbnailer entry
# naming the installed program, the MIME type and the search filter's files, the desktop entry and
# the factory templates are in it and that its programs and plug-ins are stripped; then installs
# it, gets a thumbnail through the thumbnail service and removes it (deb-install-test.sh).
set -euo pipefail
build=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work" -D CPACK_DEBIAN_COMPRESSION_TYPE=none \
  -D CPACK_DEBIAN_PACKAGE_SHLIBDEPS=OFF >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' >"$work/files"
missing=0
for program in "$@"; do
  for path in "./usr/bin/$program" "./usr/libexec/$program.real" "./usr/share/man/man1/$program.1"; do
    grep -qx "$path" "$work/files" || { echo "missing: $path"; missing=1; }
  done
done
for path in ./usr/share/thumbnailers/kavrit.thumbnailer ./usr/share/mime/packages/kavrit.xml \
  ./usr/share/kavrit/recoll/mimemap ./usr/lib/x86_64-linux-gnu/kavrit/libKavritPeek.so \
  ./usr/lib/x86_64-linux-gnu/kavrit/libKavritPDFPictures.so ./usr/lib/x86_64-linux-gnu/kavrit/libKavritHunspell.so \
  ./usr/lib/x86_64-linux-gnu/kavrit/libKavritImageCoding.so \
  ./usr/share/applications/kavrit.desktop ./usr/share/kavrit/factory_templates/info.xml \
  ./usr/share/kavrit/factory_templates/default.kavtem; do
  grep -qx "$path" "$work/files" || grep -qx "${path/x86_64-linux-gnu\//}" "$work/files" ||
    { echo "missing: $path"; missing=1; }
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/thumbnailers/kavrit.thumbnailer >"$work/entry"
grep -qx 'Exec=/usr/bin/kavrit-thumbnailer -s %s %u %o' "$work/entry" ||
  { echo "the thumbnailer entry does not name /usr/bin/kavrit-thumbnailer:"; cat "$work/entry"; missing=1; }
# Read whole before matching: grep -q stops at its match, and under pipefail the writer's broken
# pipe would fail the check.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/kavrit.desktop >"$work/desktop"
grep -qx 'Exec=kavrit %F' "$work/desktop" && grep -q '^MimeType=application/x-kavrit-document;' "$work/desktop" ||
  { echo "the desktop entry does not open Kavrit documents:"; cat "$work/desktop"; missing=1; }
# The programs and plug-ins are stripped: no debug information, no symbol table.
dpkg-deb -x "$deb" "$work/root"
while IFS= read -r -d '' file; do
  [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] || continue
  if readelf -S "$file" | grep -Eq '\.(debug_info|symtab)\b'; then
    echo "not stripped: ${file#"$work/root"}"
    missing=1
  fi
done < <(find "$work/root" -type f -print0)
info=$(dpkg-deb --info "$deb")
grep -q 'Package: kavrit' <<<"$info" || { echo "not the kavrit package"; missing=1; }
[ "$missing" = 0 ] || exit 1
status=0
"$(dirname "$0")/deb-install-test.sh" "$deb" || status=$?
exit $status
