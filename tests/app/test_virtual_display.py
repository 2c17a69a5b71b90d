#!/usr/bin/env python3
"""The program on a machine without a display: scripts/virtual-display.sh starts it on a virtual
display shared through VNC and noVNC. Checks the one line it prints, that the browser page answers on
127.0.0.1 only, that a VNC client going through the browser's WebSocket sees the login dialog (the
picture is saved), and that Ctrl+C ends every part of it.

  test_virtual_display.py SCRIPT PROGRAM OUT.png
"""
import base64
import os
import re
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

SKIP = 77


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebSocket:
    """A minimal binary WebSocket client (RFC 6455), enough to carry VNC through websockify."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=20)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((
            "GET /websockify HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: %s\r\nSec-WebSocket-Version: 13\r\nSec-WebSocket-Protocol: binary\r\n\r\n"
            % (port, key)).encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise RuntimeError("websocket handshake: connection closed")
            head += chunk
        status, _, rest = head.partition(b"\r\n\r\n")
        if b" 101 " not in status.split(b"\r\n")[0]:
            raise RuntimeError("websocket handshake refused: %r" % status[:200])
        self.raw = rest
        self.data = b""

    def _raw(self, n):
        while len(self.raw) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise RuntimeError("websocket closed")
            self.raw += chunk
        out, self.raw = self.raw[:n], self.raw[n:]
        return out

    def _frame(self):
        b0, b1 = self._raw(2)
        length = b1 & 0x7F
        if length == 126:
            length = struct.unpack(">H", self._raw(2))[0]
        elif length == 127:
            length = struct.unpack(">Q", self._raw(8))[0]
        mask = self._raw(4) if b1 & 0x80 else None
        payload = self._raw(length)
        if mask:
            payload = bytes(c ^ mask[i % 4] for i, c in enumerate(payload))
        opcode = b0 & 0x0F
        if opcode == 8:
            raise RuntimeError("websocket closed by the server")
        if opcode in (0, 1, 2):
            self.data += payload

    def recv(self, n):
        while len(self.data) < n:
            self._frame()
        out, self.data = self.data[:n], self.data[n:]
        return out

    def send(self, payload):
        mask = os.urandom(4)
        masked = bytes(c ^ mask[i % 4] for i, c in enumerate(payload))
        n = len(payload)
        head = bytes([0x82])
        if n < 126:
            head += bytes([0x80 | n])
        elif n < 65536:
            head += bytes([0x80 | 126]) + struct.pack(">H", n)
        else:
            head += bytes([0x80 | 127]) + struct.pack(">Q", n)
        self.sock.sendall(head + mask + masked)


def vnc_screen(port):
    """Connects like the browser client does and returns (width, height, rgb bytes) of the screen."""
    ws = WebSocket(port)
    version = ws.recv(12)
    if not version.startswith(b"RFB "):
        raise RuntimeError("not a VNC server: %r" % version)
    ws.send(b"RFB 003.008\n")
    count = ws.recv(1)[0]
    if count == 0:
        raise RuntimeError("VNC refused the connection")
    types = ws.recv(count)
    if 1 not in types:
        raise RuntimeError("VNC wants a password: %r" % types)
    ws.send(bytes([1]))
    if struct.unpack(">I", ws.recv(4))[0] != 0:
        raise RuntimeError("VNC security failed")
    ws.send(bytes([1]))  # shared
    width, height = struct.unpack(">HH", ws.recv(4))
    ws.recv(16)
    ws.recv(struct.unpack(">I", ws.recv(4))[0])
    # 32 bits per pixel, true colour, red at bit 16, little-endian; raw encoding only.
    ws.send(struct.pack(">B3xBBBBHHHBBB3x", 0, 32, 24, 0, 1, 255, 255, 255, 16, 8, 0))
    ws.send(struct.pack(">BxHi", 2, 1, 0))
    ws.send(struct.pack(">BBHHHH", 3, 0, 0, 0, width, height))
    pixels = bytearray(width * height * 3)
    covered = 0
    while covered < width * height:
        kind = ws.recv(1)[0]
        if kind == 0:
            ws.recv(1)
            rects = struct.unpack(">H", ws.recv(2))[0]
            for _ in range(rects):
                x, y, w, h, enc = struct.unpack(">HHHHi", ws.recv(12))
                if enc != 0:
                    raise RuntimeError("unexpected encoding %d" % enc)
                data = ws.recv(w * h * 4)
                for row in range(h):
                    src = data[row * w * 4:(row + 1) * w * 4]
                    dst = ((y + row) * width + x) * 3
                    line = bytearray(w * 3)
                    line[0::3] = src[2::4]
                    line[1::3] = src[1::4]
                    line[2::3] = src[0::4]
                    pixels[dst:dst + w * 3] = line
                covered += w * h
        elif kind == 2:  # bell
            continue
        elif kind == 3:  # cut text
            ws.recv(3)
            ws.recv(struct.unpack(">I", ws.recv(4))[0])
        else:
            raise RuntimeError("unexpected VNC message %d" % kind)
    ws.sock.close()
    return width, height, bytes(pixels)


def save_png(path, width, height, rgb):
    rows = b"".join(b"\x00" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def dialog_box(width, height, rgb):
    """The bounding box of the light dialog-coloured pixels (Fusion's window colour), or None."""
    xs, ys = [], []
    for y in range(0, height, 4):
        line = rgb[y * width * 3:(y + 1) * width * 3]
        for x in range(0, width, 4):
            r, g, b = line[x * 3], line[x * 3 + 1], line[x * 3 + 2]
            if 225 <= r <= 245 and abs(r - g) < 4 and abs(r - b) < 4:
                xs.append(x)
                ys.append(y)
    if len(xs) < 2000:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def port_open(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=1).close()
        return True
    except OSError:
        return False


def main():
    script, program, out = sys.argv[1:4]
    for tool in ("Xvfb", "x11vnc", "websockify"):
        if subprocess.call(["sh", "-c", "command -v " + tool], stdout=subprocess.DEVNULL) != 0:
            print("SKIP: %s is not installed (scripts/deps.sh installs it)" % tool)
            return SKIP
    if not os.path.exists("/usr/share/novnc/vnc.html"):
        print("SKIP: novnc is not installed")
        return SKIP

    home = tempfile.mkdtemp(prefix="varendo-vd-")
    # A workstation without a database yet: the login dialog still comes up (it connects on "Giriş").
    with open(os.path.join(home, "installation.ini"), "w") as f:
        f.write("[Workstation]\nTerminal=1\nLoginMode=1\nUserCode=DEMO01\n")
    port = free_port()
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("QT_QPA_PLATFORM", None)
    env.update(VARENDO_HOME=home, VARENDO_WEB_PORT=str(port), XDG_CONFIG_HOME=os.path.join(home, "config"))
    proc = subprocess.Popen([script, program], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True, start_new_session=True)
    failures = []
    try:
        line = proc.stdout.readline().strip()
        expected = "Varendo çalışıyor: tarayıcıda http://127.0.0.1:%d/vnc.html adresini açın" % port
        if line != expected:
            raise RuntimeError("first line %r, expected %r" % (line, expected))
        url = re.search(r"http://\S+", line).group(0)
        page = urllib.request.urlopen(url, timeout=10).read().decode("utf-8", "replace")
        if "noVNC" not in page:
            failures.append("the page at %s is not the noVNC client" % url)
        # Only the loopback address listens.
        listening = subprocess.run(["ss", "-ltnH"], capture_output=True, text=True).stdout
        for l in listening.splitlines():
            if (":%d " % port) in l and "127.0.0.1:%d" % port not in l:
                failures.append("the browser port listens beyond 127.0.0.1: " + l)
        box = None
        deadline = time.time() + 60
        while time.time() < deadline:
            width, height, rgb = vnc_screen(port)
            box = dialog_box(width, height, rgb)
            if box:
                time.sleep(1.0)  # painted completely
                width, height, rgb = vnc_screen(port)
                box = dialog_box(width, height, rgb)
                break
            time.sleep(0.5)
        save_png(out, width, height, rgb)
        print("screen saved: %s" % out)
        if not box:
            failures.append("no dialog on the shared screen")
        else:
            w, h = box[2] - box[0], box[3] - box[1]
            print("dialog at %r (%dx%d)" % (box, w, h))
            if not (200 <= w <= 900 and 150 <= h <= 800):
                failures.append("the light area is %dx%d, not a login dialog alone" % (w, h))
    except Exception as e:  # noqa: BLE001 - reported as the failure
        failures.append(str(e))
    finally:
        # Ctrl+C: the whole chain goes.
        os.kill(proc.pid, signal.SIGINT)
        try:
            proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            failures.append("Ctrl+C did not end the run")
            os.killpg(proc.pid, signal.SIGKILL)
        rest = proc.stdout.read()
        if port_open(port):
            failures.append("the browser port still answers after Ctrl+C")
        left = subprocess.run(["ps", "-eo", "sid=,pid=,args="], capture_output=True, text=True).stdout
        for l in left.splitlines():
            fields = l.split(None, 2)
            if fields and fields[0] == str(proc.pid):
                failures.append("still running after Ctrl+C: " + l.strip())
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        print(rest)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
