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

# The build does better with these and works without them: lld 15 packs the optimised programs'
# relocations (CMakeLists.txt). A machine whose package lists lack them goes on without.
OPTIONAL_PACKAGES=(lld-15)

not_installed() {
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

mapfile -t missing < <(not_installed "${PACKAGES[@]}")
mapfile -t optional < <(not_installed "${OPTIONAL_PACKAGES[@]}")

if [ ${#missing[@]} -eq 0 ] && [ ${#optional[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#optional[@]} -gt 0 ]; then
  echo "Installing where available: ${optional[*]}"
  if [ ${#missing[@]} -eq 0 ]; then $SUDO apt-get update -qq || true; fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${optional[@]}" \
    || echo "setup: ${optional[*]} not installed; the build goes on without"
fi
