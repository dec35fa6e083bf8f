"""The Windows viewer under wine, in tmux: packed Windows programs driven by
the same key scripts as the terminal viewer's runs, every screen compared
cell for cell, attribute for attribute and with its cursor against
`mkselfdoc preview --format attrs`; print to a file, to NUL and through
the spooler of a stand-in winspool.drv, and prints that fail; the console's
title; a console that starts too small; the program's import table. wine
runs headless, in a prefix of its own made for the run.

Usage: windows_viewer_e2e_test.py --mkselfdoc PATH --windows-viewer PATH
                                  --objdump PATH --stand-in-winspool PATH"""

import argparse
import os
import shutil
import shlex
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "terminal"))

from tmux_screen import TmuxSession  # noqa: E402

ARGS = None
WINE = {}

# Keys tmux sends in a form wine's console does not read (Home and End as
# ESC [ 1 ~ and ESC [ 4 ~), sent as the sequences it does read.
WINE_SPELLINGS = {"Home": "\x1b[H", "End": "\x1b[F"}

# What a program on no C library must not hold: a heap, the C++ run time,
# unwinding, the C library's start-up and output.
FORBIDDEN_SYMBOLS = ("malloc", "calloc", "realloc", "free", "_Znw", "_Zna", "_Zdl", "_Zda", "__cxa_",
                     "__gxx_personality", "_Unwind_", "printf", "mainCRTStartup", "__getmainargs")


def wine_loader():
    """wine's 64-bit loader: on the path, or where Debian's wine64 puts it."""
    for candidate in (shutil.which("wine64"), "/usr/lib/wine/wine64", shutil.which("wine")):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    return None


def wine_environment(prefix):
    """Headless and quiet: no display, no debugging output, no offer to
    install the .NET or HTML runtimes into the fresh prefix."""
    environment = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    environment.update(WINEPREFIX=prefix, WINEARCH="win64", WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
    return environment


def setUpModule():
    loader = wine_loader()
    if loader is None:
        raise unittest.SkipTest("wine64 not found (scripts/install-deps --tests)")
    prefix = tempfile.mkdtemp(prefix="selfdoc-wine-")
    WINE.update(loader=loader, prefix=prefix, env=wine_environment(prefix))
    # The first start makes the prefix, which can take a while on a fresh machine.
    subprocess.run([loader, "wineboot", "--init"], env=WINE["env"], capture_output=True, timeout=600, check=True)
    wineserver(["-w"])


def wineserver(arguments):
    folder = os.path.dirname(WINE["loader"])
    for name in ("wineserver64", "wineserver"):
        path = os.path.join(folder, name)
        if os.access(path, os.X_OK):
            subprocess.run([path, *arguments], env=WINE["env"], capture_output=True, timeout=600)
            return


def tearDownModule():
    if WINE:
        wineserver(["-k"])
        shutil.rmtree(WINE["prefix"], ignore_errors=True)


def command_document():
    lines = []
    for i in range(1, 201):
        if i == 5:
            lines.append("line 5 holds a Needle in its text")
        elif i == 10:
            lines.append("line 10 turns ~1Eyellow on blue~17 then grey on blue~07 and back")
        elif i == 40:
            lines.append("~#3line 40 starts with mark three")
        elif i == 60:
            lines.append("line 60 has another NEEDLE and ~4Fwhite on red~07")
        elif i == 70:
            lines.append("line 70 " + "." * 30 + "~#7mark seven is here")
        elif i == 90:
            lines.append("glyphs: \x01\x02\x03 \xb0\xb1\xb2\xdb \xc9\xcd\xbb \xe0\xe1\xe2 \x7f \x1b\x07 \xff end")
        else:
            lines.append(f"line {i} " + "abcdefghij" * (i % 9))
    return ("\n".join(lines) + "\n").encode("latin-1")


def preview(source, keys, print_fails=None):
    """The screen mkselfdoc preview draws for the keys: 25 rows of glyphs,
    25 rows of attributes, and the cursor; its prints failing for
    print_fails."""
    command = [ARGS.mkselfdoc, "preview", source, "--keys", " ".join(keys), "--format", "attrs",
               "--title", "WINDOWS TITLE"]
    if print_fails:
        command += ["--print-fails", print_fails]
    out = subprocess.run(command, check=True, capture_output=True).stdout.decode()
    lines = out.split("\n")
    attributes = [[int(row[i:i + 2], 16) for i in range(0, 160, 2)] for row in lines[25:50]]
    _, row, column = lines[50].split()
    return lines[:25], attributes, (int(row), int(column))


def wine_shows(cell, attribute):
    """Whether a cell that tmux shows stands for the attribute. wine's
    console on a terminal sends an SGR reset for foreground 7 and then no
    background if the cell before it had the same one, so such a cell may
    show the default background instead of its own."""
    if not cell.reported:
        return True
    foreground, background = attribute & 0x0F, attribute >> 4
    shown_background = 0 if cell.bg is None else cell.bg
    if shown_background != background and not (foreground == 7 and cell.bg is None):
        return False
    return cell.char == " " or (7 if cell.fg is None else cell.fg) == foreground


def screen_differences(session, expected):
    text, attributes, expected_cursor = expected
    cells = session.capture()
    found = []
    for row in range(25):
        for column in range(80):
            cell, glyph, attribute = cells[row][column], text[row][column], attributes[row][column]
            if cell.char != glyph:
                found.append(f"({row},{column}) shows {cell.char!r}, not {glyph!r}")
            elif not wine_shows(cell, attribute):
                found.append(f"({row},{column}) {glyph!r} in {cell.attribute():02X}, not {attribute:02X}")
    cursor = session.cursor()
    if cursor != expected_cursor:
        found.append(f"cursor at {cursor}, not {expected_cursor}")
    return found


class WineHarness(unittest.TestCase):
    def pack(self, document):
        self.dir = tempfile.mkdtemp(prefix="selfdoc-windows-e2e-")
        self.addCleanup(lambda: shutil.rmtree(self.dir, ignore_errors=True))
        self.source = os.path.join(self.dir, "doc.txt")
        with open(self.source, "wb") as f:
            f.write(document)
        self.program = os.path.join(self.dir, "NOTES.EXE")
        subprocess.run([ARGS.mkselfdoc, "pack", self.source, "--target", "windows", "-o", self.program,
                        "--title", "WINDOWS TITLE"], check=True, capture_output=True)

    def start(self, document=None, width=80, height=25, redirect="", env=None):
        self.pack(document or command_document())
        settings = {k: v for k, v in WINE["env"].items() if k.startswith("WINE")}
        settings.update(env or {})
        environment = " ".join(f"{k}={shlex.quote(v)}" for k, v in settings.items())
        command = (f"cd {shlex.quote(self.dir)} && env -u DISPLAY {environment} "
                   f"{shlex.quote(WINE['loader'])} NOTES.EXE {redirect}")
        self.session = TmuxSession(f"sh -c {shlex.quote(command)}", width, height)
        self.addCleanup(self.session.kill)
        self.keys_so_far = []
        self.print_fails = None
        return self.session

    def type(self, *keys):
        """Types keys as preview names them: 'text' in single quotes is
        typed as it stands."""
        for key in keys:
            if len(key) > 1 and key.startswith("'") and key.endswith("'"):
                self.session.literal(key[1:-1])
            elif key in WINE_SPELLINGS:
                self.session.literal(WINE_SPELLINGS[key])
            else:
                self.session.keys(key)
            self.keys_so_far.append(key)

    def assert_screen_is_preview(self, timeout=20.0):
        expected = preview(self.source, self.keys_so_far, self.print_fails)
        deadline = time.time() + timeout
        differences = screen_differences(self.session, expected)
        while differences and time.time() < deadline:
            time.sleep(0.1)
            differences = screen_differences(self.session, expected)
        if differences:
            self.fail(f"after {self.keys_so_far}: {len(differences)} differences, first: "
                      + "; ".join(differences[:8]) + "\nthe console shows:\n" + "\n".join(self.session.text()))

    def step(self, *keys):
        self.type(*keys)
        self.assert_screen_is_preview()

    def wait_text(self, predicate, timeout=20.0):
        return self.session.wait_for(predicate, timeout)


class ScreensUnderWine(WineHarness):
    """The key scripts of the terminal viewer's runs, a screen at each step."""

    def test_movement_and_colours(self):
        self.start()
        self.assert_screen_is_preview(timeout=60.0)  # the first start of a program in the prefix
        for keys in (["Up"], ["PPage"], ["Left"], ["NPage"], ["Down"], ["Down"], ["Right"], ["Right"],
                     ["Left"], ["End"], ["Down"], ["Up"], ["Home"], ["NPage"] * 4, ["Up"] * 3):
            self.step(*keys)

    def test_keys_that_are_no_command_change_nothing(self):
        self.start()
        self.assert_screen_is_preview(timeout=60.0)
        for keys in (["Enter", "Space", "Tab", "x"], ["S-F1", "C-F2", "M-F3"], ["F11", "F12"],
                     ["C-Home", "C-End", "C-NPage"], ["C-Left"]):
            self.step(*keys)

    def test_find_and_continue_with_ctrl_c(self):
        self.start()
        self.assert_screen_is_preview(timeout=60.0)
        self.step("f")
        self.step("'needle'")
        self.step("Enter")
        self.step("c")
        self.step("C-c")  # Ctrl+C continues too, through the wrap
        self.step("F", "BSpace", "BSpace", "'dle'", "Home", "'x'", "Escape")
        self.step("M-c")

    def test_go_to_line_with_insert_mode_and_jump_marks(self):
        self.start()
        self.assert_screen_is_preview(timeout=60.0)
        self.step("n", "IC", "'7'", "Enter")
        self.step("n", "'5'", "Enter")
        self.step("N", "Escape")
        self.step("n", "End", "'190'", "Enter")
        self.step("F3")
        self.step("F7")
        self.step("F5")
        self.step("F10", "Left")
        self.step("n", "'90'", "Enter")

    def test_many_keys_typed_ahead(self):
        self.start()
        self.assert_screen_is_preview(timeout=60.0)
        self.step(*(["NPage"] * 6 + ["Up"] * 9 + ["Right"] * 3 + ["Down"] * 4 + ["F3", "PPage"]))
        # More keys than the viewer's queue holds: the rest wait in the console.
        self.step(*(["Down"] * 150 + ["Up"] * 100 + ["Left"] + ["NPage"] * 60))


class PrintUnderWine(WineHarness):
    def print_to(self, name, fails=None):
        """Prints to name; the preview's prints fail for fails."""
        self.step("t")
        # The field keeps the last name; End empties it.
        self.type("End", f"'{name}'", "Enter")
        self.print_fails = fails
        self.assert_screen_is_preview()
        self.step("Up")  # the status row comes back, the view as it was
        self.print_fails = None

    def test_print_to_a_file_to_nul_and_to_a_folder(self):
        self.start()
        self.assert_screen_is_preview(timeout=60.0)
        self.step("NPage")
        self.print_to("printed.txt")
        expected = command_document().replace(b"\n", b"\r\n") + b"        \x1a\r\n"
        target = os.path.join(self.dir, "printed.txt")
        deadline = time.time() + 10
        while time.time() < deadline and (not os.path.exists(target) or os.path.getsize(target) < len(expected)):
            time.sleep(0.05)
        with open(target, "rb") as f:
            self.assertEqual(f.read(), expected)
        # The system's own null device takes it all and leaves no file.
        self.print_to("NUL")
        self.print_to("nul:")
        # A folder cannot be written, nor a file in a folder that is not
        # there: the view comes back unchanged, and the status row says why.
        os.mkdir(os.path.join(self.dir, "folder"))
        self.print_to("folder", fails="folder")
        self.print_to("none\\x.txt", fails="not-found")
        self.assertEqual(sorted(os.listdir(self.dir)), ["NOTES.EXE", "doc.txt", "folder", "printed.txt"])

    def test_print_prompt_with_standard_output_redirected(self):
        self.start(redirect="> out.txt")
        self.assert_screen_is_preview(timeout=60.0)
        self.type("t")
        self.wait_text(lambda rows: rows[3].strip() == "" and self.session.cursor() == (2, 0))
        self.assertFalse(any("LPT1" in row for row in self.session.text()))
        self.type("Escape")
        self.wait_text(lambda rows: "Row=0001" in rows[24])
        with open(os.path.join(self.dir, "out.txt"), "rb") as f:
            self.assertIn(b"If you want to print the file enter LPT1 or LPT2", f.read())


def windows_path(path):
    """A path of this machine as wine's programs name it: on drive Z."""
    return "Z:" + path.replace("/", "\\")


# Lines whose glyphs code page 1252 has, those of three control bytes too.
SPOOLED_LINES = b"glyphs: caf\x82 \xe1 \xa4 \x9b \xf8 \xae\xaf \xf1 \xfa \xa8 \xab \xac \x9c \x9d end\n" \
                b"controls: \x07 \x14 \x15 ~1Emarkup~07 ~~ ~#1 end\n"
CONTROL_GLYPHS = {"\x07": "\u2022", "\x14": "\u00b6", "\x15": "\u00a7"}


def spooled_document():
    return "".join(f"line {i}\n" for i in range(1, 41)).encode() + SPOOLED_LINES


def ansi_text(document):
    """What the spooler is given for a document: every byte's glyph in the
    ANSI code page (1252 for the tests' locale), the line ends and the
    end-of-file line as they are."""
    glyphs = document.replace(b"\n", b"\r\n").decode("cp437")
    for control, glyph in CONTROL_GLYPHS.items():
        glyphs = glyphs.replace(control, glyph)
    return glyphs.encode("cp1252") + b"        \x1a\r\n"


class SpoolerUnderWine(WineHarness):
    """LPT1, LPT2 and PRN without a port print to the default printer
    through the spooler: a stand-in winspool.drv in the prefix's system
    folder writes down every call."""

    @classmethod
    def setUpClass(cls):
        system = os.path.join(WINE["prefix"], "drive_c", "windows", "system32")
        cls.installed = os.path.join(system, "winspool.drv")
        cls.saved = cls.installed + ".wine"
        if os.path.exists(cls.installed):
            os.replace(cls.installed, cls.saved)
        shutil.copyfile(ARGS.stand_in_winspool, cls.installed)

    @classmethod
    def tearDownClass(cls):
        os.remove(cls.installed)
        if os.path.exists(cls.saved):
            os.replace(cls.saved, cls.installed)

    def start_with_spooler(self, document=None, **settings):
        folder = tempfile.mkdtemp(prefix="selfdoc-spooler-")
        self.addCleanup(lambda: shutil.rmtree(folder, ignore_errors=True))
        self.log, self.data = os.path.join(folder, "log"), os.path.join(folder, "data")
        env = {"WINEDLLOVERRIDES": WINE["env"]["WINEDLLOVERRIDES"] + ";winspool.drv=n",
               "SELFDOC_WINSPOOL_LOG": windows_path(self.log), "SELFDOC_WINSPOOL_DATA": windows_path(self.data)}
        env.update(settings)
        self.start(document, env=env)
        self.assert_screen_is_preview(timeout=60.0)

    def calls(self, last, timeout=20.0):
        """The spooler's calls once the last one has come."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if os.path.exists(self.log):
                with open(self.log, encoding="utf-8") as f:
                    calls = f.read().splitlines()
                if calls and calls[-1].startswith(last):
                    return calls
            time.sleep(0.05)
        self.fail(f"no {last} among the spooler's calls")

    def print_to(self, name, fails=None):
        for path in (self.log, self.data):
            if os.path.exists(path):
                os.remove(path)
        self.step("t")
        self.type("End", f"'{name}'", "Enter")
        self.print_fails = fails
        self.assert_screen_is_preview()
        self.step("Down")  # the next key is carried out, the status row comes back
        self.print_fails = None

    def test_printer_names_print_to_the_default_printer(self):
        document = spooled_document()
        self.start_with_spooler(document)
        for name in ("LPT1", "prn", "lpt2:"):
            with self.subTest(name):
                self.print_to(name)
                calls = self.calls("ClosePrinter")
                writes = [call for call in calls if call.startswith("WritePrinter ")]
                self.assertEqual([call for call in calls if not call.startswith("WritePrinter ")],
                                 ["GetDefaultPrinterW", "OpenPrinterW Stand-in Printer",
                                  "StartDocPrinterW 1 TEXT WINDOWS TITLE", "StartPagePrinter",
                                  "EndPagePrinter", "EndDocPrinter", "ClosePrinter"])
                self.assertTrue(writes)
                with open(self.data, "rb") as f:
                    self.assertEqual(f.read(), ansi_text(document))
        self.assertFalse(any(n.upper().startswith(("LPT", "PRN")) for n in os.listdir(self.dir)))

    def test_a_printer_that_takes_no_text_is_sent_it_raw(self):
        self.start_with_spooler(spooled_document(), SELFDOC_WINSPOOL_REFUSE="TEXT")
        self.print_to("LPT1")
        calls = self.calls("ClosePrinter")
        starts = [call for call in calls if call.startswith("StartDocPrinterW")]
        self.assertEqual(starts, ["StartDocPrinterW 1 TEXT WINDOWS TITLE", "StartDocPrinterW 1 RAW WINDOWS TITLE"])
        with open(self.data, "rb") as f:
            self.assertEqual(f.read(), ansi_text(spooled_document()))

    def test_a_spooler_that_fails_is_said(self):
        cases = [
            # the call that fails, what the status row says, the calls that end the job
            ("GetDefaultPrinterW", "no-printer",     "GetDefaultPrinterW"),
            ("OpenPrinterW",       "spooler-failed", "OpenPrinterW"),
            ("StartDocPrinterW",   "spooler-failed", "ClosePrinter"),
            ("WritePrinter",       "spooler-failed", "ClosePrinter"),
            ("EndDocPrinter",      "spooler-failed", "ClosePrinter"),
        ]
        for call, trouble, last in cases:
            with self.subTest(call):
                self.start_with_spooler(SELFDOC_WINSPOOL_FAIL=call)
                self.print_to("LPT1", fails=trouble)
                calls = self.calls(last)
                if call == "WritePrinter":
                    # A job not written whole is taken back, never printed.
                    self.assertIn("AbortPrinter", calls)
                    self.assertNotIn("EndDocPrinter", calls)
                self.session.kill()


class WaysOutUnderWine(WineHarness):
    def test_quit_leaves_the_last_view_and_the_cursor_on_row_23(self):
        self.start()
        self.assert_screen_is_preview(timeout=60.0)
        self.step("NPage")
        text, _, _ = preview(self.source, self.keys_so_far + ["Escape"])
        self.session.keys("Escape")
        # As on the PC: the shell's line comes on row 23, and nothing scrolls.
        rows = self.wait_text(lambda r: r[23].startswith("EXITED:0"))
        self.assertEqual([row.rstrip() for row in rows[:23]], [row.rstrip() for row in text[:23]])
        self.assertEqual(rows[24].strip(), "")

    def test_the_console_title_is_the_documents_while_it_runs(self):
        self.start()
        self.assert_screen_is_preview(timeout=60.0)
        title = lambda: self.session._tmux("display-message", "-p", "#{pane_title}").stdout.strip()
        self.assertEqual(title(), "WINDOWS TITLE")
        self.session.keys("Escape")
        self.wait_text(lambda r: any(row.startswith("EXITED:0") for row in r))
        self.assertNotEqual(title(), "WINDOWS TITLE")

    def test_a_console_that_starts_too_small(self):
        self.start(width=64, height=20)
        # The program by the name it was started by, and the console's word.
        notice = "NOTES.EXE needs an 80 x 25 console window; this one is 64 x 20"
        rows = self.wait_text(lambda r: r[0].rstrip() == notice, timeout=60.0)
        self.assertFalse(any("Row=" in row for row in rows))
        self.assertEqual(self.session.cursor(), (1, 0))
        # Keys are dropped meanwhile; Esc still quits, below the notice.
        self.session.keys("NPage", "t", "f", "Enter")
        time.sleep(0.5)
        self.assertEqual(self.session.text()[0].rstrip(), notice)
        self.session.keys("Escape")
        rows = self.wait_text(lambda r: r[1].startswith("EXITED:0"))
        self.assertEqual(rows[0].rstrip(), notice)


class WindowsProgramFile(unittest.TestCase):
    """The program itself: what it imports and what it holds."""

    def test_imports_only_kernel32_and_holds_no_run_time(self):
        dump = subprocess.run([ARGS.objdump, "-p", ARGS.windows_viewer], check=True, capture_output=True,
                              text=True).stdout
        libraries = {line.split(":", 1)[1].strip().upper() for line in dump.splitlines()
                     if line.strip().startswith("DLL Name:")}
        self.assertEqual(libraries, {"KERNEL32.DLL"})
        self.assertIn("(Windows CUI)", dump)
        self.assertIn("MajorSubsystemVersion\t6", dump)
        symbols = subprocess.run([ARGS.objdump, "-t", ARGS.windows_viewer], check=True, capture_output=True,
                                 text=True).stdout.split()
        found = sorted({s for s in symbols if s.startswith(FORBIDDEN_SYMBOLS)})
        self.assertEqual(found, [])
        sections = subprocess.run([ARGS.objdump, "-h", ARGS.windows_viewer], check=True, capture_output=True,
                                  text=True).stdout
        for name in (".ctors", ".dtors", ".tls", ".CRT"):
            self.assertNotIn(f" {name} ", sections)


class LargeUnderWine(WineHarness):
    """A document of 8.4 MB in the large layout's Windows program: End, go
    to line to the last line, a search that wraps, a jump mark near the
    end, and print, in pieces, to a file."""

    def test_an_eight_megabyte_document(self):
        from large_e2e_test import changelog  # noqa: E402 (beside the terminal runs)
        document = changelog()
        self.start(document)
        info = subprocess.run([ARGS.mkselfdoc, "info", self.program], check=True, capture_output=True,
                              text=True).stdout
        self.assertIn("layout:      large", info)
        self.assert_screen_is_preview(timeout=60.0)
        self.step("End")
        last_line = document.count(b"\n")
        self.step("n", f"'{last_line}'", "Enter")
        self.step("PPage", "f", "'needle'", "Enter")
        self.step("c")
        self.step("Home", "F5")
        self.step("t", "End", "'big.txt'", "Enter")
        expected = document.replace(b"\n", b"\r\n") + b"        \x1a\r\n"
        target = os.path.join(self.dir, "big.txt")
        deadline = time.time() + 30
        while time.time() < deadline and (not os.path.exists(target) or os.path.getsize(target) < len(expected)):
            time.sleep(0.2)
        with open(target, "rb") as f:
            self.assertTrue(f.read() == expected, "the printed file is the document")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for name in ("--mkselfdoc", "--windows-viewer", "--objdump", "--stand-in-winspool"):
        parser.add_argument(name, required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
