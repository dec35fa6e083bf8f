#!/usr/bin/python3
"""The DOS program on DOSBox, headless: RUNVIEW.COM places a key script in
the BIOS keyboard buffer, runs the packed viewer and dumps the text screen
when it ends; the screen must equal `mkselfdoc preview --format attrs` for
the same document and keys, cell for cell. Print goes through DOS to a file
on the mounted drive, which must then hold the document text.

Usage: dosbox_test.py --dosbox PATH --mkselfdoc PATH --screen-tool PATH
                      --run-viewer PATH --manual PATH
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None
CONFIG = """[sdl]
output=surface
[dosbox]
memsize=16
[cpu]
core=auto
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[autoexec]
@echo off
mount c "{drive}"
c:
cls
RUNVIEW
exit
"""


def run(command, cwd=None, timeout=120):
    result = subprocess.run(command, cwd=cwd, capture_output=True, timeout=timeout)
    if result.returncode != 0:
        raise AssertionError(f"{command} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout


class OnDosBox(unittest.TestCase):

    def setUp(self):
        self.drive = tempfile.mkdtemp()
        shutil.copy(ARGS.run_viewer, os.path.join(self.drive, "RUNVIEW.COM"))
        run([ARGS.mkselfdoc, "pack", ARGS.manual, "--target", "dos", "-o", os.path.join(self.drive, "VIEWER.EXE")])
        with open(os.path.join(self.drive, "dosbox.conf"), "w") as f:
            f.write(CONFIG.format(drive=self.drive))

    def tearDown(self):
        shutil.rmtree(self.drive)

    def run_on_dosbox(self, script):
        pairs = run([ARGS.screen_tool, "keys", script]).decode().split()
        self.assertLessEqual(len(pairs), 30, "the BIOS keyboard buffer holds 15 keys")
        with open(os.path.join(self.drive, "KEYS.BIN"), "wb") as f:
            f.write(bytes(int(x, 16) for x in pairs))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run([ARGS.dosbox, "-conf", os.path.join(self.drive, "dosbox.conf"), "-noconsole", "-exit"],
                       cwd=self.drive, env=env, capture_output=True, timeout=120, check=False)
        screen = os.path.join(self.drive, "SCREEN.BIN")
        self.assertTrue(os.path.exists(screen), "DOSBox ran no program")
        return run([ARGS.screen_tool, "format", screen, "attrs"]).decode()

    def preview(self, script):
        return run([ARGS.mkselfdoc, "preview", ARGS.manual, "--keys", script, "--format", "attrs"],
                   cwd=self.drive).decode()

    def test_screens_match_the_in_memory_pc(self):
        for script in ("NPage Up Escape", "F2 Right Down Escape", "F 'find' Enter C Escape",
                       "N '300' Enter End PPage Escape", "Home F10 Escape"):
            with self.subTest(keys=script):
                self.assertEqual(self.run_on_dosbox(script), self.preview(script))

    def test_print_to_a_file_through_dos(self):
        script = "T 'OUT.TXT' Enter Escape"
        self.assertEqual(self.run_on_dosbox(script), self.preview(script))
        with open(os.path.join(self.drive, "OUT.TXT"), "rb") as f:
            printed = f.read()
        with open(ARGS.manual, "rb") as f:
            text = f.read().replace(b"\n", b"\r\n") + b"        \x1a\r\n"
        self.assertEqual(printed, text)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("--dosbox", "--mkselfdoc", "--screen-tool", "--run-viewer", "--manual"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    for name in ("mkselfdoc", "screen_tool", "run_viewer", "manual"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
