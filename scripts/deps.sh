#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need.
# Does nothing when every package is already present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
  qt6-webengine-dev qt6-webengine-dev-tools
  libgl-dev libxkbcommon-dev
  libsqlite3-dev sqlite3 libssl-dev openssl libcurl4-openssl-dev libxlsxwriter-dev
  unixodbc unixodbc-dev tdsodbc libsqliteodbc
  xvfb xauth fonts-dejavu-core x11vnc novnc websockify libxcb1-dev
  poppler-utils python3 python3-openpyxl ccache
  qt6-multimedia-dev
  clang libclang-rt-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    SUDO=sudo
  else
    SUDO=
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
