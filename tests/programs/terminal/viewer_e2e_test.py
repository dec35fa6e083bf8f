"""End-to-end runs of packed viewers in a real terminal (tmux, 80 x 25):
typed keys in, the screen and its colours read back."""

import os
import subprocess
import tempfile
import time
import unittest

import e2e_support
from e2e_support import Packed, viewer_command
from tmux_screen import TIME_SCALE


def fixture_document():
    return e2e_support.numbered_document(60, {
        10: "line 10 turns ~1Eyellow on blue~07 and back",
        23: "line 23 ends in ~4Fwhite on red",
        30: "line 30 " + "-" * 40 + " column 49: ~~X" + "=" * 30 + "|",
    })


CONTROL_LINE = b"esc:\x1b[2J bel:\x07 nul:\x00 ff:\xff smile:\x01 house:\x7f bar:\xb3 block:\xdb tab:\t end"


class TmuxHarness(e2e_support.TmuxHarness):
    def start(self, document=None, **options):
        if document is None and options.get("program") is None:
            document = fixture_document()
        return super().start(document, **options)


class ViewerInTmux(TmuxHarness):
    def test_first_screen_status_row_and_colours(self):
        s = self.start()
        rows = self.wait_status("Row=0001,Col=001")
        self.assertEqual(rows[0].strip(), "E2E TITLE")  # centred
        self.assertEqual(rows[1].rstrip(), "line 1")
        self.assertEqual(rows[23].rstrip(), "line 23 ends in white on red")
        self.assertEqual(rows[24], "Esc=Quit,T=Print,F=Find,C=Cont,Keys=↑,↓,→,←,PgUp,PgDn,Home,End,Row=0001,Col=001")
        cells = s.capture()
        self.assertEqual(cells[0][s.text()[0].index("E2E")].attribute(), 0x0F)
        self.assertEqual(cells[24][10].attribute(), 0x0F)
        self.assertEqual(cells[24][79].bg, 0)
        self.assertEqual(cells[1][0].attribute(), 0x07)
        self.assertEqual(cells[10][14].attribute(), 0x1E)
        self.assertEqual(cells[10][30].attribute(), 0x07)
        self.assertEqual(cells[23][16].attribute(), 0x4F)
        self.assertEqual(s.cursor(), (24, 79))

    def test_moves_at_the_edges_and_colour_carried_across_redraws(self):
        s = self.start()
        self.wait_status("Row=0001")
        s.keys("Up", "PageUp", "Left")
        s.wait_stable()
        self.assertIn("Row=0001,Col=001", s.text()[24])
        s.keys("PageDown")
        rows = self.wait_status("Row=0023")
        self.assertEqual(rows[1].rstrip(), "line 23 ends in white on red")
        cells = s.capture()
        self.assertEqual(cells[2][0].attribute(), 0x4F)   # colour carried onto the next page
        self.assertEqual(cells[2][79].bg, 4)              # blank cells too
        s.keys("End")
        rows = self.wait_status("Row=0038")
        self.assertEqual(rows[23].rstrip(), "line 60")
        s.keys("Down", "PageDown")
        s.wait_stable()
        self.assertIn("Row=0038", s.text()[24])
        self.assertEqual(s.text()[23].rstrip(), "line 60")
        s.keys("Up")
        rows = self.wait_status("Row=0037")
        self.assertEqual(rows[1].rstrip(), "line 37")
        self.assertEqual(rows[23].rstrip(), "line 59")
        s.keys("Home")
        rows = self.wait_status("Row=0001")
        self.assertEqual(s.capture()[1][0].attribute(), 0x4F)  # Home keeps the colour in force
        for _ in range(60):
            s.keys("Right")
        rows = self.wait_status("Col=1021")
        s.keys("Left")
        self.wait_status("Col=1001")

    def test_sideways_and_one_line_scrolls(self):
        s = self.start()
        self.wait_status("Row=0001")
        s.keys("PageDown", "Right", "Right")
        rows = self.wait_status("Row=0023,Col=041")
        self.assertEqual(rows[8].rstrip(), "-" * 8 + " column 49: ~X" + "=" * 30 + "|")
        self.assertEqual(rows[7].rstrip(), "")
        s.keys("Down")
        rows = self.wait_status("Row=0024,Col=041")
        self.assertEqual(rows[7].rstrip(), "-" * 8 + " column 49: ~X" + "=" * 30 + "|")

    def test_keys_typed_ahead_are_all_carried_out(self):
        s = self.start()
        self.wait_status("Row=0001")
        # Two pages down stop at the last full page (top line 37), then
        # five up and three down.
        s.keys(*(["PageDown"] * 2 + ["Up"] * 5 + ["Down"] * 3 + ["Enter", "Space", "x"]))
        self.wait_status("Row=0036")
        s.wait_stable()
        self.assertIn("Row=0036,Col=001", s.text()[24])
        self.assertEqual(s.text()[1].rstrip(), "line 36")

    def test_control_bytes_show_as_glyphs_and_change_nothing_else(self):
        s = self.start(b"before\n" + CONTROL_LINE + b"\nafter\n")
        rows = self.wait_status("Row=0001")
        s.wait_stable()
        rows = s.text()
        self.assertEqual(rows[2].rstrip(), "esc:←[2J bel:• nul:  ff:  smile:☺ house:⌂ bar:│ block:█ tab:○ end")
        self.assertEqual(rows[1].rstrip(), "before")
        self.assertEqual(rows[3].rstrip(), "after")
        self.assertEqual(rows[0].strip(), "E2E TITLE")  # centred
        self.assertIn("Row=0001,Col=001", rows[24])
        self.assertEqual(s.cursor(), (24, 79))

    def test_quit_leaves_the_last_view_and_the_prompt_below_it(self):
        # The way out leaves the cursor at the start of the blank bottom
        # row: what the shell prints comes below the last view, which moves
        # up a row as the shell's line ends.
        s = self.start()
        self.wait_status("Row=0001")
        s.keys("PageDown")
        self.wait_status("Row=0023")
        s.keys("Escape")
        rows = s.wait_for(lambda r: r[23].startswith("EXITED:0"))
        self.assertEqual(rows[0].rstrip(), "line 23 ends in white on red")
        self.assertEqual(rows[21].rstrip(), "line 44")
        self.assertEqual(rows[22].rstrip(), "line 45")
        self.assertEqual(rows[24].strip(), "")

    def test_truecolor_uses_the_vga_palette(self):
        s = self.start(env={"COLORTERM": "truecolor"})
        self.wait_status("Row=0001")
        s.wait_stable()
        out = s._tmux("capture-pane", "-e", "-p").stdout
        self.assertIn("38;2;255;255;85", out)   # yellow, 0x0E
        self.assertIn("48;2;0;0;170", out)      # blue background, 0x1_
        cells = s.capture()
        self.assertEqual(cells[10][14].attribute(), 0x1E)
        self.assertEqual(cells[0][s.text()[0].index("E2E")].attribute(), 0x0F)

    def test_runs_without_terminfo_and_with_an_unknown_term(self):
        s = self.start(env={"TERM": "no-such-terminal", "TERMINFO": "/nonexistent", "TERMINFO_DIRS": "/nonexistent"})
        rows = self.wait_status("Row=0001,Col=001")
        self.assertEqual(rows[1].rstrip(), "line 1")
        self.assertEqual(s.capture()[10][14].attribute(), 0x1E)
        s.keys("PageDown")
        self.wait_status("Row=0023")

    def test_small_terminal_shows_a_notice_until_it_is_large_enough(self):
        s = self.start(width=60, height=20)
        rows = s.wait_for(lambda r: any("80" in line and "25" in line for line in r))
        self.assertFalse(any("Row=" in line for line in rows))
        s.resize(80, 25)
        rows = self.wait_status("Row=0001,Col=001")
        self.assertEqual(rows[1].rstrip(), "line 1")
        s.resize(100, 30)
        s.wait_stable()
        rows = s.text()
        self.assertIn("Row=0001,Col=001", rows[24])
        self.assertEqual(rows[25].strip(), "")

    def test_a_closed_terminal_ends_the_viewer(self):
        s = self.start()
        self.wait_status("Row=0001")
        with open(self.pidfile) as f:
            pid = int(f.read())
        s.kill()
        deadline = time.time() + 5 * TIME_SCALE
        while time.time() < deadline:
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                return
            time.sleep(0.05)
        self.fail("the viewer outlived its terminal")

    def test_built_in_manual_first_page(self):
        s = self.start(program=e2e_support.PROGRAMS["selfdoc"])
        rows = self.wait_status("Row=0001,Col=001")
        self.assertIn("selfdoc", rows[0])
        text = "\n".join(rows)
        self.assertIn("F1", text)
        self.assertIn("F10", text)


def command_document():
    return e2e_support.numbered_document(80, {
        5: "line 5 holds a Needle in its text",
        40: "~#3line 40 starts with mark three",
        60: "line 60 has another NEEDLE",
        70: "line 70 " + "." * 30 + "~#7mark seven is here",
    })


class CommandsInTmux(TmuxHarness):
    """One run per command, typed as a reader types it."""

    def test_find_and_continue_across_the_wrap(self):
        s = self.start(command_document())
        self.wait_status("Row=0001")
        s.keys("f")
        rows = s.wait_for(lambda r: r[24].startswith("Enter string:"))
        self.assertEqual(s.cursor(), (24, 15))
        self.assertEqual(s.capture()[24][15].bg, 7)       # the field, black on light grey
        s.literal("needle")
        s.keys("Enter")
        rows = self.wait_status("Row=0005,Col=001")
        self.assertEqual(rows[1].rstrip(), "line 5 holds a Needle in its text")
        s.keys("c")
        rows = self.wait_status("Row=0060")
        s.keys("C-c")                       # Ctrl+C continues too, through the wrap
        self.wait_status("Row=0005")
        s.keys("f")
        rows = s.wait_for(lambda r: "NEEDLE" in r[24])   # the field kept the string, in capitals
        s.keys("Escape")
        self.wait_status("Row=0005")
        s.keys("c")                         # Esc emptied the field: nothing is found
        s.wait_stable()
        self.assertIn("Row=0005", s.text()[24])

    def test_keys_typed_ahead_through_a_prompt(self):
        s = self.start(command_document())
        self.wait_status("Row=0001")
        # Insert mode, set in one field, holds in the next; Esc twice in a
        # row cancels the prompt, then quits.
        s.keys("n", "IC", "7", "Enter", "n", "5", "Enter")
        self.wait_status("Row=0057")       # 5 inserted before the kept 7
        s.keys("f", "Escape", "Escape")
        s.wait_for(lambda r: r[23].startswith("EXITED:0"))

    def test_go_to_line_keeps_its_number_and_leaves_a_short_page(self):
        s = self.start(command_document())
        self.wait_status("Row=0001")
        s.keys("n")
        s.wait_for(lambda r: r[24].startswith("Enter line number:"))
        self.assertEqual(s.cursor(), (24, 19))
        s.literal("75")
        s.keys("Enter")
        rows = self.wait_status("Row=0075")
        self.assertEqual(rows[1].rstrip(), "line 75")
        self.assertEqual(rows[6].rstrip(), "line 80")
        self.assertEqual(rows[7].rstrip(), "")
        s.keys("PageDown")                  # back to the last full page
        self.wait_status("Row=0058")
        s.keys("N", "Enter")                # the field kept 75
        self.wait_status("Row=0075")
        s.keys("n")
        s.literal("999")
        s.keys("Enter")                     # beyond the document: nothing changes
        s.wait_stable()
        self.assertIn("Row=0075", s.text()[24])

    def test_jump_marks_with_function_keys(self):
        s = self.start(command_document())
        self.wait_status("Row=0001")
        s.keys("F3")
        rows = self.wait_status("Row=0040,Col=001")
        self.assertEqual(rows[1].rstrip(), "line 40 starts with mark three")
        s.keys("F7")
        rows = self.wait_status("Row=0070,Col=039")
        self.assertEqual(rows[1].rstrip(), "mark seven is here")
        s.keys("F5")                        # no such mark: the view stays
        s.wait_stable()
        self.assertIn("Row=0070,Col=039", s.text()[24])
        s.keys("Left")
        self.wait_status("Col=019")

    def test_print_to_a_file_and_to_a_folder(self):
        document = command_document()
        s = self.start(document)
        folder = self.packed.dir.name
        self.wait_status("Row=0001")
        s.keys("PageDown", "t")
        rows = s.wait_for(lambda r: "If you want to print the file enter LPT1 or LPT2" in r[3])
        self.assertTrue(rows[5].startswith("  ENTER:"))
        self.assertEqual(s.cursor(), (5, 9))
        self.assertIn("Row=0023", rows[24])
        target = os.path.join(folder, "printed.txt")
        s.literal(target)
        s.keys("Enter")
        s.wait_for(lambda r: r[1].rstrip() == "line 23" and "Row=0023" in r[24])   # the redraw
        expected = document.replace(b"\n", b"\r\n") + b"        \x1a\r\n"
        deadline = time.time() + 5 * TIME_SCALE
        while time.time() < deadline and (not os.path.exists(target) or os.path.getsize(target) < len(expected)):
            time.sleep(0.05)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), expected)
        self.assertEqual(s.text()[1].rstrip(), "line 23")
        # A folder cannot be written: the view comes back unchanged.
        s.keys("t")
        s.wait_for(lambda r: "ENTER:" in r[5])
        s.keys("End")                       # empties the field
        s.literal(folder)
        s.keys("Enter")
        rows = s.wait_for(lambda r: r[1].rstrip() == "line 23" and "Row=0023" in r[24])
        self.assertEqual(rows[1].rstrip(), "line 23")
        self.assertEqual(sorted(os.listdir(folder)), ["doc.txt", "printed.txt", "viewer"])

    def test_print_prompt_with_standard_output_redirected(self):
        out = os.path.join(tempfile.mkdtemp(prefix="selfdoc-out-"), "stdout")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", os.path.dirname(out)]))
        s = self.start(command_document(), redirect=f"> {out}")
        self.wait_status("Row=0001")
        s.keys("t")
        s.wait_for(lambda r: r[3].strip() == "" and s.cursor() == (2, 0))
        rows = s.text()
        self.assertFalse(any("LPT1" in row for row in rows))
        s.keys("Escape")
        self.wait_status("Row=0001")
        with open(out, "rb") as f:
            self.assertIn(b"If you want to print the file enter LPT1 or LPT2", f.read())

    def test_print_to_lpt1_goes_to_the_spooler(self):
        # The spooler takes the system's text: UTF-8, the glyphs the screen
        # shows; line ends and the end-of-file line stay bytes.
        if os.path.exists("/dev/lp0"):
            self.skipTest("this machine has a parallel port")
        document = command_document() + b"box \xc9\xcd\xbb caf\x82 \xf0\xf1 smile \x01\n"
        bin_dir = tempfile.mkdtemp(prefix="selfdoc-lp-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", bin_dir]))
        spooled = os.path.join(bin_dir, "spooled")
        with open(os.path.join(bin_dir, "lp"), "w") as f:
            f.write(f"#!/bin/sh\ncat > {spooled}.part && mv {spooled}.part {spooled}\n")
        os.chmod(os.path.join(bin_dir, "lp"), 0o755)
        s = self.start(document, env={"PATH": bin_dir + ":" + os.environ["PATH"]})
        self.wait_status("Row=0001")
        s.keys("t")
        s.wait_for(lambda r: "ENTER:" in r[5])
        s.literal("lpt1:")
        s.keys("Enter")
        self.wait_status("Row=0001")
        deadline = time.time() + 5 * TIME_SCALE
        while time.time() < deadline and not os.path.exists(spooled):
            time.sleep(0.05)
        sent = "\r\n".join(line.decode("cp437").replace("\x01", "☺") for line in document.split(b"\n"))
        with open(spooled, "rb") as f:
            self.assertEqual(f.read(), sent.encode() + b"        \x1a\r\n")
        s.keys("Down")                      # the keyboard still works
        self.wait_status("Row=0002")


class WithoutATerminal(unittest.TestCase):
    def test_no_terminal_is_a_clear_error(self):
        packed = Packed(b"text\n")
        self.addCleanup(packed.dir.cleanup)
        run = subprocess.run(viewer_command(packed.program), stdin=subprocess.DEVNULL, capture_output=True,
                             start_new_session=True, timeout=10 * TIME_SCALE)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stdout, b"")
        self.assertIn(b"terminal", run.stderr)
        self.assertEqual(run.stderr.count(b"\n"), 1)


if __name__ == "__main__":
    e2e_support.main()
