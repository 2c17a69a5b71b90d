#!/usr/bin/env bash
# Runs a program on a virtual display shared through VNC and a browser client, for machines without
# a display of their own (a server, a container, a remote VM):
#   Xvfb (the display) -> x11vnc (VNC, 127.0.0.1 only) -> websockify + noVNC (http://127.0.0.1:PORT)
# Nothing listens on other addresses; reach it from elsewhere through an SSH tunnel
# (ssh -L 6080:127.0.0.1:6080 host). Ctrl+C, or the program ending, stops all of it.
#
#   scripts/virtual-display.sh PROGRAM [ARGS...]
# VARENDO_WEB_PORT (default 6080) is the browser's port; VARENDO_SCREEN (default 1600x1000) the size.
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 PROGRAM [ARGS...]" >&2
  exit 2
fi

WEB_PORT=${VARENDO_WEB_PORT:-6080}
SCREEN=${VARENDO_SCREEN:-1600x1000}
NOVNC_DIR=${NOVNC_DIR:-/usr/share/novnc}

for tool in Xvfb x11vnc websockify; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "Eksik program: $tool (scripts/deps.sh kurar)" >&2
    exit 1
  fi
done
if [ ! -f "$NOVNC_DIR/vnc.html" ]; then
  echo "Eksik: $NOVNC_DIR/vnc.html (Debian paketi novnc; scripts/deps.sh kurar)" >&2
  exit 1
fi

port_busy() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
if port_busy "$WEB_PORT"; then
  echo "127.0.0.1:$WEB_PORT kullanımda: başka bir kopya çalışıyor olabilir (VARENDO_WEB_PORT ile başka bir port seçin)." >&2
  exit 1
fi

# A free display number and a free VNC port.
DISPLAY_NO=
for n in $(seq 20 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
    DISPLAY_NO=$n
    break
  fi
done
if [ -z "$DISPLAY_NO" ]; then
  echo "Boş bir sanal ekran numarası bulunamadı." >&2
  exit 1
fi
VNC_PORT=
for p in $(seq $((5900 + DISPLAY_NO)) 5999); do
  if ! port_busy "$p"; then
    VNC_PORT=$p
    break
  fi
done

LOG_DIR=$(mktemp -d /tmp/varendo-display.XXXXXX)
PIDS=()
cleanup() {
  trap - EXIT INT TERM
  for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
    kill "${PIDS[$i]}" 2>/dev/null
  done
  for pid in "${PIDS[@]}"; do
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  rm -rf "$LOG_DIR"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb ":$DISPLAY_NO" -screen 0 "${SCREEN}x24" -nolisten tcp >"$LOG_DIR/xvfb.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X$DISPLAY_NO" ] && break
  sleep 0.1
done
if [ ! -e "/tmp/.X11-unix/X$DISPLAY_NO" ]; then
  echo "Sanal ekran başlatılamadı:" >&2
  cat "$LOG_DIR/xvfb.log" >&2
  exit 1
fi

x11vnc -display ":$DISPLAY_NO" -localhost -rfbport "$VNC_PORT" -forever -shared -nopw -quiet \
  -o "$LOG_DIR/x11vnc.log" >/dev/null 2>&1 &
PIDS+=($!)
websockify --web "$NOVNC_DIR" "127.0.0.1:$WEB_PORT" "127.0.0.1:$VNC_PORT" >"$LOG_DIR/websockify.log" 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
  port_busy "$VNC_PORT" && port_busy "$WEB_PORT" && break
  sleep 0.1
done
if ! port_busy "$WEB_PORT"; then
  echo "Tarayıcı bağlantısı başlatılamadı:" >&2
  cat "$LOG_DIR/websockify.log" "$LOG_DIR/x11vnc.log" >&2
  exit 1
fi

echo "Varendo çalışıyor: tarayıcıda http://127.0.0.1:$WEB_PORT/vnc.html adresini açın"
DISPLAY=":$DISPLAY_NO" QT_QPA_PLATFORM=xcb "$@" &
PIDS+=($!)
wait "${PIDS[-1]}"
