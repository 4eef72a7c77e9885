#!/usr/bin/env bash
# Installs the Debian package DEB as a user would (dpkg, with the system's triggers updating the
# MIME database), asks the thumbnail service for a thumbnail of a document made by the installed
# kavrit-convert, then removes the package and checks that none of its files is left. All of it
# happens in a private mount namespace over overlays of /usr, /etc and /var, so the machine itself
# is never changed. Exits 77 (a skip, with its reason) where that namespace cannot be made.
set -euo pipefail
deb=$1
if [ "$(id -u)" != 0 ]; then echo "skipped: installing the package needs root"; exit 77; fi
if ! unshare -m true 2>/dev/null; then echo "skipped: no private mount namespace (unshare -m)"; exit 77; fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tumblerd=/usr/lib/x86_64-linux-gnu/tumbler-1/tumblerd
for tool in dbus-run-session gdbus "$tumblerd"; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/setup.sh installs it)"; exit 1; }
done
# The path is what follows the five columns before it, spaces included.
dpkg-deb -c "$deb" | sed -E 's/^([^ ]+ +){5}//; s|^\.||' | grep -v '/$' >"$work/files"
unshare -m env WORK="$work" DEB="$deb" TUMBLERD="$tumblerd" bash -euo pipefail -c '
for dir in usr etc var; do
  mkdir -p "$WORK/$dir/upper" "$WORK/$dir/work"
  mount -t overlay overlay -o "lowerdir=/$dir,upperdir=$WORK/$dir/upper,workdir=$WORK/$dir/work" "/$dir"
done
dpkg -i "$DEB" >"$WORK/install.log" 2>&1 || { cat "$WORK/install.log"; echo "dpkg -i failed"; exit 1; }
while read -r path; do
  [ -e "$path" ] || { echo "not installed: $path"; exit 1; }
done <"$WORK/files"
grep -q "application/x-kavrit-document" /usr/share/mime/types ||
  { echo "the MIME database does not know the Kavrit type after installing"; exit 1; }
printf "%s" "{\\rtf1 A letter\\par that the thumbnail service draws.\\par}" >"$WORK/letter.rtf"
/usr/bin/kavrit-convert "$WORK/letter.rtf" "$WORK/letter.kavrit" >/dev/null
uri="file://$WORK/letter.kavrit"
export XDG_CACHE_HOME="$WORK/cache" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
thumbnail="$XDG_CACHE_HOME/thumbnails/normal/$(printf %s "$uri" | md5sum | cut -d" " -f1).png"
q=$(printf "\x27")  # a single quote for the D-Bus arguments
dbus-run-session -- bash -c "
  \"$TUMBLERD\" & daemon=\$!
  for i in \$(seq 120); do
    gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
      --method org.freedesktop.DBus.NameHasOwner org.freedesktop.thumbnails.Thumbnailer1 2>/dev/null |
      grep -q true && break
    sleep 0.5
  done
  gdbus call --session --dest org.freedesktop.thumbnails.Thumbnailer1 \
    --object-path /org/freedesktop/thumbnails/Thumbnailer1 \
    --method org.freedesktop.thumbnails.Thumbnailer1.Queue \"[$q$uri$q]\" \
    \"[${q}application/x-kavrit-document$q]\" normal default 0 >/dev/null
  for i in \$(seq 60); do [ -f \"$thumbnail\" ] && break; sleep 1; done
  kill \$daemon" >"$WORK/tumbler.log" 2>&1 || true
[ -f "$thumbnail" ] || { cat "$WORK/tumbler.log"; echo "the thumbnail service made no thumbnail of an installed document"; exit 1; }
dpkg -r kavrit >"$WORK/remove.log" 2>&1 || { cat "$WORK/remove.log"; echo "dpkg -r failed"; exit 1; }
left=0
while read -r path; do
  [ ! -e "$path" ] || { echo "left after removal: $path"; left=1; }
done <"$WORK/files"
! dpkg-query -W kavrit >/dev/null 2>&1 || { echo "dpkg still lists kavrit after removal"; left=1; }
exit $left
'
