#!/usr/bin/python3
"""The DOS program against the in-memory PC: mkselfdoc packs documents for
DOS, a real-mode PC emulator (real_mode_pc) runs the executable with key
scripts, and every final screen must equal, cell for cell and with the
cursor, what `mkselfdoc preview --format attrs` shows for the same document
and keys. Also checks the executable's header and image layout, what print
writes through the DOS file calls, the room a DOS program has, that only
the services the viewer uses are called, how it makes the screen ready on
each display adapter, and that typing a program of any size shows the text
behind its entry.

Usage: dos_image_test.py --mkselfdoc PATH --screen-tool PATH --manual PATH
                         --load-module PATH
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
from dos_documents import (LAYOUT_RECORD, colour_table_document, document_of_block,  # noqa: E402
                           full_size_document, sample_document, stored_text, type_boundary_blocks)
from key_scripts import script_keys  # noqa: E402

ARGS = None
SERVICES = {
    0x10: {0x00, 0x02, 0x03, 0x06, 0x07, 0x09, 0x0E, 0x0F, 0x10, 0x12, 0x1A},
    0x16: {0x00},
    0x21: {0x09, 0x3C, 0x3D, 0x40, 0x3E, 0x4C},
}
# The video calls that make the screen ready, as (AH, AL, BL): the mode read,
# a mode set, the adapter checks and the blink switch.
MODE_READ = (0x0F, 0x00, 0x00)
VGA_CHECK = (0x1A, 0x00, 0x00)
EGA_CHECK = (0x12, 0x00, 0x10)
BRIGHT_BACKGROUNDS = (0x10, 0x03, 0x00)
SETUP_FUNCTIONS = {0x00, 0x0F, 0x10, 0x12, 0x1A}
STUB_END = LAYOUT_RECORD - 1
ROOM_END = 0xF000


def run(command, cwd=None, check=True):
    result = subprocess.run(command, cwd=cwd, capture_output=True)
    if check and result.returncode != 0:
        raise AssertionError(f"{command} failed: {result.stderr.decode(errors='replace')}")
    return result


def word(data, offset):
    return struct.unpack_from("<H", data, offset)[0]


def layout_record(module):
    """The title row's address, the block's and the data paragraph."""
    return struct.unpack_from("<3H", module, LAYOUT_RECORD)


def one_segment_program(text, title):
    """A program of the older layout, made the way earlier makers made it:
    everything in the segment of the program prefix, the entry at 0x0100,
    the record of two words at 0x023D, the title row and the block behind
    the code (here filler bytes), its header asking for that one segment."""
    title_address, block = 0x2C70, 0x2CC0
    body = stored_text(text)
    starts = [0] + [i + 1 for i, byte in enumerate(body[:-1]) if byte == 0x0A]
    text_address = block + 12
    table = text_address + len(body)
    header_words = struct.pack("<6H", 0, 0, 0, len(body), len(starts), table)
    line_table = b"".join(struct.pack("<H", text_address + start) for start in starts)
    module = bytearray(b"\x90" * (title_address - 0x100))
    module[0:5] = b"\xE8\x3E\x01\xCD\x20"
    module[5:STUB_END] = b" " * (STUB_END - 5)
    module[STUB_END] = 0x1A
    module[LAYOUT_RECORD:LAYOUT_RECORD + 4] = struct.pack("<2H", title_address, block)
    module += b"\x00" + title.center(78).encode("ascii") + b"\x00"
    module += header_words + body + line_table
    length = 64 + len(module)
    paragraphs = (len(module) + 15) // 16
    header = struct.pack("<2s13H", b"MZ", length % 512, (length + 511) // 512, 0, 4, 0x1000 - paragraphs,
                         0xFFFF, 0xFFF0, 0xFFFE, 0, 0x0100, 0xFFF0, 0x40, 0)
    return header + bytes(64 - len(header)) + bytes(module)


class DosImage(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.documents = {"manual": ARGS.manual}
        for name, text in (("sample", sample_document()), ("full_size", full_size_document()),
                           ("colours", colour_table_document())):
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
        return script_keys(ARGS.screen_tool, script)

    def pack(self, text, name="DOC.EXE"):
        path = os.path.join(self.work.name, name + ".txt")
        with open(path, "w", encoding="ascii") as f:
            f.write(text)
        exe = os.path.join(self.work.name, name)
        result = run([ARGS.mkselfdoc, "pack", path, "--target", "dos", "-o", exe], check=False)
        if result.returncode != 0:
            return None, path, result
        with open(exe, "rb") as f:
            return f.read(), path, result

    def formatted(self, pc):
        raw = os.path.join(self.work.name, "screen.raw")
        with open(raw, "wb") as f:
            f.write(pc.screen.raw())
        return run([ARGS.screen_tool, "format", raw, "attrs"]).stdout.decode()

    def run_program(self, program, script, display=None):
        pc = real_mode_pc.RealModePc(program, self.keys(script), display=display).run()
        for number, function in pc.calls:
            self.assertIn(function, SERVICES.get(number, set()), f"INT {number:02X}h function {function:02X}h")
        return self.formatted(pc), pc

    def dos_screen(self, name, script, display=None):
        return self.run_program(self.programs[name], script, display)

    def preview(self, name, script, cwd=None):
        return self.preview_text(self.documents[name], script, cwd)

    def preview_text(self, path, script, cwd=None):
        return run([ARGS.mkselfdoc, "preview", path, "--keys", script, "--format", "attrs"],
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
            "colours": ["", "Right Right Right", "Down Escape"],
        }
        for name, keys in scripts.items():
            for script in keys:
                with self.subTest(document=name, keys=script):
                    self.assert_same_screen(name, script)

    def test_escape_terminates_through_the_dos_service(self):
        pc = self.assert_same_screen("manual", "NPage Escape")
        self.assertTrue(pc.terminated)
        self.assertEqual(pc.calls[-1], (0x21, 0x4C))
        self.assertEqual(pc.exit_code, 0)

    def test_the_screen_is_made_ready_before_anything_is_drawn(self):
        """On each adapter, from each mode: an 80 x 25 text mode (2, 3, 7) is
        kept, any other is replaced by mode 3, or 7 on a monochrome adapter;
        then EGA and VGA get bright backgrounds, others are not asked. The
        mode set comes first, since it turns blinking back on; neither is
        given back at the way out. Every screen still equals the preview."""
        Display = real_mode_pc.Display
        cases = [
            # adapter, mode, rows, monochrome: the mode set, the adapter checks, blinking after
            (("vga", 3, 25, False), [], [VGA_CHECK], False),
            (("vga", 2, 25, False), [], [VGA_CHECK], False),
            (("vga", 1, 25, False), [3], [VGA_CHECK], False),     # 40 columns
            (("vga", 0, 25, False), [3], [VGA_CHECK], False),
            (("vga", 3, 50, False), [3], [VGA_CHECK], False),     # 80 x 50: rows 49 in the BIOS data area
            (("vga", 3, 28, False), [3], [VGA_CHECK], False),
            (("vga", 0x13, 25, False), [3], [VGA_CHECK], False),  # 320 x 200 graphics
            (("vga", 7, 25, True), [], [VGA_CHECK], False),
            (("vga", 7, 50, True), [7], [VGA_CHECK], False),
            (("vga", 6, 25, True), [7], [VGA_CHECK], False),
            (("ega", 3, 25, False), [], [VGA_CHECK, EGA_CHECK], False),
            (("ega", 3, 43, False), [3], [VGA_CHECK, EGA_CHECK], False),
            (("ega", 7, 43, True), [7], [VGA_CHECK, EGA_CHECK], False),
            (("cga", 3, 25, False), [], [VGA_CHECK, EGA_CHECK], True),
            (("cga", 1, 25, False), [3], [VGA_CHECK, EGA_CHECK], True),
            (("cga", 4, 25, False), [3], [VGA_CHECK, EGA_CHECK], True),
            (("mda", 7, 25, True), [], [VGA_CHECK, EGA_CHECK], True),
        ]
        expected_screen = self.preview("colours", "Escape")
        for (kind, mode, rows, mono), mode_sets, checks, blinking in cases:
            with self.subTest(adapter=kind, mode=mode, rows=rows):
                display = Display(kind, mode, rows, mono)
                screen, pc = self.dos_screen("colours", "Escape", display)
                self.assertEqual(screen, expected_screen)
                self.assertEqual(display.mode_sets, mode_sets)
                self.assertEqual(display.blink, blinking)
                setup = [call for call in pc.video_calls if call[0] in SETUP_FUNCTIONS]
                expected = [MODE_READ] + [(0x00, m, 0) for m in mode_sets] + checks
                if not blinking:
                    expected.append(BRIGHT_BACKGROUNDS)
                self.assertEqual([call if call[0] != 0x00 else (0x00, call[1], 0) for call in setup], expected)
                # All of it before the first drawing call.
                self.assertEqual(pc.video_calls[:len(setup)], setup)

    def test_print_writes_the_document_in_one_write(self):
        script = "T 'PRINTED.TXT' Enter"
        with tempfile.TemporaryDirectory() as cwd:
            expected_screen = self.preview("sample", script, cwd=cwd)
            # A preview prints into its own memory, never to a file.
            self.assertEqual(os.listdir(cwd), [])
        pc = real_mode_pc.RealModePc(self.programs["sample"], self.keys(script)).run()
        self.assertEqual(self.formatted(pc), expected_screen)
        with open(self.documents["sample"], "rb") as f:
            text = stored_text(f.read())
        self.assertEqual(bytes(pc.files["PRINTED.TXT"]), text)
        file_calls = [c for c in pc.calls if c[0] == 0x21 and c[1] != 0x09]
        self.assertEqual(file_calls, [(0x21, 0x3C), (0x21, 0x40), (0x21, 0x3E)])

    def test_print_opens_when_create_fails_and_writes_nothing_when_both_fail(self):
        # A name DOS refuses in both calls: nothing is written, and the
        # status row says why, as the preview does, until the next key.
        for script in ("T Enter", "T 'DOCS\\' Enter", "T 'DOCS\\' Enter Up"):
            with self.subTest(script=script):
                pc = real_mode_pc.RealModePc(self.programs["sample"], self.keys(script)).run()
                file_calls = [c for c in pc.calls if c[0] == 0x21 and c[1] != 0x09]
                self.assertEqual(file_calls, [(0x21, 0x3C), (0x21, 0x3D)])
                self.assertEqual(pc.files, {})
                self.assertEqual(self.formatted(pc), self.preview("sample", script))

    def test_header_and_image_layout(self):
        for name, data in self.programs.items():
            with self.subTest(document=name):
                (magic, last, pages, relocations, header_paragraphs, min_extra, max_extra, ss, sp, checksum,
                 ip, cs, relocation_offset, overlay) = struct.unpack_from("<2s13H", data)
                self.assertEqual(magic, b"MZ")
                self.assertEqual((pages - 1) * 512 + (last or 512), len(data))
                self.assertEqual(len(data) % 512, last)
                self.assertEqual((relocations, header_paragraphs, max_extra, checksum), (0, 4, 0xFFFF, 0))
                self.assertEqual((cs, ip, sp), (0, 0, 0xFFFE))
                self.assertEqual((relocation_offset, overlay), (0x40, 0))
                self.assertEqual(data[0x1C:0x40], bytes(0x24))
                module = data[0x40:]
                title, block, data_paragraph = layout_record(module)
                # The data segment: SS, 0x10 paragraphs below the data part, all of it allocated.
                self.assertEqual(ss, data_paragraph - 0x10)
                # A paragraph more where the count would end in 1Ah.
                self.assertIn((len(module) + 15) // 16 + min_extra - (ss + 0x1000), (0, 1))
                self.assertNotIn(0x1A, data[:0x40 + STUB_END])

                self.assertEqual(module[0], 0xE8)                 # call at 0x0000
                self.assertEqual(module[3:5], b"\xCD\x21")       # INT 21h at 0x0003
                stub = b"".join(b" " * w + b"\r\n" for w in (36, 33, 48, 47, 53, 33, 47)) + b"\x1a"
                self.assertEqual(module[5:5 + 312], stub)        # 0x0005
                call_target = 3 + struct.unpack_from("<h", module, 1)[0]
                self.assertEqual(call_target, LAYOUT_RECORD + 6)
                self.assertLessEqual(call_target, data_paragraph * 16)

                def at(address):
                    return word(module, data_paragraph * 16 + address - 0x100)

                length, lines, table = at(block + 6), at(block + 8), at(block + 10)
                self.assertEqual([at(block), at(block + 2), at(block + 4)], [0, 0, 0])
                self.assertEqual(title + 80, block)
                self.assertEqual(table, block + 12 + length)
                self.assertEqual(table + 2 * lines, 0x100 + len(module) - data_paragraph * 16)
                self.assertLessEqual(table + 2 * lines, ROOM_END)
                self.assertEqual(at(table), block + 12)

    def test_a_document_of_42098_bytes_in_991_lines_fits(self):
        module = self.programs["full_size"][0x40:]
        _, block, data_paragraph = layout_record(module)
        length, lines = struct.unpack_from("<HH", module, data_paragraph * 16 + block + 6 - 0x100)
        self.assertEqual((length, lines), (42098, 991))

    def test_the_largest_document_that_fits(self):
        """A block that ends right at the stack reserve, at least the host
        layout's 58,135 bytes; one byte more is refused with the room named.
        Its screens equal the viewer core's over the same segment (the host
        viewer's segment has less room, so there is no preview of it)."""
        _, block, _ = layout_record(self.programs["sample"][0x40:])
        room = ROOM_END - block
        self.assertGreaterEqual(room, 58135)
        data, path, _ = self.pack(document_of_block(room), "LARGEST.EXE")
        self.assertIsNotNone(data)
        info = run([ARGS.mkselfdoc, "info", os.path.join(self.work.name, "LARGEST.EXE")]).stdout.decode()
        self.assertIn(f"room left:   0 bytes of {room} for the block", info)
        lines = room // 64
        for script in ("", "End", f"N '{lines}' Enter", "End Down Down", "F '00777' Enter", "Right Right PPage"):
            with self.subTest(keys=script):
                screen, _ = self.run_program(data, script)
                exe = os.path.join(self.work.name, "LARGEST.EXE")
                self.assertEqual(screen, run([ARGS.screen_tool, "preview", exe, script]).stdout.decode())
        too_large, _, result = self.pack(document_of_block(room + 1), "TOOLARGE.EXE")
        self.assertIsNone(too_large)
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"needs {room + 1} bytes of block".encode(), result.stderr)
        self.assertIn(f"but a DOS program has room for {room}".encode(), result.stderr)
        self.assertFalse(os.path.exists(os.path.join(self.work.name, "TOOLARGE.EXE")))

    def test_typing_a_program_of_any_size_stops_behind_the_entry(self):
        """TYPE shows a file up to its first 0x1A: no header word and no byte
        of the entry may hold it, whatever the size. Documents of the sizes
        whose headers would (the last page's bytes ...1Ah, 26 pages, the
        minimum allocation ...1Ah) are padded or ask for a paragraph more,
        and still run and read back."""
        with open(ARGS.load_module, "rb") as f:
            load_module = f.read()
        carried = 0x40 + len(load_module)  # the file's length before the block
        padded = {"last page 1Ah bytes", "last page 11Ah bytes", "first file of 26 pages", "last file of 26 pages"}
        for name, block in type_boundary_blocks(load_module).items():
            with self.subTest(case=name, block=block):
                text = document_of_block(block)
                data, path, _ = self.pack(text)
                self.assertIsNotNone(data)
                self.assertEqual(data.index(0x1A), 0x40 + STUB_END)
                if name in padded:
                    self.assertGreater(len(data), carried + block)
                else:
                    self.assertEqual(len(data), carried + block)
                screen, _ = self.run_program(data, "End")
                self.assertEqual(screen, self.preview_text(path, "End"))
                out = run([ARGS.mkselfdoc, "unpack", os.path.join(self.work.name, "DOC.EXE")]).stdout
                self.assertEqual(out.decode(), text)

    def test_a_program_made_in_one_segment_is_still_read(self):
        text = b"A program made the old way\nwith ~1Ecolour~07 and two lines\n"
        old = os.path.join(self.work.name, "OLD.EXE")
        with open(old, "wb") as f:
            f.write(one_segment_program(text, "Old title"))
        self.assertEqual(run([ARGS.mkselfdoc, "unpack", old]).stdout, text)
        info = run([ARGS.mkselfdoc, "info", old]).stdout.decode()
        self.assertIn("Old title", info)
        self.assertIn("lines:       2", info)
        self.assertIn(f"of {ROOM_END - 0x2CC0} for the block", info)

    def test_a_document_too_large_is_refused_with_the_room(self):
        path = os.path.join(self.work.name, "large.txt")
        with open(path, "w") as f:
            f.write(("x" * 70 + "\n") * 900)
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
    parser.add_argument("--load-module", required=True)
    ARGS, rest = parser.parse_known_args()
    for name in ("mkselfdoc", "screen_tool", "manual", "load_module"):
        setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
