#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database on first start, and starts the program.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/deps.sh

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" --parallel "$(nproc)"

# The demo installation: database file, Ayarlar.ini and the installation settings, all in one folder.
export VARENDO_HOME=${VARENDO_HOME:-$PWD/demo}
if [ ! -f "$VARENDO_HOME/installation.ini" ] && [ -x "$BUILD_DIR/bin/varendo-db" ]; then
  "$BUILD_DIR/bin/varendo-db" create "$VARENDO_HOME"
fi

export QTWEBENGINE_DISABLE_SANDBOX=1
# Without a display: a virtual one, shared with a browser on 127.0.0.1 (the line printed says where).
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  exec ./scripts/virtual-display.sh "$BUILD_DIR/bin/varendo" "$@"
fi
exec "$BUILD_DIR/bin/varendo" "$@"
