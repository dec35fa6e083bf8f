"""Debian's Firefox ESR, headless, driven over WebDriver BiDi: the browser's
own remote agent on a loopback port, a WebSocket client of our own (the
handshake and the frames of RFC 6455, no library), a new empty profile,
and no driver of any kind downloaded."""

import base64
import hashlib
import json
import os
import re
import select
import shutil
import socket
import struct
import subprocess
import tempfile
import time

# Preferences of the profile: nothing that calls home or asks the reader.
PREFERENCES = {
    "app.update.disabledForTesting": True,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.tabs.warnOnClose": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "extensions.update.enabled": False,
    "browser.download.folderList": 2,
    "browser.download.useDownloadDir": True,
    "browser.download.always_ask_before_handling_new_types": False,
}

LISTENING = re.compile(rb"WebDriver BiDi listening on (ws://[^\s]+)")


def find_firefox():
    return shutil.which("firefox-esr") or shutil.which("firefox")


class BidiError(Exception):
    pass


class WebSocket:
    """A client end of one WebSocket over a plain TCP connection."""

    def __init__(self, url, timeout):
        match = re.match(r"ws://([^:/]+):(\d+)(/.*)?$", url)
        if not match:
            raise BidiError(f"not a ws:// address: {url}")
        host, port, path = match.group(1), int(match.group(2)), match.group(3) or "/"
        self.sock = socket.create_connection((host, port), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET {path} HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\n"
                           "Sec-WebSocket-Version: 13\r\n\r\n").encode())
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise BidiError("the browser closed the connection during the handshake")
            head += chunk
        head, self.buffer = head.split(b"\r\n\r\n", 1)
        accept = base64.b64encode(hashlib.sha1((key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11").encode())
                                  .digest()).decode()
        if not head.startswith(b"HTTP/1.1 101") or accept.encode() not in head:
            raise BidiError(f"the browser refused the WebSocket: {head[:200]!r}")

    def send(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            header = struct.pack("!BB", 0x81, 0x80 | length)
        elif length < 1 << 16:
            header = struct.pack("!BBH", 0x81, 0x80 | 126, length)
        else:
            header = struct.pack("!BBQ", 0x81, 0x80 | 127, length)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def _take(self, count, deadline):
        while len(self.buffer) < count:
            left = deadline - time.time()
            if left <= 0:
                raise TimeoutError
            ready, _, _ = select.select([self.sock], [], [], left)
            if not ready:
                continue
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise BidiError("the browser closed the connection")
            self.buffer += chunk
        taken, self.buffer = self.buffer[:count], self.buffer[count:]
        return taken

    def receive(self, deadline):
        """The next text message; TimeoutError when none comes by deadline."""
        message = b""
        while True:
            first, second = self._take(2, deadline)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack("!H", self._take(2, deadline))[0]
            elif length == 127:
                length = struct.unpack("!Q", self._take(8, deadline))[0]
            payload = self._take(length, deadline)
            opcode = first & 0x0F
            if opcode == 0x8:
                raise BidiError("the browser closed the WebSocket")
            if opcode == 0x9:   # ping: answer with a pong of the same payload
                mask = os.urandom(4)
                self.sock.sendall(struct.pack("!BB", 0x8A, 0x80 | length) + mask +
                                  bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))
                continue
            if opcode in (0x1, 0x0, 0x2):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Firefox:
    """One headless Firefox with a new, empty profile and a BiDi session."""

    def __init__(self, firefox, timeout=30, downloads=None):
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="selfdoc-firefox-")
        preferences = dict(PREFERENCES)
        if downloads:
            preferences["browser.download.dir"] = downloads
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in preferences.items():
                f.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.process = subprocess.Popen(
            [firefox, "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port=0"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        url = self._listening_url()
        self.socket = WebSocket(url.rstrip("/") + "/session", timeout)
        self._next_id = 0
        self.events = []
        self.call("session.new", {"capabilities": {}})

    def _listening_url(self):
        deadline = time.time() + self.timeout
        said = b""
        while time.time() < deadline:
            ready, _, _ = select.select([self.process.stderr], [], [], 0.5)
            if ready:
                chunk = os.read(self.process.stderr.fileno(), 4096)
                if not chunk:
                    break
                said += chunk
                match = LISTENING.search(said)
                if match:
                    # What Firefox says from now on is not read: a drain keeps it from blocking.
                    self._drain = subprocess.Popen(["cat"], stdin=self.process.stderr, stdout=subprocess.DEVNULL)
                    return match.group(1).decode()
        self.process.kill()
        raise BidiError(f"firefox did not start its remote agent: {said[-500:]!r}")

    def close(self):
        try:
            self.call("browser.close")
        except (BidiError, OSError, TimeoutError):
            pass
        self.socket.close()
        try:
            self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._drain.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, params=None):
        """Sends a command and waits for its answer; events that come in
        meanwhile are kept in self.events."""
        self._next_id += 1
        self.socket.send(json.dumps({"id": self._next_id, "method": method, "params": params or {}}))
        deadline = time.time() + self.timeout
        while True:
            try:
                answer = json.loads(self.socket.receive(deadline))
            except TimeoutError:
                raise BidiError(f"{method}: firefox did not answer in time") from None
            if answer.get("id") == self._next_id:
                if answer.get("type") == "error":
                    raise BidiError(f"{method}: {answer.get('error')}: {answer.get('message')}")
                return answer.get("result", {})
            if answer.get("type") == "event":
                self.events.append(answer)

    def pump(self, seconds):
        """Takes the events that come within seconds."""
        deadline = time.time() + seconds
        try:
            while True:
                answer = json.loads(self.socket.receive(deadline))
                if answer.get("type") == "event":
                    self.events.append(answer)
        except TimeoutError:
            pass
