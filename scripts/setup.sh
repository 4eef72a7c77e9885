#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the programs need.
# Idempotent: runs apt-get only when something is missing, and updates the package lists once.
set -euo pipefail

PACKAGES=(
  cmake ninja-build ccache g++ libtsan2 clang lld libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-tools-dev
  libcairo2-dev libfreetype-dev libfontconfig-dev
  zlib1g-dev libminizip-dev libssl-dev libhunspell-dev hunspell-en-us hunspell-ar hunspell-he libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  unicode-data fonts-dejavu-core fonts-dejavu-extra fonts-noto-core fonts-noto-extra fonts-hosny-amiri fonts-freefont-ttf fonts-urw-base35
  clang-format xvfb xauth zip unzip gzip python3 python3-docx
  xdotool x11-apps x11-utils x11-xkb-utils imagemagick libxcb-cursor0 xclip libxtst-dev libxdamage-dev
  recollcmd shared-mime-info
  dbus-bin tumbler libreoffice-writer-nogui pandoc libxml2-utils
  libpoppler-qt6-dev qt6-image-formats-plugins libpng-dev
  qpdf poppler-utils
  libharfbuzz-dev libharfbuzz-bin
  hyphen-en-us hyphen-en-gb hyphen-de hyphen-fr wamerican
  libxkbcommon-dev libxkbcommon-x11-dev xkb-data
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
