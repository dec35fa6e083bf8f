"""Documents far past the classic room in a real terminal: a generated
changelog of 8.4 MB and a document of a million lines, packed in the large
layout, each screen cell for cell what mkselfdoc preview draws for the same
keys: End, go to line to the last line, a search that wraps, a jump mark
near the end."""

import subprocess

import e2e_support
from faults_e2e_test import ScreenHarness


def changelog(size=8_400_000):
    """Lines as a changelog has them, up to size bytes; the search's needle
    in line 3 and a jump mark for F5 fifty lines before the end."""
    lines = ["selfdoc (9.9) unstable; urgency=medium", "", "  * needle-at-the-top"]
    total = sum(len(line) + 1 for line in lines)
    n = 0
    while total < size:
        n += 1
        line = f"  * Entry {n}: fixed the {n % 97}th case of item {n * 7919 % 100003}" + " and more" * (n % 5)
        lines.append(line)
        total += len(line) + 1
    lines[-50] = "  ~#5the mark near the end " + lines[-50]
    return ("\n".join(lines) + "\n").encode()


def million_lines():
    lines = [f"line {i}" for i in range(1, 1_000_001)]
    lines[2] = "needle-at-the-top"
    lines[-50] = "~#5the mark near the end"
    return ("\n".join(lines) + "\n").encode()


class LargeDocuments(ScreenHarness):
    def run_document(self, document, last_line):
        s = self.start_document(document)
        info = subprocess.run([e2e_support.PROGRAMS["mkselfdoc"], "info", self.packed.program],
                              check=True, capture_output=True, text=True).stdout
        self.assertIn("layout:      large", info)
        keys = []
        self.assert_screen_is_preview(keys)
        steps = [
            ["End"],
            ["n", *str(last_line), "Enter"],
            ["PPage", "f", *"NEEDLE", "Enter"],
            ["c"],
            ["Home", "F5"],
            ["Down", "Right", "Left", "NPage"],
        ]
        for step in steps:
            s.keys(*step)
            keys += step
            self.assert_screen_is_preview(keys, timeout=20.0)

    def test_an_eight_megabyte_changelog(self):
        document = changelog()
        self.run_document(document, document.count(b"\n"))

    def test_a_million_lines(self):
        self.run_document(million_lines(), 1_000_000)


if __name__ == "__main__":
    e2e_support.main()
