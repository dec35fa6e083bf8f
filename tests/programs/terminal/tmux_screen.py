"""Drives a program in tmux as a person would and reads its screen back,
characters and colours, from `capture-pane -e -p`."""

import os
import re
import shlex
import subprocess
import time

# Waits grow this many times when the programs run inside a slow wrapper.
TIME_SCALE = 20 if os.environ.get("SELFDOC_E2E_WRAPPER", "").strip() else 1

SGR = re.compile(r"\x1b\[([0-9;:]*)m")

# The PC colours as the 16 terminal colour numbers.
ANSI_OF_PC = [0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15]
PC_OF_ANSI = {a: p for p, a in enumerate(ANSI_OF_PC)}
VGA = ["000000", "0000aa", "00aa00", "00aaaa", "aa0000", "aa00aa", "aa5500", "aaaaaa",
       "555555", "5555ff", "55ff55", "55ffff", "ff5555", "ff55ff", "ffff55", "ffffff"]
PC_OF_RGB = {tuple(int(h[i:i + 2], 16) for i in (0, 2, 4)): p for p, h in enumerate(VGA)}
# What the DEC line-drawing set shows for the letters of its box lines:
# tmux reports such cells between SO and SI.
LINE_DRAWING = dict(zip("jklmnqtuvwx", "┘┐┌└┼─├┤┴┬│"))


class Cell:
    __slots__ = ("char", "fg", "bg", "reported")

    def __init__(self, char, fg, bg, reported=True):
        self.char, self.fg, self.bg = char, fg, bg
        self.reported = reported  # False: tmux did not say, the colours are a guess

    def attribute(self):
        """The PC attribute the cell's colours stand for (None for default colours)."""
        fg = 7 if self.fg is None else self.fg
        bg = 0 if self.bg is None else self.bg
        return bg * 16 + fg


def _colour(params, i, default_table):
    """Parses one colour after 38/48 at params[i]; returns (pc colour, next index)."""
    kind = params[i + 1]
    if kind == 5:
        n = params[i + 2]
        return (PC_OF_ANSI.get(n), i + 3) if n < 16 else (("256", n), i + 3)
    if kind == 2:
        rgb = tuple(params[i + 2:i + 5])
        return PC_OF_RGB.get(rgb, ("rgb", rgb)), i + 5
    raise ValueError(f"colour form {kind}")


def parse_capture(text, columns=80):
    """Turns capture-pane -e -p output into rows of Cells."""
    rows = []
    fg = bg = None  # capture-pane carries the colours on from line to line
    line_drawing = False
    for line in text.split("\n"):
        row = []
        pos = 0
        while pos < len(line):
            if line[pos] in "\x0e\x0f":
                line_drawing = line[pos] == "\x0e"
                pos += 1
                continue
            m = SGR.match(line, pos)
            if m:
                params = [int(p) if p else 0 for p in re.split("[;:]", m.group(1))] if m.group(1) else [0]
                i = 0
                while i < len(params):
                    p = params[i]
                    if p == 0:
                        fg = bg = None
                    elif 30 <= p <= 37:
                        fg = PC_OF_ANSI[p - 30]
                    elif 90 <= p <= 97:
                        fg = PC_OF_ANSI[p - 90 + 8]
                    elif 40 <= p <= 47:
                        bg = PC_OF_ANSI[p - 40]
                    elif 100 <= p <= 107:
                        bg = PC_OF_ANSI[p - 100 + 8]
                    elif p == 39:
                        fg = None
                    elif p == 49:
                        bg = None
                    elif p in (38, 48):
                        colour, i = _colour(params, i, None)
                        if p == 38:
                            fg = colour
                        else:
                            bg = colour
                        continue
                    i += 1
                pos = m.end()
                continue
            row.append(Cell(LINE_DRAWING.get(line[pos], line[pos]) if line_drawing else line[pos], fg, bg))
            pos += 1
        # tmux reports no cell past the last one the line holds: they are
        # blank, and their colours are taken to be the last ones in force.
        while len(row) < columns:
            row.append(Cell(" ", fg, bg, reported=False))
        rows.append(row)
    return rows


class TmuxSession:
    """One program in a detached tmux session of a given size, on a private server."""

    def __init__(self, command, width=80, height=25, env=None):
        self.socket = f"selfdoc-e2e-{os.getpid()}-{id(self)}"
        self.width, self.height = width, height
        environment = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}
        environment.update(env or {})
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in environment.items())
        unsets = "unset COLORTERM TERMINFO TERMINFO_DIRS STY LC_ALL LC_CTYPE; "
        shell = f"{unsets}export {exports}; {command}; echo EXITED:$?; sleep 30"
        self._tmux("-f", "/dev/null", "new-session", "-d", "-x", str(width), "-y", str(height),
                   "sh", "-c", shell)
        self._tmux("set-option", "-g", "status", "off")
        self._tmux("set-option", "-g", "escape-time", "0")
        self._tmux("resize-window", "-x", str(width), "-y", str(height))

    def _tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.socket, *args], check=check,
                              capture_output=True, text=True)

    def keys(self, *names):
        self._tmux("send-keys", *names)

    def literal(self, text):
        self._tmux("send-keys", "-l", text)

    def resize(self, width, height):
        self.width, self.height = width, height
        self._tmux("resize-window", "-x", str(width), "-y", str(height))

    def capture(self):
        out = self._tmux("capture-pane", "-e", "-p", "-N").stdout
        rows = parse_capture(out.rstrip("\n"), self.width)[:self.height]
        while len(rows) < self.height:      # empty rows at the bottom are left out
            rows.append([Cell(" ", None, None, reported=False) for _ in range(self.width)])
        return rows

    def capture_all(self):
        """Every line the pane holds, its history first, with colours."""
        out = self._tmux("capture-pane", "-e", "-p", "-N", "-S", "-").stdout
        return parse_capture(out.rstrip("\n"), self.width)

    def text_all(self):
        return self._tmux("capture-pane", "-p", "-S", "-").stdout.rstrip("\n").split("\n")

    def display(self, what):
        return self._tmux("display-message", "-p", what).stdout.strip()

    def text(self):
        return self._tmux("capture-pane", "-p").stdout.split("\n")[:self.height]

    def cursor(self):
        out = self._tmux("display-message", "-p", "#{cursor_y},#{cursor_x}").stdout.strip()
        row, column = out.split(",")
        return int(row), int(column)

    def wait_for(self, predicate, timeout=5.0):
        """Waits until predicate(text rows) holds; returns the rows."""
        deadline = time.time() + timeout * TIME_SCALE
        while True:
            rows = self.text()
            if predicate(rows):
                return rows
            if time.time() > deadline:
                raise AssertionError("screen never matched; it shows:\n" + "\n".join(rows))
            time.sleep(0.02)

    def wait_stable(self, quiet=0.15, timeout=5.0):
        """Waits until the screen stops changing."""
        quiet *= min(TIME_SCALE, 5)
        deadline = time.time() + timeout * TIME_SCALE
        last = None
        since = time.time()
        while time.time() < deadline:
            now = self._tmux("capture-pane", "-e", "-p").stdout + repr(self.cursor())
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= quiet:
                return
            time.sleep(0.02)

    def kill(self):
        self._tmux("kill-server", check=False)
