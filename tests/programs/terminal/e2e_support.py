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


def numbered_document(count, special):
    """Lines "line 1" to "line COUNT", each ended by LF, but those special
    maps by number to their own text."""
    lines = [special.get(i, f"line {i}") for i in range(1, count + 1)]
    return ("\n".join(lines) + "\n").encode()


# The viewer's tests pack their documents' bytes as they stand: markup read
# as markup, tabs kept as their glyph.
AS_WRITTEN = ["--from", "selfdoc", "--tabs", "keep"]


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
                        "--target", TARGET] + AS_WRITTEN, check=True, capture_output=True)


class TmuxHarness(unittest.TestCase):
    def start(self, document=None, width=80, height=25, env=None, program=None, redirect="", title="E2E TITLE"):
        if program is None:
            self.packed = Packed(document, title)
            self.addCleanup(self.packed.dir.cleanup)
            program = self.packed.program
        self.pidfile = os.path.join(tempfile.gettempdir(), f"selfdoc-e2e-{os.getpid()}-{id(self)}.pid")
        self.addCleanup(lambda: os.path.exists(self.pidfile) and os.remove(self.pidfile))
        started = " ".join(shlex.quote(word) for word in viewer_command(program))
        command = f"echo $$ > {self.pidfile}; exec {started} {redirect}"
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
