#!/usr/bin/env python3
"""The authors' corpus: the plain-text files of this machine that an author
would pack (every README, NEWS, changelog, copyright and *.txt under
/usr/share/doc, decompressed, and the licenses in /usr/share/common-licenses),
each packed with the default options. Prints how many fit the classic room,
how many of those pack, and what the packed ones still hold that their
authors did not mean: tab, escape and backspace bytes, replacement glyphs,
colours their text did not ask for.

Usage: corpus_bench.py --mkselfdoc PATH [--limit N] [--check]
  --limit N  the first N distinct files only (in a sorted order)
  --check    exit 1 when fewer than 99% of the files that fit pack or a tab
             is kept, 77 when there is no corpus (escape and backspace bytes
             are the terminal reading's, colours in words selfdoc's warnings)"""

import argparse
import collections
import gzip
import hashlib
import os
import re
import subprocess
import sys
import tempfile

DOC_ROOT = "/usr/share/doc"
LICENSES = "/usr/share/common-licenses"
NAMES = re.compile(r"^(README.*|NEWS.*|changelog.*|copyright|.*\.txt(\.gz)?)$", re.I)
# Read no further: a file this large fits no room, and is counted so.
LARGEST = 256 * 1024
SKIP = 77


def corpus_files():
    found = []
    for root, _dirs, files in os.walk(DOC_ROOT):
        for name in files:
            if NAMES.match(name):
                found.append(os.path.join(root, name))
    if os.path.isdir(LICENSES):
        found += [os.path.join(LICENSES, n) for n in os.listdir(LICENSES)]
    return sorted(p for p in found if os.path.isfile(p) and not os.path.islink(p))


def read_text(path):
    try:
        if path.endswith(".gz"):
            with gzip.open(path, "rb") as f:
                return f.read(LARGEST + 1)
        with open(path, "rb") as f:
            return f.read(LARGEST + 1)
    except (OSError, EOFError, gzip.BadGzipFile):
        return None


def distinct(paths):
    seen = set()
    for path in paths:
        data = read_text(path)
        if data is None or b"\0" in data:
            continue
        digest = hashlib.sha256(data).digest()
        if digest in seen:
            continue
        seen.add(digest)
        yield path, data


class Tally:
    def __init__(self):
        self.files = 0
        self.fit = 0
        self.packed = 0
        self.refused = collections.Counter()
        self.controls = collections.Counter()  # bytes left in packed text
        self.replaced = collections.Counter()  # characters given the replacement glyph
        self.replacement_files = 0
        self.uninvited_colour = 0
        self.notes = collections.Counter()
        self.warned_files = 0


def pack_one(mkselfdoc, path, data, work, tally):
    if len(data) > LARGEST:
        tally.files += 1
        return
    name = os.path.basename(path)
    if name.endswith(".gz"):
        name = name[:-3]
    source = os.path.join(work, name or "doc")
    with open(source, "wb") as f:
        f.write(data)
    viewer = os.path.join(work, "viewer")
    run = subprocess.run([mkselfdoc, "pack", source, "-o", viewer], capture_output=True, text=True,
                         errors="replace")
    tally.files += 1
    if run.returncode != 0:
        if "has room for" in run.stderr:
            return
        tally.fit += 1
        tally.refused[run.stderr.strip().split(": ", 2)[-1][:60]] += 1
        return
    tally.fit += 1
    tally.packed += 1
    err = run.stderr
    if ": warning: " in err:
        tally.warned_files += 1
    for match in re.finditer(r": note: (read as [^,;(]+)", err):
        tally.notes[match.group(1).strip()] += 1
    replaced = re.findall(r"warning: (U\+[0-9A-F]+ \(.*?\)) has no code page 437 glyph and no plain form", err)
    if replaced:
        tally.replacement_files += 1
        tally.replaced.update(replaced)
    if "reads as a colour code" in err:
        tally.uninvited_colour += 1
    # A byte of the stored text that its source held as that control byte
    # (a UTF-8 glyph of a low byte, such as the circle of 0x09, is no tab).
    text = subprocess.run([mkselfdoc, "unpack", viewer], capture_output=True).stdout
    for byte, label in ((0x09, "tab"), (0x1B, "escape"), (0x08, "backspace")):
        if bytes([byte]) in text and bytes([byte]) in data:
            tally.controls[label] += 1
    os.unlink(source)


def percent(part, whole):
    return 100.0 * part / whole if whole else 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--limit", type=int, default=0)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    files = list(distinct(corpus_files()))
    if args.limit:
        files = files[: args.limit]
    if not files:
        print("corpus: no files under " + DOC_ROOT + " or " + LICENSES + ": skipped")
        return SKIP if args.check else 0
    tally = Tally()
    with tempfile.TemporaryDirectory(prefix="selfdoc-corpus-") as work:
        for path, data in files:
            pack_one(args.mkselfdoc, path, data, work, tally)

    packed_share = percent(tally.packed, tally.fit)
    print("Authors' corpus (distinct files under %s and %s)" % (DOC_ROOT, LICENSES))
    print("  files:                          %6d" % tally.files)
    print("  fit the classic room:           %6d" % tally.fit)
    print("  pack with the default options:  %6d  (%.1f%% of those that fit; goal 99%%)"
          % (tally.packed, packed_share))
    for reason, count in tally.refused.most_common(5):
        print("    refused (%d): %s" % (count, reason))
    print("  packed with warnings:           %6d" % tally.warned_files)
    for label, words in (("tab", "a tab"), ("escape", "an escape"), ("backspace", "a backspace")):
        print("  %-32s%6d  (goal 0)" % ("packed keeping " + words + " byte:", tally.controls[label]))
    print("  packed with replacement glyphs: %6d  (characters with no plain form:)" % tally.replacement_files)
    for character, count in tally.replaced.most_common(8):
        print("    %s in %d" % (character, count))
    print("  colour codes standing in words: %6d  (read as markup all the same; goal 0)" % tally.uninvited_colour)
    for note, count in sorted(tally.notes.items()):
        print("  %-31s %6d" % (note + ":", count))

    if not args.check:
        return 0
    missed = []
    if packed_share < 99.0:
        missed.append("%.1f%% pack with the defaults" % packed_share)
    if tally.controls["tab"]:
        missed.append("%d keep a tab" % tally.controls["tab"])
    for goal in missed:
        print("goal missed: " + goal, file=sys.stderr)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
