#!/usr/bin/python3
"""The DOS program against the in-memory PC: mkselfdoc packs documents for
DOS, a real-mode PC emulator (real_mode_pc) runs the executable with key
scripts, and every final screen must equal, cell for cell and with the
cursor, what `mkselfdoc preview --format attrs` shows for the same document
and keys. Also checks the executable's header and image layout, what print
writes through the DOS file calls, the room a DOS program has, and that only
the services the viewer uses are called.

Usage: dos_image_test.py --mkselfdoc PATH --screen-tool PATH --manual PATH
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_mode_pc  # noqa: E402

ARGS = None
SERVICES = {
    0x10: {0x02, 0x03, 0x06, 0x07, 0x09, 0x0E},
    0x16: {0x00},
    0x21: {0x09, 0x3C, 0x3D, 0x40, 0x3E},
}


def run(command, cwd=None, check=True):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if check and result.returncode != 0:
        raise AssertionError(f"{command} failed: {result.stderr.decode(errors='replace')}")
    return result


def full_size_document():
    """990 lines, 376 of them eight blanks, two colour codes: 42,098 bytes
    of text once CR LF and the end-of-file line are added."""
    blanks = {int(i * 990 / 376) + 1 for i in range(376)}
    assert len(blanks) == 376
    text_lines = 990 - len(blanks)
    width, extra = divmod(42098 - 11 - 2 * 990 - 8 * len(blanks), text_lines)
    out = []
    for index in range(990):
        if index in blanks:
            out.append(" " * 8)
            continue
        length = width + (1 if len(out) - sum(1 for x in out if x == " " * 8) < extra else 0)
        words = f"line {index + 1:04d} of the reference text, "
        out.append((words * (length // len(words) + 1))[:length])
    out[0] = "~1E" + out[0][3:]
    out[500] = "~07" + out[500][3:]
    return "\n".join(out) + "\n"


def sample_document():
    lines = ["~1FA sample document ~4Ewith colours~1F and an escaped ~~ tilde"]
    for index in range(1, 140):
        line = f"Line {index + 1}: " + "abcdefghij" * (index % 9)
        if index % 17 == 0:
            line += " the needle is here"
        if index % 23 == 0:
            line += f" ~#{index % 10}mark"
        if index % 31 == 0:
            line = "~2E" + "wide " * 60 + "end of a wide line"
        lines.append(line)
    return "\n".join(lines) + "\n"


class DosImage(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.documents = {"manual": ARGS.manual}
        for name, text in (("sample", sample_document()), ("full_size", full_size_document())):
            path = os.path.join(cls.work.name, name + ".txt")
            with open(path, "w", encoding="ascii") as f:
                f.write(text)
            cls.documents[name] = path
        cls.programs = {}
        for name, path in cls.documents.items():
            exe = os.path.join(cls.work.name, name.upper() + ".EXE")
            run([ARGS.mkselfdoc, "pack", path, "--target", "dos", "-o", exe])
            with open(exe, "rb") as f:
                cls.programs[name] = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def keys(self, script):
        out = run([ARGS.screen_tool, "keys", script]).stdout.decode().split()
        return [(int(out[i], 16), int(out[i + 1], 16)) for i in range(0, len(out), 2)]

    def dos_screen(self, name, script):
        pc = real_mode_pc.RealModePc(self.programs[name], self.keys(script)).run()
        for number, function in pc.calls:
            if number != 0x20:
                self.assertIn(function, SERVICES.get(number, set()), f"INT {number:02X}h function {function:02X}h")
        raw = os.path.join(self.work.name, "screen.raw")
        with open(raw, "wb") as f:
            f.write(pc.screen.raw())
        return run([ARGS.screen_tool, "format", raw, "attrs"]).stdout.decode(), pc

    def preview(self, name, script, cwd=None):
        return run([ARGS.mkselfdoc, "preview", self.documents[name], "--keys", script, "--format", "attrs"],
                   cwd=cwd).stdout.decode()

    def assert_same_screen(self, name, script):
        dos, pc = self.dos_screen(name, script)
        self.assertEqual(dos, self.preview(name, script), f"{name}: keys {script!r}")
        return pc

    def test_screens_match_the_in_memory_pc(self):
        scripts = {
            "manual": ["", "NPage NPage Down Down Up PPage", "End Up Home", "F1 F2 F10 F3",
                       "F7 NPage Up Up Down",
                       "F 'selfdoc' Enter C C C", "N '120' Enter Down", "N 'x1' Enter", "T Escape",
                       "F IC 'tab' Home DC Right Enter", "Right Right Left", "C-t Escape", "Escape"],
            "sample": ["", "Right Right Right Right Right Right Left", "F 'NEEDLE' Enter C C Right",
                       "F3 F4 F5 F10 F6", "End Down Down", "N '140' Enter Up", "F 'wide' Enter Right Right",
                       "NPage Down Escape"],
            "full_size": ["", "End", "End PPage Up", "N '991' Enter", "N '500' Enter Down Down",
                         "F 'line 0900' Enter"],
        }
        for name, keys in scripts.items():
            for script in keys:
                with self.subTest(document=name, keys=script):
                    self.assert_same_screen(name, script)

    def test_escape_terminates_through_the_dos_service(self):
        pc = self.assert_same_screen("manual", "NPage Escape")
        self.assertTrue(pc.terminated)
        self.assertEqual(pc.calls[-1][0], 0x20)

    def test_print_writes_the_document_in_one_write(self):
        script = "T 'PRINTED.TXT' Enter"
        with tempfile.TemporaryDirectory() as cwd:
            expected_screen = self.preview("sample", script, cwd=cwd)
            # A preview prints into its own memory, never to a file.
            self.assertEqual(os.listdir(cwd), [])
        pc = real_mode_pc.RealModePc(self.programs["sample"], self.keys(script)).run()
        raw = os.path.join(self.work.name, "print.raw")
        with open(raw, "wb") as f:
            f.write(pc.screen.raw())
        self.assertEqual(run([ARGS.screen_tool, "format", raw, "attrs"]).stdout.decode(), expected_screen)
        with open(self.documents["sample"], "rb") as f:
            text = f.read().replace(b"\n", b"\r\n") + b"        \x1a\r\n"
        self.assertEqual(bytes(pc.files["PRINTED.TXT"]), text)
        file_calls = [c for c in pc.calls if c[0] == 0x21 and c[1] != 0x09]
        self.assertEqual(file_calls, [(0x21, 0x3C), (0x21, 0x40), (0x21, 0x3E)])

    def test_print_opens_when_create_fails_and_writes_nothing_when_both_fail(self):
        # A name DOS refuses in both calls: nothing is written.
        pc = real_mode_pc.RealModePc(self.programs["sample"], self.keys("T Enter")).run()
        file_calls = [c for c in pc.calls if c[0] == 0x21 and c[1] != 0x09]
        self.assertEqual(file_calls, [(0x21, 0x3C), (0x21, 0x3D)])
        self.assertEqual(pc.files, {})

    def test_header_and_image_layout(self):
        for name, data in self.programs.items():
            with self.subTest(document=name):
                (magic, last, pages, relocations, header_paragraphs, min_extra, max_extra, ss, sp, checksum,
                 ip, cs, relocation_offset, overlay) = struct.unpack_from("<2s13H", data)
                self.assertEqual(magic, b"MZ")
                self.assertEqual((pages - 1) * 512 + (last or 512), len(data))
                self.assertEqual(len(data) % 512, last)
                self.assertEqual((relocations, header_paragraphs, max_extra, checksum), (0, 4, 0xFFFF, 0))
                self.assertEqual((cs, ip, ss, sp), (0xFFF0, 0x0100, 0xFFF0, 0xFFFE))
                self.assertEqual((relocation_offset, overlay), (0x40, 0))
                self.assertEqual(data[0x1C:0x40], bytes(0x24))
                module = data[0x40:]
                self.assertEqual((len(module) + 15) // 16 + min_extra, 0x1000)

                def word(address):
                    return struct.unpack_from("<H", module, address - 0x100)[0]

                self.assertEqual(module[0], 0xE8)                 # call at 0x0100
                self.assertEqual(module[3:5], b"\xCD\x20")       # INT 20h at 0x0103
                stub = b"".join(b" " * w + b"\r\n" for w in (36, 33, 48, 47, 53, 33, 47)) + b"\x1a"
                self.assertEqual(module[5:5 + 312], stub)        # 0x0105
                title, block = word(0x023D), word(0x023F)
                call_target = (0x0103 + struct.unpack_from("<h", module, 1)[0]) & 0xFFFF
                self.assertGreater(call_target, 0x0240)
                self.assertLess(call_target, title)
                length, lines, table = word(block + 6), word(block + 8), word(block + 10)
                self.assertEqual([word(block), word(block + 2), word(block + 4)], [0, 0, 0])
                self.assertEqual(table, block + 12 + length)
                self.assertEqual(table + 2 * lines, 0x100 + len(module))
                self.assertLessEqual(0x100 + len(module), 0xF000)
                self.assertEqual(word(table), block + 12)

    def test_a_document_of_42098_bytes_in_991_lines_fits(self):
        data = self.programs["full_size"]
        module = data[0x40:]
        block = struct.unpack_from("<H", module, 0x023F - 0x100)[0]
        length, lines = struct.unpack_from("<HH", module, block + 6 - 0x100)
        self.assertEqual((length, lines), (42098, 991))

    def test_a_document_too_large_is_refused_with_the_room(self):
        path = os.path.join(self.work.name, "large.txt")
        with open(path, "w") as f:
            f.write(("x" * 70 + "\n") * 800)
        exe = os.path.join(self.work.name, "LARGE.EXE")
        result = run([ARGS.mkselfdoc, "pack", path, "--target", "dos", "-o", exe], check=False)
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"but a DOS program has room for", result.stderr)
        self.assertFalse(os.path.exists(exe))
        info = run([ARGS.mkselfdoc, "info", os.path.join(self.work.name, "MANUAL.EXE")]).stdout.decode()
        self.assertIn("room left:", info)

    def test_unpack_reads_a_dos_program_back(self):
        out = run([ARGS.mkselfdoc, "unpack", os.path.join(self.work.name, "SAMPLE.EXE")]).stdout
        with open(self.documents["sample"], "rb") as f:
            self.assertEqual(out, f.read())


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--screen-tool", required=True)
    parser.add_argument("--manual", required=True)
    ARGS, rest = parser.parse_known_args()
    for name in ("mkselfdoc", "screen_tool", "manual"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
