"""The Markdown files and manual pages of this machine, real authors'
documents, packed as an author would pack them: each one packs (or is
refused only as too large for the block), none shows a backspace or an
escape, no heading starts with Markdown syntax, and every heading has its
jump mark. Skipped where the machine has none of them.

Manual pages are many; a spread of them is taken unless SELFDOC_ALL_MAN_PAGES
is set."""

import argparse
import concurrent.futures
import glob
import gzip
import os
import re
import subprocess
import sys
import tempfile
import unittest

ARGS = None
SKIPPED = 77
MAN_PAGES_TAKEN = 120
TOO_LARGE = "the viewer has room for"
# What a heading's text would start with had its Markdown not been read.
MARKDOWN_SYNTAX = ("#", "**", "__", "`", "![", "<")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,3})[ \t]+\S")
FENCE = re.compile(r"^ {0,3}(```|~~~)")
MANUAL_SECTION = re.compile(r"^[A-Z][A-Z ]+$")


def markdown_files():
    return sorted(glob.glob("/usr/share/doc/*/*.md") + glob.glob("/usr/share/doc/*/*.md.gz") +
                  glob.glob("/usr/share/doc/*/*.markdown"))


def manual_pages():
    try:
        listing = subprocess.run(["man", "-k", "."], capture_output=True, text=True, timeout=120).stdout
    except (OSError, subprocess.TimeoutExpired):
        return []
    # Names too long for the listing are cut short there ("name...").
    pages = sorted({(m.group(2), m.group(1)) for m in re.finditer(r"^(\S+) \(([^)]+)\)", listing, re.M)
                    if not m.group(1).endswith("...")})
    if os.environ.get("SELFDOC_ALL_MAN_PAGES") or len(pages) <= MAN_PAGES_TAKEN:
        return pages
    step = len(pages) / MAN_PAGES_TAKEN
    return [pages[int(i * step)] for i in range(MAN_PAGES_TAKEN)]


def read_markdown(path):
    opener = gzip.open if path.endswith(".gz") else open
    with opener(path, "rb") as f:
        return f.read()


def render_manual_page(section, name):
    env = dict(os.environ, MAN_KEEP_FORMATTING="1", MANWIDTH="80", LANG="C.UTF-8", MANPAGER="cat", PAGER="cat")
    try:
        run = subprocess.run(["man", section, name], capture_output=True, env=env, timeout=60)
    except subprocess.TimeoutExpired:
        return b""
    return run.stdout if run.returncode == 0 else b""


class PackingFailed(Exception):
    pass


def pack(document, file_name, source_format):
    """The document packed and read back as code page 437 lines, or None
    when it is too large for the block; a failure raises."""
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, file_name)
        with open(source, "wb") as f:
            f.write(document)
        program = os.path.join(folder, "viewer")
        packing = subprocess.run([ARGS.mkselfdoc, "pack", source, "-o", program, "--from", source_format],
                                 capture_output=True, text=True)
        if packing.returncode != 0 and TOO_LARGE in packing.stderr:
            return None
        if packing.returncode != 0:
            raise PackingFailed(packing.stderr.strip())
        text = subprocess.run([ARGS.mkselfdoc, "unpack", program], capture_output=True, check=True).stdout
        return text.split(b"\n")


def glyphs(line):
    """What a line shows, without its markup: a doubled tilde is one."""
    shown = bytearray()
    i = 0
    hex_digits = b"0123456789ABCDEFabcdef"
    while i < len(line):
        if line[i:i + 1] == b"~" and line[i + 1:i + 2] == b"~":
            shown += b"~"
            i += 2
        elif line[i:i + 1] == b"~" and line[i + 1:i + 2] == b"#":
            i += 3
        elif line[i:i + 1] == b"~" and i + 2 < len(line) + 0 and line[i + 1] in hex_digits and line[i + 2] in hex_digits:
            i += 3
        else:
            shown.append(line[i])
            i += 1
    return bytes(shown)


def mark_of(line):
    return chr(line[2]) if line.startswith(b"~#") and len(line) > 2 else None


def markdown_headings(document):
    """Levels 1 to 3 written with number signs, outside fenced code."""
    count = 0
    fenced = False
    for line in document.decode("utf-8", "replace").splitlines():
        if FENCE.match(line):
            fenced = not fenced
        elif not fenced and ATX_HEADING.match(line):
            count += 1
    return count


def check_lines(lines, what):
    problems = []
    for number, line in enumerate(lines, 1):
        # The escape byte is also the glyph of a left arrow; before a bracket
        # it is a colour sequence shown as text.
        if b"\x08" in line or b"\x1b[" in line:
            problems.append(f"{what}:{number}: a backspace or escape sequence is left: {line[:60]!r}")
    return problems


def check_markdown(path):
    document = read_markdown(path)
    lines = pack(document, "document.md", "auto")
    if lines is None:
        return path, "too large", []
    problems = check_lines(lines, path)
    headings = [(number, glyphs(line).strip()) for number, line in enumerate(lines, 1)
                if mark_of(line) in ("1", "2", "3")]
    # The list of links that ends a document with links is the maker's own.
    marked = len(headings) - (1 if headings and headings[-1][1] == b"Links" else 0)
    for number, heading in headings:
        if heading.startswith(tuple(s.encode() for s in MARKDOWN_SYNTAX)):
            problems.append(f"{path}: heading at line {number} shows Markdown syntax: {heading[:60]!r}")
    written = markdown_headings(document)
    if marked < written:
        problems.append(f"{path}: {written} headings written, {marked} marked")
    return path, "packed", problems


def check_manual_page(page):
    section, name = page
    what = f"{name}({section})"
    rendered = render_manual_page(section, name)
    if not rendered.strip():
        return what, "not rendered", []
    lines = pack(rendered, "page", "terminal")
    if lines is None:
        return what, "too large", []
    problems = check_lines(lines, what)
    for number, line in enumerate(lines, 1):
        shown = glyphs(line)
        if MANUAL_SECTION.match(shown.decode("cp437")) and len(shown) <= 40 and mark_of(line) != "1":
            problems.append(f"{what}: section heading at line {number} has no mark: {shown!r}")
    return what, "packed", problems


class MachineDocuments(unittest.TestCase):
    maxDiff = None

    def run_all(self, check, items, kind):
        if not items:
            self.skipTest(f"no {kind} on this machine")
        outcomes = {}
        problems = []

        def checked(item):
            try:
                return check(item)
            except PackingFailed as failure:
                return str(item), "refused", [f"{item}: {failure}"]

        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            for what, outcome, found in pool.map(checked, items):
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
                problems += found
        print(f"{kind}: " + ", ".join(f"{count} {outcome}" for outcome, count in sorted(outcomes.items())),
              file=sys.stderr)
        self.assertEqual(problems, [])
        self.assertGreater(outcomes.get("packed", 0), 0, f"no {kind} packed")

    def test_markdown_files(self):
        self.run_all(check_markdown, markdown_files(), "Markdown files")

    def test_manual_pages(self):
        self.run_all(check_manual_page, manual_pages(), "manual pages")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    ARGS, rest = parser.parse_known_args()
    result = unittest.main(argv=[sys.argv[0]] + rest, exit=False).result
    if not result.wasSuccessful():
        return 1
    if len(result.skipped) == result.testsRun:
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
