"""HTML documents in a real browser: pages made by mkselfdoc pack --target
html, loaded from file:// into headless chromium with the network off,
typed at as a reader types, and read back from the DOM, every cell's glyph
and computed colours and the cursor, against mkselfdoc preview --format
attrs after every key; print to a name (the download's bytes) and to the
printer (the print dialog's text); the keys the browser keeps; no request
of any kind; and the preview's pictures read back in the same way."""

import argparse
import os
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "terminal"))

from browser_keys import token_events, tokens  # noqa: E402
from devtools import Chromium  # noqa: E402
from viewer_e2e_test import CONTROL_LINE, command_document, fixture_document  # noqa: E402

PROGRAMS = {"mkselfdoc": None, "chromium": None, "manual": None}

VGA = ["#000000", "#0000AA", "#00AA00", "#00AAAA", "#AA0000", "#AA00AA", "#AA5500", "#AAAAAA",
       "#555555", "#5555FF", "#55FF55", "#55FFFF", "#FF5555", "#FF55FF", "#FFFF55", "#FFFFFF"]
COMPUTED = {"rgb({}, {}, {})".format(*(int(c[i:i + 2], 16) for i in (1, 3, 5))): n for n, c in enumerate(VGA)}
END_OF_FILE_LINE = b"        \x1a\r\n"

# Every cell: its text, computed foreground and background, and whether the
# cursor stands there.
READ_CELLS = """Array.from(document.querySelectorAll('#screen .row'), row => Array.from(row.children, cell => {
    const style = getComputedStyle(cell);
    return [cell.textContent, style.color, style.backgroundColor, cell.classList.contains('cursor')];
}))"""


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


class Document:
    """A document packed into an HTML page in a folder of its own."""

    def __init__(self, text, title="E2E TITLE"):
        self.folder = tempfile.TemporaryDirectory(prefix="selfdoc-browser-")
        self.source = os.path.join(self.folder.name, "doc.txt")
        with open(self.source, "wb") as f:
            f.write(text)
        self.text = text
        self.title = title
        self.page = os.path.join(self.folder.name, "doc.html")
        mkselfdoc("pack", self.source, "--target", "html", "-o", self.page, "--title", title)
        self.url = "file://" + self.page

    def preview(self, keys):
        run = mkselfdoc("preview", self.source, "--title", self.title, "--keys", keys, "--format", "attrs")
        return parse_attrs(run.stdout.decode())

    def stored(self):
        """The document's bytes as the viewer keeps and prints them."""
        return self.text.replace(b"\n", b"\r\n") + END_OF_FILE_LINE


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Chromium(PROGRAMS["chromium"])

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def open(self, document, width=1000, height=640):
        """The page of document loaded from file://, offline, its downloads
        going to a folder of their own and its print dialog counted."""
        page = self.browser.open_page()
        self.downloads = tempfile.TemporaryDirectory(prefix="selfdoc-downloads-")
        self.addCleanup(self.downloads.cleanup)
        for domain in ("Page", "Runtime", "Log", "Network"):
            page.call(f"{domain}.enable")
        page.call("Network.emulateNetworkConditions",
                  {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        page.call("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
        self.browser.call("Browser.setDownloadBehavior",
                          {"behavior": "allow", "downloadPath": self.downloads.name, "eventsEnabled": True})
        page.call("Page.addScriptToEvaluateOnNewDocument",
                  {"source": "window.printDialogs = 0; window.print = () => { window.printDialogs += 1; };"})
        page.call("Page.navigate", {"url": document.url})
        self.assertEqual(page.wait_for("document.body && document.body.dataset.state"), "running")
        self.addCleanup(self.check_quiet, page, document)
        return page

    def check_quiet(self, page, document):
        """Nothing but the page itself was asked for, and nothing went wrong."""
        self.browser.pump(0.1)
        for request in page.events("Network.requestWillBeSent"):
            url = request["request"]["url"]
            self.assertTrue(url == document.url or url.startswith("blob:"), f"the page asked for {url}")
        self.assertEqual(page.events("Runtime.exceptionThrown"), [])
        errors = [e["entry"] for e in page.events("Log.entryAdded") if e["entry"]["level"] == "error"]
        errors += [e for e in page.events("Runtime.consoleAPICalled") if e["type"] == "error"]
        self.assertEqual(errors, [])
        page.call("Page.close")

    def press(self, page, token):
        for event in token_events(token):
            down = dict(event, type="keyDown" if event["text"] else "rawKeyDown")
            if not down["text"]:
                del down["text"]
            page.call("Input.dispatchKeyEvent", down)
            page.call("Input.dispatchKeyEvent", {k: v for k, v in event.items() if k != "text"} | {"type": "keyUp"})

    def shown(self, page):
        """The screen as the page shows it: rows of (glyph, attribute), the cursor or None."""
        cells = page.evaluate(READ_CELLS)
        self.assertEqual([len(row) for row in cells], [80] * 25)
        cursor = [(r, c) for r in range(25) for c in range(80) if cells[r][c][3]]
        self.assertLessEqual(len(cursor), 1)
        screen = [[(text, COMPUTED[background] << 4 | COMPUTED[colour]) for text, colour, background, _ in row]
                  for row in cells]
        return screen, cursor[0] if cursor else None

    def assert_shows(self, page, document, keys):
        expected, cursor = document.preview(keys)
        screen, shown_cursor = self.shown(page)
        for row in range(25):
            self.assertEqual(screen[row], expected[row], f"row {row} after {keys!r}")
        running = page.evaluate("document.body.dataset.state") == "running"
        self.assertEqual(shown_cursor, cursor if running else None, f"the cursor after {keys!r}")

    def type_script(self, page, document, script, before=""):
        """Types script a token at a time, the page compared with the preview
        after each; before: what the page has been typed already."""
        done = tokens(before)
        self.assert_shows(page, document, before)
        for token in tokens(script):
            self.press(page, token)
            done.append(token)
            self.assert_shows(page, document, " ".join(done))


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
        ]
        for text, script in cases:
            with self.subTest(script=script):
                document = Document(text)
                self.addCleanup(document.folder.cleanup)
                page = self.open(document)
                self.type_script(page, document, script)

    def test_the_built_in_manual_and_its_title(self):
        with open(PROGRAMS["manual"], "rb") as f:
            document = Document(f.read(), title="selfdoc 0.1 - reference manual")
        self.addCleanup(document.folder.cleanup)
        page = self.open(document)
        self.assertEqual(page.evaluate("document.title"), "selfdoc 0.1 - reference manual")
        self.type_script(page, document, "F1 F4 End PPage Home")

    def test_quit_leaves_the_last_view_and_says_how_to_start_again(self):
        document = Document(fixture_document())
        self.addCleanup(document.folder.cleanup)
        page = self.open(document)
        self.type_script(page, document, "NPage Escape")
        screen, cursor = self.shown(page)
        self.assertIsNone(cursor)
        self.assertEqual("".join(glyph for glyph, _ in screen[24]), " " * 80)
        self.assertEqual(page.evaluate("document.body.dataset.state"), "ended")
        self.assertIn("Reload", page.evaluate("document.getElementById('ended').textContent"))
        self.assertFalse(page.evaluate("document.getElementById('ended').hidden"))
        self.press(page, "Down")           # no viewer takes keys any more
        self.assertEqual(self.shown(page), (screen, None))


class Print(BrowserTest):
    def wait_download(self, page, timeout=10):
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.browser.pump(0.05)
            done = [e for e in self.browser.events if e.get("method") == "Browser.downloadProgress"
                    and e["params"]["state"] == "completed"]
            if done:
                return done[-1]["params"]
        self.fail("no download completed")

    def test_a_name_downloads_the_document_bytes(self):
        document = Document(command_document() + b"\xc9\xcd\xbb caf\x82 ~1Ecolour~07 ~~ ~#1\n")
        self.addCleanup(document.folder.cleanup)
        page = self.open(document)
        for script, name in [("NPage t 'printed.txt' Enter", "printed.txt"),
                             ("t End 'C:\\DOCS\\notes.txt' Enter", "notes.txt"),
                             ("t End '/tmp/deep/folder/copy.txt' Enter", "copy.txt")]:
            with self.subTest(script=script):
                self.browser.events.clear()
                self.press_script(page, script)
                self.wait_download(page)
                started = [e["params"] for e in self.browser.events if e.get("method") == "Browser.downloadWillBegin"]
                self.assertEqual([e["suggestedFilename"] for e in started], [name])
                with open(os.path.join(self.downloads.name, name), "rb") as f:
                    self.assertEqual(f.read(), document.stored())
        self.assertEqual(page.evaluate("window.printDialogs"), 0)

    def press_script(self, page, script):
        for token in tokens(script):
            self.press(page, token)

    def test_names_that_give_no_download(self):
        document = Document(command_document())
        self.addCleanup(document.folder.cleanup)
        page = self.open(document)
        # An empty name, a folder's name and NUL: the view comes back, nothing is saved.
        self.type_script(page, document, "t Enter t 'folder/' Enter t End 'nul' Enter")
        self.browser.pump(0.3)
        self.assertEqual(os.listdir(self.downloads.name), [])
        self.assertEqual(page.evaluate("window.printDialogs"), 0)

    def test_printer_names_open_the_print_dialog_on_the_text(self):
        document = Document(command_document() + b"\xc9\xcd\xbb caf\x82 smile \x01 ~1Ecolour~07\n")
        self.addCleanup(document.folder.cleanup)
        page = self.open(document)
        typed = ""
        for count, name in enumerate(["PRN", "lpt1", "LPT2:"], start=1):
            script = f"t End '{name}' Enter"
            self.type_script(page, document, script, typed)
            typed += " " + script
            page.wait_for(f"window.printDialogs === {count}")
        printed = page.evaluate("document.getElementById('printed').textContent")
        self.assertEqual(printed, command_document().decode() + "╔═╗ café smile ☺ ~1Ecolour~07\n")
        page.call("Emulation.setEmulatedMedia", {"media": "print"})
        shown = page.evaluate("['screen', 'printed'].map(id => getComputedStyle(document.getElementById(id)).display)")
        self.assertEqual(shown, ["none", "block"])
        self.assertEqual(os.listdir(self.downloads.name), [])


class Page(BrowserTest):
    def test_keys_the_page_keeps_and_those_it_leaves_to_the_browser(self):
        document = Document(command_document())
        self.addCleanup(document.folder.cleanup)
        page = self.open(document)
        page.evaluate("window.kept = []; addEventListener('keydown', e => kept.push(e.defaultPrevented))")
        cases = [("F1", True), ("F5", True), ("F10", True), ("Down", True), ("NPage", True), ("Home", True),
                 ("End", True), ("Left", True), ("C-f", True), ("M-t", True), ("x", True), ("Space", True),
                 ("F11", False), ("F12", False), ("S-F1", False), ("C-p", False), ("C-r", False),
                 ("C-l", False), ("Tab", False), ("M-Left", False), ("C-Home", False)]
        for token, kept in cases:
            with self.subTest(key=token):
                page.evaluate("kept.length = 0")
                self.press(page, token)
                self.assertEqual(page.evaluate("kept[0]"), kept)
        # With text selected, Ctrl+C copies it instead of finding again.
        self.press(page, "Escape")          # out of the find prompt C-f opened
        self.assertEqual(page.evaluate("document.body.dataset.state"), "running")
        page.evaluate("document.getSelection().selectAllChildren(document.querySelector('#screen .row'))")
        before = self.shown(page)
        page.evaluate("kept.length = 0")
        self.press(page, "C-c")
        self.assertEqual(page.evaluate("kept[0]"), False)
        self.assertEqual(self.shown(page), before)

    def test_keys_of_another_layout_type_what_it_types(self):
        document = Document(command_document())
        self.addCleanup(document.folder.cleanup)
        page = self.open(document)
        self.press(page, "f")
        # A German keyboard: the key at Z types y, the key beside the left
        # Shift (which a US keyboard lacks) types <.
        for event in [{"code": "KeyZ", "key": "y", "text": "y", "windowsVirtualKeyCode": 89},
                      {"code": "IntlBackslash", "key": "<", "text": "<", "windowsVirtualKeyCode": 226}]:
            page.call("Input.dispatchKeyEvent", dict(event, type="keyDown"))
            page.call("Input.dispatchKeyEvent", dict(event, type="keyUp"))
        self.assert_shows(page, document, "f y <")

    def test_the_screen_keeps_its_shape_in_any_window(self):
        document = Document(fixture_document())
        self.addCleanup(document.folder.cleanup)
        for width, height in [(1000, 640), (1600, 500), (480, 900)]:
            with self.subTest(window=(width, height)):
                page = self.open(document, width, height)
                box = page.evaluate("(() => { const b = document.getElementById('screen').getBoundingClientRect();"
                                    " return [b.left, b.top, b.width, b.height]; })()")
                left, top, w, h = box
                self.assertAlmostEqual(w / h, 48 / 30, delta=0.02)
                self.assertTrue(left >= 0 and top >= 0 and left + w <= width + 0.5 and top + h <= height + 0.5)
                self.assertTrue(w > 0.9 * width or h > 0.9 * height * 30 / 31.5, box)

    def test_the_page_states_its_policy(self):
        document = Document(b"text\n")
        self.addCleanup(document.folder.cleanup)
        with open(document.page, encoding="utf-8") as f:
            page = f.read()
        policy = page.split('http-equiv="Content-Security-Policy" content="')[1].split('"')[0]
        self.assertRegex(policy, r"^default-src 'none'; script-src 'sha256-[A-Za-z0-9+/]{43}=' 'wasm-unsafe-eval'; "
                                 r"style-src 'sha256-[A-Za-z0-9+/]{43}='$")
        self.assertLess(len(page), 150_000)


class Pictures(BrowserTest):
    """preview --format html and svg, read back cell for cell."""

    READ_RUNS = """Array.from(document.querySelector('pre').childNodes).map(node =>
        node.nodeType === 3 ? ['text', node.textContent] :
        [node.textContent, getComputedStyle(node).color, getComputedStyle(node).backgroundColor,
         getComputedStyle(node).boxShadow !== 'none'])"""

    def picture_cases(self):
        return [(fixture_document(), "NPage Right"), (command_document(), "f 'nee'"),
                (b"before\n" + CONTROL_LINE + b"\nafter\n", ""), (command_document(), "NPage Escape")]

    def test_html_pictures(self):
        for text, keys in self.picture_cases():
            with self.subTest(keys=keys):
                document = Document(text)
                self.addCleanup(document.folder.cleanup)
                picture = os.path.join(document.folder.name, "screen.html")
                with open(picture, "wb") as f:
                    f.write(mkselfdoc("preview", document.source, "--title", document.title, "--keys", keys,
                                      "--format", "html").stdout)
                page = self.browser.open_page()
                page.call("Page.navigate", {"url": "file://" + picture})
                page.wait_for("document.readyState === 'complete'")
                rows, row, cursor = [], [], None
                for run in page.evaluate(self.READ_RUNS):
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
                page.call("Page.close")
                expected, expected_cursor = document.preview(keys)
                self.assertEqual(rows, expected)
                self.assertEqual(cursor, None if "Escape" in keys else expected_cursor)

    def test_svg_pictures(self):
        ns = {"svg": "http://www.w3.org/2000/svg"}
        for text, keys in self.picture_cases():
            with self.subTest(keys=keys):
                document = Document(text)
                self.addCleanup(document.folder.cleanup)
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
                # chromium draws it.
                picture = os.path.join(document.folder.name, "screen.svg")
                with open(picture, "wb") as f:
                    f.write(svg)
                page = self.browser.open_page()
                page.call("Page.navigate", {"url": "file://" + picture})
                page.wait_for("document.readyState === 'complete'")
                self.assertEqual(page.evaluate("document.querySelectorAll('text').length"),
                                 len(root.findall("svg:text", ns)))
                page.call("Page.close")


class LargePages(BrowserTest):
    """A document of 8.4 MB, in the large layout's page: End, go to line to
    the last line, a search that wraps, a jump mark near the end."""

    def test_an_eight_megabyte_changelog(self):
        from large_e2e_test import changelog
        text = changelog()
        document = Document(text)
        self.addCleanup(document.folder.cleanup)
        self.assertIn("layout:      large", mkselfdoc("info", document.page).stdout.decode())
        page = self.open(document)
        self.type_script(page, document, "End n '" + str(text.count(bytes([10]))) + "' Enter "
                                         "PPage f 'needle' Enter c Home F5 Down Right")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--manual", required=True)
    args, rest = parser.parse_known_args()
    PROGRAMS.update(mkselfdoc=args.mkselfdoc, chromium=args.chromium, manual=args.manual)
    unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
