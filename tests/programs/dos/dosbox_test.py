#!/usr/bin/python3
"""The DOS program on DOSBox, headless: RUNVIEW.COM sets a starting video
mode when asked, places a key script in the BIOS keyboard buffer, runs the
packed viewer and dumps the text screen and the video state when it ends;
the screen must equal `mkselfdoc preview --format attrs` for the same
document and keys, cell for cell. Print goes through DOS to a file on the
mounted drive, which must then hold the document text. TYPE of programs of
every awkward size must show the text behind the entry and stop there.

Usage: dosbox_test.py --dosbox PATH --mkselfdoc PATH --screen-tool PATH
                      --run-viewer PATH --manual PATH --load-module PATH
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dos_documents import colour_table_document, document_of_block, stored_text, type_boundary_blocks  # noqa: E402
from key_scripts import script_keys  # noqa: E402

ARGS = None
CONFIG = """[sdl]
output=surface
[dosbox]
machine={machine}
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
{commands}
exit
"""
# Where the text that typing a program shows ends: its end-of-file byte.
TYPE_STUB_END = 0x40 + 0x013C


def run(command, cwd=None, timeout=120):
    result = subprocess.run(command, cwd=cwd, capture_output=True, timeout=timeout)
    if result.returncode != 0:
        raise AssertionError(f"{command} failed: {result.stderr.decode(errors='replace')}")
    return result.stdout


class OnDosBox(unittest.TestCase):

    def setUp(self):
        self.drive = tempfile.mkdtemp()
        shutil.copy(ARGS.run_viewer, os.path.join(self.drive, "RUNVIEW.COM"))
        with open(os.path.join(self.drive, "colours.txt"), "w", encoding="ascii") as f:
            f.write(colour_table_document())

    def tearDown(self):
        shutil.rmtree(self.drive)

    def path(self, name):
        return os.path.join(self.drive, name)

    def pack(self, document, name="VIEWER.EXE"):
        run([ARGS.mkselfdoc, "pack", document, "--target", "dos", "-o", self.path(name)])
        with open(self.path(name), "rb") as f:
            return f.read()

    def dosbox(self, commands, machine="svga_s3"):
        with open(self.path("dosbox.conf"), "w") as f:
            f.write(CONFIG.format(drive=self.drive, machine=machine, commands="\n".join(commands)))
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run([ARGS.dosbox, "-conf", self.path("dosbox.conf"), "-noconsole", "-exit"],
                       cwd=self.drive, env=env, capture_output=True, timeout=120, check=False)

    def run_on_dosbox(self, script, document=None, machine="svga_s3", start_mode=None):
        """The screen after the keys, and the mode, columns, rows less one and
        attribute mode register RUNVIEW read at the end."""
        self.pack(document or ARGS.manual)
        keys = script_keys(ARGS.screen_tool, script)
        self.assertLessEqual(len(keys), 15, "the BIOS keyboard buffer holds 15 keys")
        with open(self.path("KEYS.BIN"), "wb") as f:
            f.write(bytes(byte for key in keys for byte in key))
        if start_mode is not None:
            with open(self.path("MODE.BIN"), "wb") as f:
                f.write(start_mode)
        self.dosbox(["RUNVIEW"], machine)
        self.assertTrue(os.path.exists(self.path("SCREEN.BIN")), "DOSBox ran no program")
        with open(self.path("VIDEO.BIN"), "rb") as f:
            video = f.read()
        return run([ARGS.screen_tool, "format", self.path("SCREEN.BIN"), "attrs"]).decode(), video

    def preview(self, script, document=None):
        return run([ARGS.mkselfdoc, "preview", document or ARGS.manual, "--keys", script, "--format", "attrs"],
                   cwd=self.drive).decode()

    def test_screens_match_the_in_memory_pc(self):
        for script in ("NPage Up Escape", "F2 Right Down Escape", "F 'find' Enter C Escape",
                       "N '300' Enter End PPage Escape", "Home F10 Escape"):
            with self.subTest(keys=script):
                self.assertEqual(self.run_on_dosbox(script)[0], self.preview(script))

    def test_print_to_a_file_through_dos(self):
        script = "T 'OUT.TXT' Enter Escape"
        self.assertEqual(self.run_on_dosbox(script)[0], self.preview(script))
        with open(self.path("OUT.TXT"), "rb") as f:
            printed = f.read()
        with open(ARGS.manual, "rb") as f:
            text = stored_text(f.read())
        self.assertEqual(printed, text)

    def test_the_screen_is_made_ready(self):
        """From 40 columns, from 80 x 50 and as DOS leaves it, on a VGA, a CGA
        and a Hercules card: the colour table shows as the preview shows it,
        in 80 x 25, and on the VGA with bright backgrounds, not blinking."""
        colours = self.path("colours.txt")
        cases = [
            # machine, starting mode (mode, 12h for the 8 x 8 font), the mode at the end
            ("svga_s3", None, 3),
            ("svga_s3", b"\x01", 3),
            ("svga_s3", b"\x03\x12", 3),
            ("cga", b"\x01", 3),
            ("hercules", None, 7),
        ]
        expected = self.preview("Escape", colours)
        for machine, start_mode, mode in cases:
            with self.subTest(machine=machine, start_mode=start_mode):
                for name in ("MODE.BIN", "SCREEN.BIN", "VIDEO.BIN"):
                    if os.path.exists(self.path(name)):
                        os.remove(self.path(name))
                screen, video = self.run_on_dosbox("Escape", colours, machine, start_mode)
                self.assertEqual(screen, expected)
                self.assertEqual((video[0] & 0x7F, video[1]), (mode, 80))
                if machine == "svga_s3":
                    self.assertEqual(video[2], 24, "rows less one")
                    self.assertEqual(video[3] & 0x08, 0, "attribute bit 7 still blinks")

    def test_typing_a_program_stops_behind_its_entry(self):
        """TYPE shows a file up to its first 0x1A. A copy of a program whose
        header holds one shows that TYPE here stops there; every program
        mkselfdoc writes, of the sizes whose headers would hold one too and
        the built-in manual's, shows the text behind its entry in full."""
        with open(ARGS.load_module, "rb") as f:
            load_module = f.read()
        expected = {}
        for number, block in enumerate(type_boundary_blocks(load_module).values()):
            document = self.path(f"doc{number}.txt")
            with open(document, "w", encoding="ascii") as f:
                f.write(document_of_block(block))
            expected[f"DOC{number}"] = self.pack(document, f"DOC{number}.EXE")[:TYPE_STUB_END]
        expected["MANUAL"] = self.pack(ARGS.manual, "MANUAL.EXE")[:TYPE_STUB_END]
        control = bytearray(self.pack(ARGS.manual, "CONTROL.EXE"))
        control[0x0A] = 0x1A
        with open(self.path("CONTROL.EXE"), "wb") as f:
            f.write(control)
        expected["CONTROL"] = bytes(control[:0x0A])
        self.dosbox([f"type {name}.EXE > {name}.OUT" for name in expected])
        for name, shown in expected.items():
            with self.subTest(program=name):
                with open(self.path(f"{name}.OUT"), "rb") as f:
                    self.assertEqual(f.read(), shown)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("--dosbox", "--mkselfdoc", "--screen-tool", "--run-viewer", "--manual", "--load-module"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    for name in ("mkselfdoc", "screen_tool", "run_viewer", "manual", "load_module"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
