#!/usr/bin/env python3
"""The maker benchmark: mkselfdoc pack and check on the hardest documents
there are. Prints figures, asserts nothing.

Every document fits the viewer's block exactly, or as nearly as its
pattern allows, and each stresses one check: a line of nothing but jump
marks (every mark adds sideways offsets), the longest line, the most
lines, lines just past the sideways reach, a warning in every three bytes,
three-byte UTF-8 glyphs throughout, and UTF-8 spoilt by one byte at the
end (read as code page 437, with a note). Then the refusals: a document just too large, 10 MB of zeros, and
/dev/zero. Wall time of the whole command, median and maximum of --runs
runs, against the 50 ms a document that fits may take.

Usage: pack_bench.py --mkselfdoc PATH [--runs N] [--keep]"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from bench_documents import BLOCK_ROOM, block_bytes

TARGET_MS = 50.0


def fill_one_line(piece, glyph_bytes=None):
    """One line of piece repeated, as long as the block holds."""
    stored_piece = len(piece) if glyph_bytes is None else glyph_bytes
    count = (BLOCK_ROOM - block_bytes(2, 1)) // stored_piece
    return piece * count + b"\n"


def fill_lines(line):
    """line (without its LF) repeated as often as the block holds."""
    count = (BLOCK_ROOM - block_bytes(0, 0)) // (len(line) + 2 + 2)
    return (line + b"\n") * count


def documents():
    box = "\u2500".encode()                     # three bytes of UTF-8, one glyph
    utf8 = fill_one_line(box * 70 + b"x", glyph_bytes=71)
    # Read as code page 437 once spoilt, so it must fit byte for byte.
    spoilt = fill_one_line(box * 70 + b"x")[:-2] + b"\xff\n"
    return [
        ("jump marks only: ~#1 repeated on one line", fill_one_line(b"~#1")),
        ("marks among glyphs: x~#1 on one line", fill_one_line(b"x~#1")),
        ("the longest line: x repeated", fill_one_line(b"x")),
        ("the most lines: one byte each", fill_lines(b"x")),
        ("lines past the sideways reach (1,101 bytes)", fill_lines(b"y" * 1101)),
        ("a warning every three bytes: ~1 repeated", fill_one_line(b"~1 ")),
        ("three-byte UTF-8 glyphs throughout", utf8),
        ("UTF-8 spoilt by one byte at the end", spoilt),
    ]


def run(mkselfdoc, arguments, runs):
    times = []
    status = None
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run([mkselfdoc] + arguments, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        times.append((time.perf_counter() - start) * 1000.0)
        status = done.returncode
    return times, status


def report(label, size, times, status, limit):
    median = statistics.median(times)
    mark = "" if limit is None else ("  within 50 ms" if max(times) < limit else "  OVER 50 ms")
    print(f"  {label:<46} {size:>10} {median:>8.1f} {max(times):>8.1f}   exit {status}{mark}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="selfdoc-pack-bench-")
    try:
        header = f"  {'document':<46} {'bytes':>10} {'median':>8} {'max':>8}   (ms, {args.runs} runs)"
        for command in ("pack", "check"):
            print(f"\nmkselfdoc {command}, documents that fit")
            print(header)
            for label, text in documents():
                path = os.path.join(work, "doc.txt")
                with open(path, "wb") as f:
                    f.write(text)
                # The documents are markup at its worst: read as markup.
                arguments = [command, path, "--from", "selfdoc"] + (
                    ["-o", os.path.join(work, "viewer")] if command == "pack" else [])
                times, status = run(args.mkselfdoc, arguments, args.runs)
                report(label, len(text), times, status, TARGET_MS)

        print("\nmkselfdoc check, documents refused")
        print(header)
        too_large = os.path.join(work, "too-large.txt")
        with open(too_large, "wb") as f:
            f.write(b"x" * BLOCK_ROOM + b"\n")
        zeros = os.path.join(work, "zeros")
        with open(zeros, "wb") as f:
            f.write(bytes(10_000_000))
        for label, path in (("just too large", too_large), ("10 MB of zeros", zeros), ("/dev/zero", "/dev/zero")):
            size = os.path.getsize(path) if os.path.isfile(path) else "endless"
            times, status = run(args.mkselfdoc, ["check", path], args.runs)
            report(label, size, times, status, None)
    finally:
        if args.keep:
            print(f"work directory kept: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
