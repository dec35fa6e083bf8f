"""What the end-to-end tests share: the programs under test, documents
packed into viewers, viewers started in tmux, and waits that allow for a
slow run (SELFDOC_E2E_WRAPPER, e.g. valgrind, runs every viewer inside
another program)."""

import argparse
import os
import shlex
import subprocess
import sys
import tempfile
import time
import unittest

from tmux_screen import TmuxSession, TIME_SCALE

PROGRAMS = {"mkselfdoc": None, "selfdoc": None}

# Prepended to the command of every viewer the tests start.
WRAPPER = shlex.split(os.environ.get("SELFDOC_E2E_WRAPPER", ""))
# The target every document is packed for: the machine's own unless the run
# says otherwise (the arm64 viewer under an emulator, say).
TARGET = os.environ.get("SELFDOC_E2E_TARGET", "host")
# The stack every viewer the tests start runs with, in KiB (ulimit -s), when
# the run sets it: the static viewers need only a few KiB. Not inside a
# wrapper, which needs a stack of its own.
STACK_KB = 0 if WRAPPER else int(os.environ.get("SELFDOC_E2E_STACK_KB", "0") or 0)


def viewer_environment(env=None):
    """All a viewer is started with: the PATH, a UTF-8 locale, xterm's TERM,
    and what the test adds. Small, so that the arguments and environment
    take little of a small stack."""
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": os.environ.get("HOME", "/"),
                   "TERM": "xterm-256color", "LANG": "C.UTF-8"}
    environment.update(env or {})
    return environment


def viewer_command(program):
    """The argument list that starts a viewer, inside the wrapper if one is set."""
    return [*WRAPPER, program]


def wait_until(condition, timeout=5.0, step=0.05):
    """Polls condition until it holds or timeout (scaled) passes; returns its last value."""
    deadline = time.time() + timeout * TIME_SCALE
    while True:
        value = condition()
        if value or time.time() > deadline:
            return value
        time.sleep(step)


def process_state(pid):
    """The one-letter state of a process: R, S, T (stopped), Z."""
    with open(f"/proc/{pid}/stat") as f:
        return f.read().rsplit(")", 1)[1].split()[0]


def numbered_document(count, special):
    """Lines "line 1" to "line COUNT", each ended by LF, but those special
    maps by number to their own text."""
    lines = [special.get(i, f"line {i}") for i in range(1, count + 1)]
    return ("\n".join(lines) + "\n").encode()


class Packed:
    """A document packed into a viewer in a temporary folder."""

    def __init__(self, document, title="E2E TITLE"):
        self.dir = tempfile.TemporaryDirectory(prefix="selfdoc-e2e-")
        source = os.path.join(self.dir.name, "doc.txt")
        with open(source, "wb") as f:
            f.write(document)
        self.source = source
        self.program = os.path.join(self.dir.name, "viewer")
        subprocess.run([PROGRAMS["mkselfdoc"], "pack", source, "-o", self.program, "--title", title,
                        "--target", TARGET], check=True, capture_output=True)


def preview(source, keys, encoding=None, title="E2E TITLE", print_fails=None):
    """The final screen as mkselfdoc preview draws it in memory: 25 rows of
    glyphs, 25 rows of attributes, and the cursor. print_fails: the trouble
    every print of the preview fails with."""
    command = [PROGRAMS["mkselfdoc"], "preview", source, "--keys", " ".join(keys),
               "--format", "attrs", "--title", title]
    if encoding:
        command += ["--encoding", encoding]
    if print_fails:
        command += ["--print-fails", print_fails]
    out = subprocess.run(command, check=True, capture_output=True).stdout.decode()
    lines = out.split("\n")
    text = lines[:25]
    attributes = [[int(row[i:i + 2], 16) for i in range(0, 160, 2)] for row in lines[25:50]]
    _, row, column = lines[50].split()
    return text, attributes, (int(row), int(column))


def screen_differences(cells, cursor, expected, first_row=0, at=0, last_row=24, default_rows=()):
    """Where the terminal's rows from `at` on differ from the in-memory
    screen's rows first_row to last_row. A blank cell's foreground is not
    seen, so it is not compared; nor are the colours of the cells past the
    end of a line, which tmux does not report. The screen rows in
    default_rows must show blank in the terminal's own colours; a cursor of
    None is not compared."""
    text, attributes, expected_cursor = expected
    found = []
    for row in range(first_row, last_row + 1):
        for column in range(80):
            cell = cells[row - first_row + at][column]
            where = f"({row},{column})"
            if row in default_rows:
                if cell.char != " " or cell.bg is not None:
                    found.append(f"{where} shows {cell.char!r} on {cell.bg}, not a blank in the default colours")
                continue
            glyph = text[row][column]
            attribute = attributes[row][column]
            if cell.char != glyph:
                found.append(f"{where} shows {cell.char!r}, not {glyph!r}")
            elif not cell.reported:
                continue
            elif cell.bg != attribute >> 4 and not (cell.bg is None and attribute >> 4 == 0):
                found.append(f"{where} background {cell.bg}, not {attribute >> 4}")
            elif glyph != " " and cell.attribute() != attribute:
                found.append(f"{where} {glyph!r} in {cell.attribute():02X}, not {attribute:02X}")
    if cursor is not None:
        expected_row = max(expected_cursor[0] - first_row, 0) + at
        if cursor != (expected_row, expected_cursor[1]):
            found.append(f"cursor at {cursor}, not {(expected_row, expected_cursor[1])}")
    return found


class TmuxHarness(unittest.TestCase):
    def start(self, document=None, width=80, height=25, env=None, program=None, redirect="", title="E2E TITLE",
              before="", through=()):
        """Starts a viewer in tmux; before: shell commands run first in the
        pane (stty settings, output the shell leaves); through: a program
        the viewer runs inside (GNU screen), with its arguments."""
        if program is None:
            self.packed = Packed(document, title)
            self.addCleanup(self.packed.dir.cleanup)
            program = self.packed.program
        self.pidfile = os.path.join(tempfile.gettempdir(), f"selfdoc-e2e-{os.getpid()}-{id(self)}.pid")
        self.addCleanup(lambda: os.path.exists(self.pidfile) and os.remove(self.pidfile))
        started = " ".join(shlex.quote(word) for word in viewer_command(program))
        assignments = " ".join(f"{k}={shlex.quote(v)}" for k, v in viewer_environment(env).items())
        limit = f"ulimit -s {STACK_KB}; " if STACK_KB else ""
        inner = f"{limit}exec {started} {redirect}"
        launcher = " ".join(shlex.quote(word) for word in through)
        command = (f"echo $$ > {self.pidfile}; {before}exec env -i {assignments} {launcher} "
                   f"sh -c {shlex.quote(inner)}")
        self.session = TmuxSession(f"sh -c {shlex.quote(command)}", width, height, env)
        self.addCleanup(self.session.kill)
        return self.session

    def wait_status(self, fragment, timeout=5.0):
        return self.session.wait_for(lambda rows: len(rows) > 24 and fragment in rows[24], timeout)

    def viewer_pid(self):
        pid = wait_until(lambda: os.path.exists(self.pidfile) and open(self.pidfile).read().strip())
        return int(pid)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--selfdoc", required=True)
    args, rest = parser.parse_known_args()
    PROGRAMS["mkselfdoc"], PROGRAMS["selfdoc"] = args.mkselfdoc, args.selfdoc
    unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2)
