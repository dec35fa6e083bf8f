"""Hostile and damaged pages, in headless chromium and through mkselfdoc:
a segment piece the browser's script does not find (in a comment, an
attribute, another script's text, a noscript, a template) is not read by
unpack either, and one it does find (after a "<!-->" comment, after
</html>) is; a page the browser cannot run (its module damaged, its script
edited or gone) is refused by unpack; and in random markup made of the
pieces that decide it, the page reader finds the scripts the browser
finds."""

import argparse
import base64
import json
import os
import random
import subprocess
import sys
import tempfile
import time
import unittest

from devtools import Chromium  # noqa: E402

PROGRAMS = {"mkselfdoc": None, "chromium": None, "page_scripts": None}
PIECE = '<script type="application/octet-stream" class="segment-piece" data-address="0x0CE9">'
REAL = "the real document"
DECOY = "a decoy"


def packed(folder, text):
    source = os.path.join(folder, "doc.txt")
    page = os.path.join(folder, "doc.html")
    with open(source, "w") as f:
        f.write(text + "\n")
    subprocess.run([PROGRAMS["mkselfdoc"], "pack", source, "--target", "html", "-o", page], check=True)
    with open(page) as f:
        return f.read()


def block_piece(page):
    at = page.index(PIECE)
    return page[at:page.index("</script>", at) + len("</script>")]


def before_body_end(page, what):
    at = page.index("</body>")
    return page[:at] + what + page[at:]


def with_module(page, change):
    start = page.index('id="viewer-module">') + len('id="viewer-module">')
    end = page.index("</script>", start)
    module = bytearray(base64.b64decode(page[start:end]))
    change(module)
    return page[:start] + base64.b64encode(bytes(module)).decode() + page[end:]


def leb(module, at):
    value, shift = 0, 0
    while True:
        byte = module[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte & 0x80 == 0:
            return value, at


def first_body_of_wrong_type(module):
    """The first function body made i64.const 0 and no-ops."""
    at = 8
    while module[at] != 10:
        size, at = leb(module, at + 1)
        at += size
    _, at = leb(module, at + 1)
    _, at = leb(module, at)
    size, at = leb(module, at)
    module[at:at + size] = bytes([0x00, 0x42, 0x00] + [0x01] * (size - 4) + [0x0B])


# What random pages are made of: what opens and closes comments, raw text,
# SVG and MathML, templates, framesets and tables, and scripts in many spellings.
MARKUP = [
    "<script class=a>", "<script class=b>", "</script>", "<SCRIPT CLASS=B>", "</SCRIPT>",
    "<script class=a&#32;b>", "<script\nclass=\"d\"\n>", "<script class=f><!--", "<script class=g><!--<script>",
    "</script x=\">\">", "<script/class=e>", "<script class=c/>", "<script>", "</scrip", "t>", "<!--", "-->",
    "<!-->", "--!>", "<!-- -->", "<!--<script>", "<!--<script ", "<!x>", "<?y>", "</ z>", "<![CDATA[", "]]>",
    "<![CDATA[<script class=z>]]>", "<p title='", "'>", "<textarea>", "</textarea>", "<textarea/>", "<title>",
    "</title>", "<title/>", "<style>", "</style>", "<xmp>", "</xmp>", "<iframe>", "</iframe>", "<noembed>",
    "</noembed>", "<noscript>", "</noscript>", "<plaintext>", "<template>", "</template>", "<svg>", "</svg>",
    "<svg/>", "<g>", "<svg><title>", "</title></svg>", "<foreignObject>", "</foreignObject>", "<desc>", "<math>",
    "<mi>", "</mi>", "<mtext>", "<annotation-xml encoding=text/html>", "<table>", "<td>", "<tr>", "<caption>",
    "</table>", "<select>", "</select>", "<option>", "<div>", "</div>", "<p>", "</p>", "<b>", "</b>",
    "<font color=red>", "<br>", "<a>", "</a>", "<li>", "<ul>", "<object>", "</object>", "<image>", "<input>",
    "<head>", "</head>", "<body>", "</html>", "<frameset>", "</frameset>", "<frame>", "<noframes>", "</noframes>",
    "x", "&amp;", "<",
]

SCRIPTS_FOUND = """(async (pages) => {
  const found = [];
  for (const page of pages) {
    const frame = document.createElement('iframe');
    const loaded = new Promise(done => frame.onload = done);
    frame.srcdoc = page;
    document.body.append(frame);
    await loaded;
    found.push(Array.from(frame.contentDocument.querySelectorAll('script'), script =>
      (script.namespaceURI === 'http://www.w3.org/1999/xhtml' ? 'h:' : 'f:') +
      (script.getAttribute('class') ?? '-') + ' ').join(''));
    frame.remove();
  }
  return found;
})"""


class HostilePagesTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Chromium(PROGRAMS["chromium"])
        cls.folder = tempfile.TemporaryDirectory(prefix="selfdoc-hostile-")
        os.mkdir(os.path.join(cls.folder.name, "real"))
        os.mkdir(os.path.join(cls.folder.name, "decoy"))
        cls.page = packed(os.path.join(cls.folder.name, "real"), REAL)
        cls.decoy = block_piece(packed(os.path.join(cls.folder.name, "decoy"), DECOY))

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.folder.cleanup()

    def write(self, page):
        path = os.path.join(self.folder.name, "hostile.html")
        with open(path, "w") as f:
            f.write(page)
        return path

    def unpacked(self, path):
        """unpack's first line, or None when it refuses the page."""
        run = subprocess.run([PROGRAMS["mkselfdoc"], "unpack", path], capture_output=True)
        if run.returncode != 0:
            self.assertIn("is a damaged HTML page: ", run.stderr.decode())
            return None
        return run.stdout.decode().split("\n")[0]

    def shown(self, path):
        """The first document row the page shows, or None when the viewer
        does not run."""
        page = self.browser.open_page()
        page.call("Runtime.enable")
        page.call("Page.enable")
        page.call("Page.navigate", {"url": "file://" + path})
        deadline = time.time() + 3
        state = None
        while time.time() < deadline and state not in ("running", "ended"):
            state = page.evaluate("document.body && document.body.dataset.state")
            time.sleep(0.05)
        row = None
        if state == "running":
            row = page.evaluate("document.querySelectorAll('#screen .row')[1].textContent").rstrip()
        page.call("Page.close")
        return row

    def test_pieces_are_read_where_the_browser_finds_them(self):
        attribute = self.decoy.replace('"', "&quot;")
        cases = [
            ("the page as packed", self.page, REAL),
            ("a piece in a comment", before_body_end(self.page, "<!-- " + self.decoy + " -->"), REAL),
            ("a piece in an attribute", before_body_end(self.page, '<p title="' + attribute + '">'), REAL),
            ("a piece in another script's text",
             before_body_end(self.page, "<script type=text/plain><!--" + self.decoy + "--></script>"), REAL),
            ("a piece in a noscript", before_body_end(self.page, "<noscript>" + self.decoy + "</noscript>"), REAL),
            ("a piece in a template", before_body_end(self.page, "<template>" + self.decoy + "</template>"), REAL),
            ("a piece after a <!--> comment", before_body_end(self.page, "<!-->" + self.decoy + "-->"), DECOY),
            ("an extra piece after </html>", self.page + self.decoy, DECOY),
        ]
        for name, page, expected in cases:
            with self.subTest(name):
                path = self.write(page)
                self.assertEqual(self.shown(path), expected)
                self.assertEqual(self.unpacked(path), expected)

    def test_pages_that_cannot_run_are_refused(self):
        script_at = self.page.rindex("<script>")
        cases = [
            ("one base64 character of the module changed",
             self.page.replace('id="viewer-module">AGFzbQEA', 'id="viewer-module">AGFzbQFA')),
            ("a function body of the wrong type", with_module(self.page, first_body_of_wrong_type)),
            ("the script edited", self.page[:script_at + 8] + "alert(1);" + self.page[script_at + 8:]),
            ("the script removed", self.page[:script_at] + self.page[self.page.rindex("</script>") + 9:]),
        ]
        for name, page in cases:
            with self.subTest(name):
                self.assertNotEqual(page, self.page)
                path = self.write(page)
                self.assertIsNone(self.shown(path))
                self.assertIsNone(self.unpacked(path))


    def test_random_markup_finds_the_scripts_the_browser_finds(self):
        chooser = random.Random(18)
        pages = ["<!DOCTYPE html>" + "".join(chooser.choice(MARKUP) for _ in range(chooser.randint(1, 14)))
                 for _ in range(600)]
        run = subprocess.run([PROGRAMS["page_scripts"]], input="\0".join(pages).encode(), capture_output=True,
                             check=True)
        ours = run.stdout.decode().split("\n")[:len(pages)]
        page = self.browser.open_page()
        page.call("Page.enable")
        page.call("Page.navigate", {"url": "about:blank"})
        page.wait_for("document.readyState === 'complete'")
        result = page.call("Runtime.evaluate", {"expression": SCRIPTS_FOUND + "(" + json.dumps(pages) + ")",
                                                "awaitPromise": True, "returnByValue": True})
        page.call("Page.close")
        theirs = result["result"]["value"]
        self.assertEqual((len(ours), len(theirs)), (len(pages), len(pages)))
        differ = [(markup, mine, browser) for markup, mine, browser in zip(pages, ours, theirs) if mine != browser]
        self.assertEqual(differ[:5], [], f"{len(differ)} of {len(pages)} pages differ")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--chromium", required=True)
    parser.add_argument("--page-scripts", required=True)
    args, rest = parser.parse_known_args()
    PROGRAMS.update(mkselfdoc=args.mkselfdoc, chromium=args.chromium, page_scripts=args.page_scripts)
    unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == "__main__":
    main()
