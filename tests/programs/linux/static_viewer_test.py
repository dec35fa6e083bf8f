"""The static Linux viewers: programs that need no C library and no program
interpreter, proved by their ELF headers and symbols and by a run in a root
that holds nothing but the program and the terminal devices."""

import argparse
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "terminal"))

import e2e_support  # noqa: E402
from e2e_support import Packed  # noqa: E402
from faults_e2e_test import screen_differences, preview  # noqa: E402
from tmux_screen import TmuxSession  # noqa: E402

ARGS = None

# What a program on no C library must not hold: a heap, the C++ run time,
# unwinding, constructors that nothing would run.
FORBIDDEN_SYMBOLS = ("malloc", "calloc", "realloc", "free", "_Znw", "_Zna", "_Zdl", "_Zda", "__cxa_",
                     "__gxx_personality", "_Unwind_", "__libc_", "printf")


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def document():
    lines = [f"line {i} " + "=" * (i % 50) for i in range(1, 80)]
    lines[9] = "line 10 turns ~1Eyellow on blue~07 and back"
    return ("\n".join(lines) + "\n").encode()


class StaticViewers(unittest.TestCase):
    def viewers(self):
        return [path for path in ARGS.viewer if path]

    def test_no_interpreter_no_libraries_no_run_time(self):
        for viewer in self.viewers():
            with self.subTest(viewer=viewer):
                headers = run("readelf", "-lW", viewer)
                self.assertNotIn("INTERP", headers)
                self.assertIn("There is no dynamic section", run("readelf", "-d", viewer))
                sections = run("readelf", "-SW", viewer)
                for name in (".init_array", ".ctors", ".preinit_array", ".interp", ".dynamic"):
                    self.assertNotIn(name, sections)
                symbols = run("nm", viewer).split()
                found = [s for s in symbols if s.startswith(FORBIDDEN_SYMBOLS)]
                self.assertEqual(found, [])

    def test_a_packed_viewer_is_the_same_kind_of_program(self):
        packed = Packed(document())
        self.addCleanup(packed.dir.cleanup)
        self.assertNotIn("INTERP", run("readelf", "-lW", packed.program))
        self.assertIn("There is no dynamic section", run("readelf", "-d", packed.program))

    def test_runs_in_a_root_holding_only_the_program_and_the_terminal(self):
        if shutil.which("unshare") is None or shutil.which("chroot") is None:
            self.skipTest("unshare and chroot are needed")
        probe = subprocess.run(["unshare", "--mount", "--fork", "true"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no mount namespace for this user: " + probe.stderr.decode().strip())
        packed = Packed(document())
        self.addCleanup(packed.dir.cleanup)
        root = tempfile.mkdtemp(prefix="selfdoc-root-")
        self.addCleanup(shutil.rmtree, root, True)
        shutil.copy(packed.program, os.path.join(root, "viewer"))
        os.makedirs(os.path.join(root, "dev", "pts"))
        open(os.path.join(root, "dev", "tty"), "w").close()
        self.assertEqual(sorted(os.listdir(root)), ["dev", "viewer"])
        inside = " && ".join([
            f"mount --bind /dev/tty {shlex.quote(root)}/dev/tty",
            f"mount --bind /dev/pts {shlex.quote(root)}/dev/pts",
            f"exec chroot {shlex.quote(root)} /viewer",
        ])
        command = f"unshare --mount --fork sh -c {shlex.quote(inside)}; echo EXITED:$?; sleep 30"
        session = TmuxSession(f"sh -c {shlex.quote(command)}", 80, 25)
        self.addCleanup(session.kill)
        session.wait_for(lambda rows: len(rows) > 24 and "Row=0001" in rows[24])
        keys = ["NPage", "Down", "Right", "F", "l", "i", "n", "e", "Space", "7", "0", "Enter"]
        session.keys(*keys)
        expected = preview(packed.source, keys)
        found = e2e_support.wait_until(
            lambda: not screen_differences(session.capture(), session.cursor(), expected), 5.0, 0.1)
        self.assertTrue(found, "\n".join(screen_differences(session.capture(), session.cursor(), expected)[:8]))
        session.keys("Escape")
        session.wait_for(lambda rows: any("EXITED:0" in row for row in rows))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--selfdoc", required=True)
    parser.add_argument("--viewer", action="append", default=[])
    ARGS, rest = parser.parse_known_args()
    e2e_support.PROGRAMS["mkselfdoc"], e2e_support.PROGRAMS["selfdoc"] = ARGS.mkselfdoc, ARGS.selfdoc
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
