"""HTML documents in real browsers: pages made by mkselfdoc pack --target
html, loaded into headless Chromium (over its DevTools protocol) or Firefox
ESR (over WebDriver BiDi), from file:// or from a server of the test's own
on the loopback, typed at as a reader types, touched, scrolled with the
wheel, and read back from the DOM, every cell's glyph and computed colours
and the cursor, against mkselfdoc preview --format attrs after every key;
print to a name (the download's text), to the printer and to PDF; the
screen reader's view, its announcements and axe-core's findings; the
shapes over box drawing, by the screenshot's pixels; the keys the browser
keeps; no request of any kind; and the preview's pictures read back.

Usage: browser_e2e_test.py --engine chromium|firefox --browser PATH
                           --mkselfdoc PATH --manual PATH [--axe axe.min.js]"""

import argparse
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "terminal"))

from browser_keys import tokens  # noqa: E402
from browser_tabs import Engine, wait_for  # noqa: E402
from png_pixels import Picture  # noqa: E402
from viewer_e2e_test import CONTROL_LINE, command_document, fixture_document  # noqa: E402

PROGRAMS = {"engine": None, "browser": None, "mkselfdoc": None, "manual": None, "axe": None}

VGA = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
       "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"]
COMPUTED = {"rgb({}, {}, {})".format(*(int(c[i:i + 2], 16) for i in (1, 3, 5))): n for n, c in enumerate(VGA)}
PRINT_HINT = "  If you want to print the file enter LPT1 or LPT2"
DOWNLOAD_HINT = "  or a file name to download it as UTF-8 text"

# Every cell: its text, computed foreground and background, and whether the
# cursor stands there.
READ_CELLS = """Array.from(document.querySelectorAll('#screen .row'), row => Array.from(row.children, cell => {
    const style = getComputedStyle(cell);
    return [cell.textContent, style.color, style.backgroundColor, cell.classList.contains('cursor')];
}))"""
BOX = "(id => { const b = document.getElementById(id).getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; })"


def colour_chart():
    """Every attribute once: a line per background, a cell per foreground,
    bright backgrounds included."""
    hexdigits = "0123456789ABCDEF"
    lines = ["".join(f"~{b}{f}{b}{f}" for f in hexdigits) + "~07" for b in hexdigits]
    return ("\n".join(lines) + "\n").encode()


def mkselfdoc(*args, check=True):
    return subprocess.run([PROGRAMS["mkselfdoc"], *args], capture_output=True, check=check)


def parse_attrs(text):
    """The screen of preview --format attrs: 25 rows of (glyph, attribute), the cursor."""
    lines = text.split("\n")
    glyphs, attributes, cursor = lines[:25], lines[25:50], lines[50].split()
    screen = [[(glyphs[r][c], int(attributes[r][2 * c:2 * c + 2], 16)) for c in range(80)] for r in range(25)]
    return screen, (int(cursor[1]), int(cursor[2]))


def on_the_page(screen, cursor):
    """The preview's screen as the page shows it: the print prompt says on
    its fourth row that a name downloads."""
    text = "".join(glyph for glyph, _ in screen[3]).rstrip()
    if text == PRINT_HINT and cursor[0] == 5:
        screen = [list(row) for row in screen]
        for column in range(80):
            glyph = DOWNLOAD_HINT[column] if column < len(DOWNLOAD_HINT) else " "
            screen[4][column] = (glyph, screen[4][column][1])
    return screen


class Document:
    """A document packed into an HTML page in a folder of its own."""

    def __init__(self, text, title="E2E TITLE", options=()):
        self.folder = tempfile.TemporaryDirectory(prefix="selfdoc-browser-")
        self.source = os.path.join(self.folder.name, "doc.txt")
        with open(self.source, "wb") as f:
            f.write(text)
        self.text = text
        self.title = title
        self.page = os.path.join(self.folder.name, "doc.html")
        mkselfdoc("pack", self.source, "--target", "html", "-o", self.page, "--title", title, *options)
        self.url = "file://" + self.page

    def preview(self, keys):
        run = mkselfdoc("preview", self.source, "--title", self.title, "--keys", keys, "--format", "attrs")
        screen, cursor = parse_attrs(run.stdout.decode())
        return on_the_page(screen, cursor), cursor

    def lines(self):
        """The document's lines as printed: glyphs, no markup."""
        return mkselfdoc("unpack", self.page, "--encoding", "utf8").stdout.decode().split("\n")[:-1]


class Server:
    """The folder of a document over http on the loopback, and what was asked."""

    def __init__(self, folder):
        self.asked = []
        asked = self.asked

        class Handler(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                asked.append(self.path)

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0),
                                                      functools.partial(Handler, directory=folder))
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.downloads = tempfile.TemporaryDirectory(prefix="selfdoc-downloads-")
        cls.browser = Engine(PROGRAMS["engine"], PROGRAMS["browser"], downloads=cls.downloads.name)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.downloads.cleanup()

    def only_in(self, engine, why):
        if PROGRAMS["engine"] != engine:
            self.skipTest(f"{engine} only: {why}")

    def document(self, text, **options):
        document = Document(text, **options)
        self.addCleanup(document.folder.cleanup)
        return document

    def open(self, document, width=1000, height=640, ratio=1, touch=False, url=None):
        """The page of document, offline, its print dialog counted."""
        for name in os.listdir(self.downloads.name):
            os.remove(os.path.join(self.downloads.name, name))
        tab = self.browser.open(url or document.url, width, height, ratio, touch, self.downloads.name)
        self.assertEqual(wait_for(tab, "document.body && document.body.dataset.state"), "running")
        self.addCleanup(self.check_quiet, tab, url or document.url)
        return tab

    def check_quiet(self, tab, url):
        """Nothing but the page itself and its own data was asked for, and
        nothing went wrong or was refused."""
        self.assertEqual(tab.evaluate("window.refused"), [])
        for asked in tab.requests():
            self.assertTrue(asked == url or asked.startswith(("blob:", "data:")), f"the page asked for {asked}")
        self.assertEqual(tab.errors(), [])
        tab.close()

    def shown(self, tab):
        """The screen as the page shows it: rows of (glyph, attribute), the cursor or None."""
        cells = tab.evaluate(READ_CELLS)
        self.assertEqual([len(row) for row in cells], [80] * 25)
        cursor = [(r, c) for r in range(25) for c in range(80) if cells[r][c][3]]
        self.assertLessEqual(len(cursor), 1)
        screen = [[(text, COMPUTED[background] << 4 | COMPUTED[colour]) for text, colour, background, _ in row]
                  for row in cells]
        return screen, cursor[0] if cursor else None

    def assert_shows(self, tab, document, keys, running=True):
        expected, cursor = document.preview(keys)
        screen, shown_cursor = self.shown(tab)
        for row in range(25):
            self.assertEqual(screen[row], expected[row], f"row {row} after {keys!r}")
        self.assertEqual(tab.evaluate("document.body.dataset.state"), "running" if running else "ended")
        self.assertEqual(shown_cursor, cursor if running else None, f"the cursor after {keys!r}")

    def type_script(self, tab, document, script, before=""):
        """Types script a token at a time, the page compared with the preview
        after each; before: what the page has been typed already."""
        done = tokens(before)
        self.assert_shows(tab, document, before)
        for token in tokens(script):
            tab.press(token)
            done.append(token)
            self.assert_shows(tab, document, " ".join(done), running=token != "Escape" or
                              tab.evaluate("document.body.dataset.state") == "running")

    def cell_centre(self, tab, row, column):
        return tab.evaluate(f"(() => {{ const b = document.querySelectorAll('#screen .row')[{row}]"
                            f".children[{column}].getBoundingClientRect(); return [b.left + b.width / 2,"
                            f" b.top + b.height / 2]; }})()")


class KeyScripts(BrowserTest):
    """The terminal's key scripts, less the Ctrl forms a browser keeps."""

    def test_scripts_screen_for_screen(self):
        cases = [
            (fixture_document(), "Up PPage Left NPage End Down NPage Up Home Right Right Right Left"),
            (fixture_document(), "NPage Right Right Down"),
            (fixture_document(), "NPage NPage Up Up Up Up Up Down Down Down Enter Space x"),
            (b"before\n" + CONTROL_LINE + b"\nafter\n", "Down Right"),
            (colour_chart(), "Down Up"),
            (command_document(), "f 'needle' Enter c C-c f Escape c"),
            (command_document(), "n IC 7 Enter n 5 Enter f Escape"),
            (command_document(), "n '75' Enter NPage N Enter n '999' Enter"),
            (command_document(), "F3 F7 F5 Left"),
            (command_document(), "KP3 KP9 KP2 KP8 S-F1 C-Home M-n '12' Left BSpace DC Home '4' Enter"),
            (command_document(), "f 'x' Left Left Right Right Right IC 'yz' Escape F10 M-f Tab 'Needle' Enter"),
            (command_document(), "t 'name' Left BSpace Escape t"),
        ]
        for text, script in cases:
            with self.subTest(script=script):
                document = self.document(text)
                tab = self.open(document)
                self.type_script(tab, document, script)

    def test_the_built_in_manual_and_its_title(self):
        with open(PROGRAMS["manual"], "rb") as f:
            document = self.document(f.read(), title="selfdoc 0.1 - reference manual")
        tab = self.open(document)
        self.assertEqual(tab.evaluate("document.title"), "selfdoc 0.1 - reference manual")
        self.type_script(tab, document, "F1 F4 End PPage Home")

    def test_quit_leaves_the_last_view_and_enter_space_or_a_tap_start_again(self):
        document = self.document(fixture_document())
        for again in ["Enter", "Space", "tap"]:
            with self.subTest(again=again):
                tab = self.open(document, touch=again == "tap")
                self.type_script(tab, document, "NPage Down f 'x' Escape Escape")
                screen, cursor = self.shown(tab)
                self.assertIsNone(cursor)
                self.assertEqual("".join(glyph for glyph, _ in screen[24]), " " * 80)
                self.assertFalse(tab.evaluate("document.getElementById('ended').hidden"))
                self.assertIn("press Enter or Space, or tap the screen, to read the document again",
                              tab.evaluate("document.getElementById('ended').textContent"))
                for other in ["Down", "C-c", "x", "Escape"]:
                    tab.press(other)
                    self.assertEqual(self.shown(tab), (screen, None), other)
                if again == "tap":
                    tab.tap(*self.cell_centre(tab, 12, 40))
                else:
                    tab.press(again)
                # The first page of a viewer started afresh: the prompt's
                # field is empty again, the colours are the first ones.
                self.assert_shows(tab, document, "")
                self.assertTrue(tab.evaluate("document.getElementById('ended').hidden"))
                self.type_script(tab, document, "NPage f", before="")


class Print(BrowserTest):
    TEXT = command_document() + "\u2554\u2550\u2557 caf\u00e9 ~1Ecolour~07 ~~ ~#1 smile \u263a\n".encode()
    PRINTED = (command_document().decode().replace("~#3", "").replace("~#7", "") +
               "╔═╗ café colour ~  smile ☺\n")

    def wait_download(self, name, timeout=10):
        path = os.path.join(self.downloads.name, name)
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.browser.pump(0.05)
            if os.path.exists(path) and not os.path.exists(path + ".part") and not any(
                    n.endswith((".crdownload", ".part")) for n in os.listdir(self.downloads.name)):
                with open(path, "rb") as f:
                    return f.read()
        self.fail(f"no download of {name} completed: {os.listdir(self.downloads.name)}")

    def test_a_name_downloads_the_text_without_markup(self):
        document = self.document(self.TEXT)
        tab = self.open(document)
        typed = ""
        for script, name in [("NPage t 'printed.txt'", "printed.txt"),
                             ("t End 'C:\\DOCS\\notes.txt'", "notes.txt"),
                             ("t End '/tmp/deep/folder/copy.txt'", "copy.txt")]:
            with self.subTest(script=script):
                # The prompt says that a name downloads.
                self.type_script(tab, document, script, typed)
                self.assertEqual(self.shown(tab)[0][4][2][0], "o")
                tab.press("Enter")
                typed += " " + script + " Enter"
                self.assertEqual(self.wait_download(name).decode("utf-8"), self.PRINTED)
        self.assertEqual(tab.evaluate("window.printDialogs"), 0)

    def test_names_that_give_no_download(self):
        document = self.document(command_document())
        tab = self.open(document)
        # An empty name, a folder's name and NUL: the view comes back, nothing is saved.
        self.type_script(tab, document, "t Enter t 'folder/' Enter t End 'nul' Enter")
        self.browser.pump(0.3)
        self.assertEqual(os.listdir(self.downloads.name), [])
        self.assertEqual(tab.evaluate("window.printDialogs"), 0)

    def test_printer_names_and_the_browsers_print_show_the_document_as_text(self):
        document = self.document(self.TEXT)
        tab = self.open(document)
        # Before any T, the browser's Print finds the document in the printed view.
        printed = "document.getElementById('printed').textContent"
        tab.evaluate("dispatchEvent(new Event('beforeprint'))")
        self.assertEqual(tab.evaluate(printed), self.PRINTED)
        typed = ""
        for count, name in enumerate(["PRN", "lpt1", "LPT2:"], start=1):
            script = f"t End '{name}' Enter"
            self.type_script(tab, document, script, typed)
            typed += " " + script
            wait_for(tab, f"window.printDialogs === {count}")
        self.assertEqual(tab.evaluate(printed), self.PRINTED)
        # The colours of the text, as the screen shows them.
        runs = tab.evaluate("Array.from(document.getElementById('printed').children, r => [r.className, r.textContent])")
        self.assertIn(["fE b1", "colour"], runs)
        self.assertEqual(os.listdir(self.downloads.name), [])

    def test_a_print_to_pdf_holds_every_line_without_markup(self):
        self.only_in("chromium", "Page.printToPDF")
        long_line = " ".join(f"word{n}" for n in range(60))
        document = self.document(self.TEXT + b"~1F" + long_line.encode() + b"\n")
        tab = self.open(document)
        for background in (False, True):
            with self.subTest(background=background):
                pdf = os.path.join(document.folder.name, "printed.pdf")
                with open(pdf, "wb") as f:
                    import base64
                    f.write(base64.b64decode(tab.call("Page.printToPDF", {"printBackground": background})["data"]))
                text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, check=True,
                                      text=True).stdout
                # pdftotext's layout may close up blanks.
                printed = [" ".join(line.split()) for line in text.replace("\f", "\n").split("\n") if line.strip()]
                wanted = [" ".join(line.split()) for line in (self.PRINTED + long_line).split("\n") if line.strip()]
                # The long line is wrapped at the paper's width; the others stand whole.
                self.assertEqual(printed[:len(wanted) - 1], wanted[:-1])
                self.assertEqual(" ".join(printed[len(wanted) - 1:]).split(), long_line.split())
                self.assertNotIn("~", text.replace("~ ", ""))


class Page(BrowserTest):
    def test_keys_the_page_keeps_and_those_it_leaves_to_the_browser(self):
        document = self.document(command_document())
        tab = self.open(document)
        tab.evaluate("(window.kept = [], addEventListener('keydown', e => ['Control', 'Shift', 'Alt'].includes(e.key) "
                     "|| kept.push(e.defaultPrevented)), 0)")
        # Keys whose default action would leave the page are pressed in chromium only.
        leaving = {"F11", "F12", "C-p", "C-r", "C-l", "M-Left"}
        cases = [("F1", True), ("F5", True), ("F10", True), ("Down", True), ("NPage", True), ("Home", True),
                 ("End", True), ("Left", True), ("x", True), ("Space", True), ("C-h", False), ("Enter", False),
                 ("F11", False), ("F12", False), ("S-F1", False), ("C-p", False), ("C-r", False),
                 ("C-l", False), ("Tab", False), ("M-Left", False), ("C-Home", False),
                 # In a prompt Ctrl+H is the field's, as Backspace is.
                 ("C-f", True), ("C-h", True), ("BSpace", True), ("M-t", True)]
        for token, kept in cases:
            if PROGRAMS["engine"] != "chromium" and token in leaving:
                continue
            with self.subTest(key=token):
                tab.evaluate("kept.length = 0")
                tab.press(token)
                self.assertEqual(tab.evaluate("kept[0]"), kept)
        # With text selected, Ctrl+C copies it instead of finding again.
        tab.press("Escape")          # out of the find prompt C-f opened
        self.assertEqual(tab.evaluate("document.body.dataset.state"), "running")
        tab.evaluate("document.getSelection().selectAllChildren(document.querySelector('#screen .row'))")
        before = self.shown(tab)
        tab.evaluate("kept.length = 0")
        tab.press("C-c")
        self.assertEqual(tab.evaluate("kept[0]"), False)
        self.assertEqual(self.shown(tab), before)

    def test_copied_rows_lose_their_trailing_blanks(self):
        document = self.document(b"first line   \nsecond\n\nfourth ~1E\xdb\xdb\n")
        tab = self.open(document)
        copied = tab.evaluate("""(() => {
            const rows = document.querySelectorAll('#screen .row');
            document.getSelection().setBaseAndExtent(rows[1], 0, rows[5], 0);
            const copy = new ClipboardEvent('copy', {clipboardData: new DataTransfer(), bubbles: true,
                                                     cancelable: true});
            document.dispatchEvent(copy);
            return copy.clipboardData.getData('text/plain');
        })()""")
        self.assertEqual(copied.split("\n")[:4], ["first line", "second", "", "fourth \u2588\u2588"])

    def test_keys_of_another_layout_type_what_it_types(self):
        self.only_in("chromium", "key events of a code the US layout does not type")
        document = self.document(command_document())
        tab = self.open(document)
        tab.press("f")
        # A German keyboard: the key at Z types y, the key beside the left
        # Shift (which a US keyboard lacks) types <.
        for event in [{"code": "KeyZ", "key": "y", "text": "y", "windowsVirtualKeyCode": 89},
                      {"code": "IntlBackslash", "key": "<", "text": "<", "windowsVirtualKeyCode": 226}]:
            tab.call("Input.dispatchKeyEvent", dict(event, type="keyDown"))
            tab.call("Input.dispatchKeyEvent", dict(event, type="keyUp"))
        self.assert_shows(tab, document, "f y <")

    def test_the_screen_fits_the_window_and_keeps_at_least_12_px_text(self):
        document = self.document(fixture_document())
        for width, height, ratio in [(1000, 640, 1), (1600, 500, 1), (1920, 1080, 1), (768, 1024, 2),
                                     (480, 900, 1), (375, 667, 2), (667, 375, 2)]:
            with self.subTest(window=(width, height, ratio)):
                tab = self.open(document, width, height, ratio)
                left, top, w, h = tab.evaluate(BOX + "('screen')")
                font = float(tab.evaluate("getComputedStyle(document.getElementById('screen')).fontSize")[:-2])
                self.assertAlmostEqual(w / h, 48 / 30, delta=0.02)
                self.assertAlmostEqual(w, 48 * font, delta=1)
                fits = min(width / 48, height / 31.5)
                self.assertAlmostEqual(font, max(12, fits), delta=0.1)
                if fits >= 12:
                    self.assertTrue(left >= 0 and top >= 0 and left + w <= width + 0.5 and top + h <= height + 0.5)
                    self.assertTrue(w > 0.9 * width or h > 0.9 * height * 30 / 31.5, (left, top, w, h))
                else:
                    # Too narrow: the screen keeps its 12 px and pans, its
                    # left edge reachable.
                    self.assertGreaterEqual(left, 0)
                    self.assertGreaterEqual(tab.evaluate("document.documentElement.scrollWidth"), w - 1)

    def test_zooming_in_enlarges_the_screen_which_then_pans(self):
        document = self.document(fixture_document())
        tab = self.open(document, 1280, 800, 1)
        font = "parseFloat(getComputedStyle(document.getElementById('screen')).fontSize)"
        before = tab.evaluate(font)
        # Zoom 200% as the page sees it: half the CSS pixels, twice the ratio.
        tab.resize(640, 400, 2)
        wait_for(tab, "document.documentElement.style.getPropertyValue('--zoom') === '2'")
        self.assertAlmostEqual(tab.evaluate(font), before, delta=0.1)
        left, top, w, h = tab.evaluate(BOX + "('screen')")
        self.assertGreater(w, 1.9 * 640)
        self.assertGreaterEqual(left, 0)
        self.assertGreaterEqual(tab.evaluate("document.documentElement.scrollWidth"), w - 1)
        self.assert_shows(tab, document, "")

    def test_the_page_states_its_language_policy_and_icon(self):
        self.only_in("chromium", "the page's own text")
        document = self.document(b"text\n")
        with open(document.page, encoding="utf-8") as f:
            page = f.read()
        policy = page.split('http-equiv="Content-Security-Policy" content="')[1].split('"')[0]
        self.assertRegex(policy, r"^default-src 'none'; script-src 'sha256-[A-Za-z0-9+/]{43}=' 'wasm-unsafe-eval'; "
                                 r"style-src 'sha256-[A-Za-z0-9+/]{43}='; img-src data:$")
        self.assertIn('<html lang="en">', page)
        self.assertIn('<link rel="icon" href="data:,">', page)

    def test_over_http_no_icon_is_asked_for_or_refused(self):
        document = self.document(command_document())
        server = Server(document.folder.name)
        self.addCleanup(server.close)
        tab = self.open(document, url=server.url + "doc.html")
        self.type_script(tab, document, "NPage")
        self.browser.pump(0.5)
        self.assertEqual(server.asked and [p.split()[1] for p in server.asked if "GET" in p] or ["/doc.html"],
                         ["/doc.html"])


class Touch(BrowserTest):
    def test_swipes_page_and_the_wheel_moves_by_lines(self):
        """Swipes on a phone, the wheel on a desktop."""
        document = self.document(fixture_document())
        tab = self.open(document, 375, 667, 2, touch=True)
        x, y = self.cell_centre(tab, 12, 10)
        tab.swipe(x, y, 0, -150)                       # the finger up: the next page
        self.assert_shows(tab, document, "NPage")
        tab.swipe(x, y - 100, 5, 160)
        self.assert_shows(tab, document, "NPage PPage")
        tab.swipe(x, y, 0, 10)                         # too short for a page
        self.assert_shows(tab, document, "NPage PPage")
        tab.swipe(x, y, 150, 20)                       # sideways: the browser pans
        self.assert_shows(tab, document, "NPage PPage")
        # The wheel of a desktop's mouse.
        tab = self.open(document, 1000, 640, 1)
        x, y = self.cell_centre(tab, 12, 10)
        typed = ""
        for dy, keys in [(100, "Down Down Down"),              # a notch: three lines
                         (50, "Down"), (50, "Down Down"), (-100, "Up Up Up")]:
            tab.wheel(x, y, dy)
            typed += " " + keys
            self.assert_shows(tab, document, typed)
        # Ctrl and the wheel zoom: the page leaves them to the browser.
        kept = "(window.wheels = [], addEventListener('wheel', e => wheels.push(e.defaultPrevented)), 0)"
        tab.evaluate(kept)
        tab.wheel(x, y, 100, ctrl=True)
        self.assertEqual(tab.evaluate("wheels"), [False])
        self.assert_shows(tab, document, typed)
        # In a prompt the wheel and swipes do nothing.
        tab.press("f")
        tab.wheel(x, y, 300)
        tab.swipe(x, y, 0, -150)
        self.assert_shows(tab, document, typed + " f")

    def test_the_touch_bar_keys_and_the_on_screen_keyboard(self):
        document = self.document(command_document())
        tab = self.open(document, 375, 667, 2, touch=True)
        x, y = self.cell_centre(tab, 12, 10)
        tab.swipe(x, y, 0, -150)
        # The bar stands below the screen, whole, its buttons large enough to touch.
        screen, bar = tab.evaluate(BOX + "('screen')"), tab.evaluate(BOX + "('controls')")
        self.assertGreater(bar[3], 0)
        self.assertGreaterEqual(bar[1], screen[1] + screen[3] - 0.5)
        sizes = tab.evaluate("Array.from(document.querySelectorAll('#controls button'), "
                             "b => [b.textContent, b.offsetWidth, b.offsetHeight])")
        self.assertEqual([s[0] for s in sizes][:9], ["PgUp", "PgDn", "Home", "End", "Find", "Go to line", "Marks",
                                                     "Esc", "Keyboard"])
        for label, w, h in sizes[:9]:
            self.assertGreaterEqual(min(w, h), 24, label)

        def press_button(label):
            tab.evaluate(f"Array.from(document.querySelectorAll('#controls button'))"
                         f".find(b => b.textContent === {label!r}).click()")

        typed = "NPage"
        for label, keys in [("End", "End"), ("Home", "Home"), ("PgDn", "NPage"), ("PgUp", "PPage"),
                            ("Marks", ""), ("F3", "F3"), ("Go to line", "n")]:
            press_button(label)
            typed += " " + keys if keys else ""
            self.assert_shows(tab, document, typed)
        self.assertEqual(tab.evaluate("document.activeElement.id"), "typing")
        if PROGRAMS["engine"] == "chromium":
            # An on-screen keyboard's text: input events with no key's code.
            tab.insert_text("75")
            self.assert_shows(tab, document, typed + " '75'")
            tab.press("Enter")
            self.assert_shows(tab, document, typed + " '75' Enter")
            press_button("Find")
            tab.insert_text("needle")
            tab.press("BSpace")
            self.assert_shows(tab, document, typed + " '75' Enter f 'needle' BSpace")


class Access(BrowserTest):
    def test_the_text_view_its_landmark_heading_and_what_is_said(self):
        document = self.document(command_document(), title="Notes <1>")
        tab = self.open(document)
        self.assertEqual(tab.evaluate("document.documentElement.lang"), "en")
        self.assertEqual(tab.evaluate("document.querySelector('main h1').textContent"), "Notes <1>")
        self.assertEqual(tab.evaluate("document.getElementById('screen').getAttribute('aria-hidden')"), "true")
        said = "document.getElementById('said').textContent.trim()"
        for keys, heard in [("NPage", "Row 23: line 23"), ("Down", "Row 24: line 24"),
                            ("f", "Enter string:"), ("'ne'", "Enter string:  ne"),
                            ("'edle' Enter", "Row 60: line 60 has another NEEDLE"),
                            ("Right", "Row 60, column 21: NEEDLE"),
                            ("t", PRINT_HINT.strip() + ". " + DOWNLOAD_HINT.strip() + ". ENTER:"),
                            ("Escape", "Row 60, column 21: NEEDLE")]:
            for token in tokens(keys):
                tab.press(token)
            self.assertEqual(tab.evaluate(said), heard, keys)
        # The lines on screen as lines.
        lines = tab.evaluate("Array.from(document.getElementById('lines').children, l => l.textContent)")
        expected, _ = document.preview("NPage Down f 'needle' Enter Right t Escape")
        self.assertEqual(lines, ["".join(g for g, _ in row).rstrip() for row in expected])
        tab.press("Escape")
        self.assertIn("The viewer has quit", tab.evaluate(said))
        # The author's language.
        german = self.document(b"Text\n", options=("--lang", "de-CH"))
        self.assertEqual(self.open(german).evaluate("document.documentElement.lang"), "de-CH")

    def test_axe_finds_nothing_serious(self):
        if not PROGRAMS["axe"]:
            self.skipTest("axe-core is not installed (scripts/install-deps --tests)")
        with open(PROGRAMS["axe"], encoding="utf-8") as f:
            axe = f.read()
        with open(PROGRAMS["manual"], "rb") as f:
            document = self.document(f.read(), title="selfdoc 0.1 - reference manual")
        for touch, keys in [(False, ""), (False, "f 'screen'"), (True, "NPage")]:
            with self.subTest(touch=touch, keys=keys):
                tab = self.open(document, 375 if touch else 1280, 667 if touch else 800, 2 if touch else 1,
                                touch=touch)
                if touch:
                    tab.swipe(*self.cell_centre(tab, 12, 10), 0, -150)
                for token in tokens(keys):
                    tab.press(token)
                tab.execute(axe)
                results = tab.evaluate("axe.run(document, {resultTypes: ['violations']}).then(r => "
                                       "({violations: r.violations.map(v => [v.id, v.impact, v.nodes.length]),"
                                       " passes: r.passes.length, incomplete: r.incomplete.map(v => v.id)}))",
                                       wait=True)
                print(f"\naxe-core in {PROGRAMS['engine']} (touch={touch}, keys={keys!r}): "
                      f"{results['passes']} rules pass, violations {results['violations'] or 'none'}, "
                      f"needing review {results['incomplete'] or 'none'}", file=sys.stderr)
                self.assertEqual([v for v in results["violations"] if v[1] in ("serious", "critical")], [])
                self.assertEqual([v for v in results["violations"] if v[1] == "moderate"], [])


class Glyphs(BrowserTest):
    """Box drawing, shades and blocks join without gaps: read from the
    screenshot's pixels along every line and through every block."""

    DOCUMENT = (b"\xc9\xcd\xcd\xcd\xcb\xcd\xbb \xda\xc4\xc4\xc2\xc4\xbf \xdb\xdb \xb1\xb1\n" +
                b"\xba   \xba \xba \xb3  \xb3 \xb3 \xdb\xdb \xb1\xb1\n" * 3 +
                b"\xcc\xcd\xcd\xcd\xce\xcd\xb9 \xc3\xc4\xc4\xc5\xc4\xb4 \xdb\xdb \xb1\xb1\n" +
                b"\xc8\xcd\xcd\xcd\xca\xcd\xbc \xc0\xc4\xc4\xc1\xc4\xd9 \xdf\xdf\n")

    def seams(self, picture, ratio, line, across, start, end, fg):
        """Pixel rows (or columns) along a line that do not show it."""
        threshold = fg * 0.5
        missing = 0
        for along in range(int(start * ratio) + 1, int(end * ratio) - 1):
            best = max(picture.brightness(*((a, along) if line == "vertical" else (along, a)))
                       for a in range(int(across * ratio) - 1, int(across * ratio) + 2))
            missing += best < threshold
        return missing

    def test_lines_and_blocks_join(self):
        document = self.document(self.DOCUMENT, options=("--encoding", "cp437"))
        for width, height, ratio in [(375, 667, 2), (768, 1024, 2), (1280, 800, 1), (1920, 1080, 1)]:
            with self.subTest(window=(width, height, ratio)):
                tab = self.open(document, width, height, ratio)
                self.assert_shows(tab, document, "")
                tab.evaluate("window.scrollTo(0, 0)")
                cells = tab.evaluate("Array.from(document.querySelectorAll('#screen .row'), r => Array.from("
                                     "r.children, c => { const b = c.getBoundingClientRect();"
                                     " return [b.left, b.top, b.width, b.height]; }))")
                picture = Picture(tab.screenshot())
                found = {}

                def x(row, column, fraction):
                    return cells[row][column][0] + cells[row][column][2] * fraction

                def y(row, column, fraction):
                    return cells[row][column][1] + cells[row][column][3] * fraction

                # Vertical: the outer line of the double box's left side, its
                # inner line between the corners, the double lines below ╦,
                # the single line, through the blocks and the shades.
                vertical = [("double outer", 0, -0.2, y(1, 0, 0.5), y(6, 0, 0.5)),
                            ("double inner", 0, 0.2, y(1, 0, 0.65), y(5, 0, 0.35)),
                            ("double left of 4", 4, -0.2, y(1, 4, 0.65), y(5, 4, 0.35)),
                            ("double right of 4", 4, 0.2, y(1, 4, 0.65), y(5, 4, 0.35)),
                            ("single", 8, 0, y(1, 8, 0.5), y(6, 8, 0.5)),
                            ("single of 11", 11, 0, y(1, 11, 0.5), y(6, 11, 0.5)),
                            ("block", 15, 0, y(1, 15, 0), y(6, 15, 0.5)),
                            ("shade", 18, 0, y(1, 18, 0), y(5, 18, 1))]
                for name, column, offset, start, end in vertical:
                    fg = 0xAA * (0.5 if name == "shade" else 1)
                    found[name] = self.seams(picture, ratio, "vertical", x(1, column, 0.5 + offset), start, end, fg)
                # Horizontal: the double lines of rows 1 and 5 between their
                # joins, the single lines, across the blocks.
                horizontal = [("row 1 upper", 1, -0.1, x(1, 0, 0.5), x(1, 6, 0.5)),
                              ("row 1 lower", 1, 0.1, x(1, 0, 0.8), x(1, 4, 0.25)),
                              ("row 5 upper", 5, -0.1, x(5, 0, 0.8), x(5, 4, 0.25)),
                              ("row 5 lower", 5, 0.1, x(5, 0, 0.8), x(5, 4, 0.25)),
                              ("row 1 single", 1, 0, x(1, 8, 0.5), x(1, 13, 0.5)),
                              ("row 5 single", 5, 0, x(5, 8, 0.5), x(5, 13, 0.5)),
                              ("row 3 block", 3, 0, x(3, 15, 0), x(3, 16, 1))]
                for name, row, offset, start, end in horizontal:
                    found[name] = self.seams(picture, ratio, "horizontal", y(row, 0, 0.5 + offset), start, end, 0xAA)
                self.assertEqual({k: v for k, v in found.items() if v}, {}, found)


class Pictures(BrowserTest):
    """preview --format html and svg, read back cell for cell."""

    READ_RUNS = """Array.from(document.querySelector('pre').childNodes).map(node =>
        node.nodeType === 3 ? ['text', node.textContent] :
        [node.textContent, getComputedStyle(node).color, getComputedStyle(node).backgroundColor,
         getComputedStyle(node).boxShadow !== 'none'])"""

    def picture_cases(self):
        return [(fixture_document(), "NPage Right"), (command_document(), "f 'nee'"),
                (b"before\n" + CONTROL_LINE + b"\nafter\n", ""), (command_document(), "NPage Escape")]

    def load(self, path):
        tab = self.browser.open("file://" + path)
        wait_for(tab, "document.readyState === 'complete'")
        self.addCleanup(tab.close)
        return tab

    def test_html_pictures(self):
        for text, keys in self.picture_cases():
            with self.subTest(keys=keys):
                document = self.document(text)
                picture = os.path.join(document.folder.name, "screen.html")
                with open(picture, "wb") as f:
                    f.write(mkselfdoc("preview", document.source, "--title", document.title, "--keys", keys,
                                      "--format", "html").stdout)
                tab = self.load(picture)
                rows, row, cursor = [], [], None
                for run in tab.evaluate(self.READ_RUNS):
                    if run[0] == "text":
                        self.assertEqual(run[1], "\n")
                        rows.append(row)
                        row = []
                        continue
                    glyphs, colour, background, underlined = run
                    if underlined:
                        cursor = (len(rows), len(row))
                    row += [(g, COMPUTED[background] << 4 | COMPUTED[colour]) for g in glyphs]
                rows.append(row)
                expected, expected_cursor = document.preview(keys)
                self.assertEqual(rows, expected)
                self.assertEqual(cursor, None if "Escape" in keys else expected_cursor)

    def test_svg_pictures(self):
        ns = {"svg": "http://www.w3.org/2000/svg"}
        for text, keys in self.picture_cases():
            with self.subTest(keys=keys):
                document = self.document(text)
                svg = mkselfdoc("preview", document.source, "--title", document.title, "--keys", keys,
                                "--format", "svg").stdout
                root = ElementTree.fromstring(svg)
                glyph = [[" "] * 80 for _ in range(25)]
                background = [[0] * 80 for _ in range(25)]
                foreground = {}
                rects = root.findall("svg:rect", ns)
                self.assertEqual((rects[0].get("width"), rects[0].get("height")), ("720", "450"))
                cursor = None
                for rect in rects[1:]:
                    x, y, w, h = (int(rect.get(k)) for k in ("x", "y", "width", "height"))
                    if h == 3:
                        cursor = ((y + 3) // 18 - 1, x // 9)
                        continue
                    for column in range(x // 9, (x + w) // 9):
                        background[y // 18][column] = VGA.index(rect.get("fill"))
                for run in root.findall("svg:text", ns):
                    row = (int(run.get("y")) - 14) // 18
                    for x, g in zip(run.get("x").split(), run.text):
                        glyph[row][int(x) // 9] = g
                        foreground[(row, int(x) // 9)] = VGA.index(run.get("fill"))
                expected, expected_cursor = document.preview(keys)
                for r in range(25):
                    for c in range(80):
                        g, attribute = expected[r][c]
                        self.assertEqual(glyph[r][c], g if g.strip() else " ", (r, c))
                        self.assertEqual(background[r][c], attribute >> 4, (r, c))
                        if g.strip():
                            self.assertEqual(foreground[(r, c)], attribute & 15, (r, c))
                self.assertEqual(cursor, None if "Escape" in keys else expected_cursor)
                # The browser draws it.
                picture = os.path.join(document.folder.name, "screen.svg")
                with open(picture, "wb") as f:
                    f.write(svg)
                tab = self.load(picture)
                self.assertEqual(tab.evaluate("document.querySelectorAll('text').length"),
                                 len(root.findall("svg:text", ns)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", choices=("chromium", "firefox"), required=True)
    parser.add_argument("--browser", required=True)
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--manual", required=True)
    parser.add_argument("--axe")
    args, rest = parser.parse_known_args()
    PROGRAMS.update(engine=args.engine, browser=args.browser, mkselfdoc=args.mkselfdoc, manual=args.manual,
                    axe=args.axe)
    unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
