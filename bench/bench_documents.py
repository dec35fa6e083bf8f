"""The benchmark's documents: varied prose and a ruled table, generated the
same on every run, and the viewer's room for a document."""

import random

WORDS = (
    "the a of to and in is that it for as with on by this be are from or at "
    "an which screen line page text document viewer terminal reader window "
    "moves shows each row column key program output cursor colour glyph byte "
    "when where every one two three first last next previous small large "
    "simple careful quiet plain short long whole part change changes kept "
    "written read found given made taken shown drawn left right top bottom "
    "table chapter section note example number count order place time run "
    "clearly always never often rarely quickly slowly together apart again "
    "printer file search mark jump title status bright dark blue green red "
    "white black yellow cyan magenta grey light heavy narrow wide border"
).split()


def prose_lines(size, seed):
    """Deterministic varied prose: paragraphs of lines of at most 76
    characters, some headings and indented examples, about size bytes."""
    rng = random.Random(seed)
    lines = []
    total = 0
    section = 0

    def add(line):
        nonlocal total
        lines.append(line)
        total += len(line) + 1

    while total < size:
        if rng.random() < 0.12:
            section += 1
            title = " ".join(rng.choice(WORDS) for _ in range(rng.randint(2, 5)))
            add("")
            add(f"{section}. {title.capitalize()}")
            add("")
        indent = "    " if rng.random() < 0.15 else ""
        width = rng.randint(60, 76) - len(indent)
        words = [rng.choice(WORDS) for _ in range(rng.randint(25, 110))]
        words[0] = words[0].capitalize()
        line = ""
        for index, word in enumerate(words):
            if index and rng.random() < 0.08:
                line += ","
            if rng.random() < 0.05:
                word = str(rng.randint(1, 9999))
            candidate = (line + " " + word) if line else word
            if len(candidate) > width:
                add(indent + line)
                line = word
            else:
                line = candidate
        add(indent + line + ".")
        add("")
    return lines


def table_lines(size, seed):
    """A ruled ledger, a rule between every two entries and a boxed heading
    every 22 lines: consecutive pages share most of their cells."""
    rng = random.Random(seed)
    rule = "+--------+----------------------+------------+--------+-------------+"
    head = "| Entry  | Item                 | Date       |  Count |      Amount |"
    items = ["bolts, hex M6", "washers, flat", "brackets, steel", "hinges, brass",
             "screws, wood 40", "nuts, lock M8", "rivets, blind", "pins, split"]
    lines = []
    total = 0
    entry = 0

    def add(line):
        nonlocal total
        lines.append(line)
        total += len(line) + 1

    while total < size:
        if len(lines) % 22 == 0:
            add(rule)
            add(head)
            continue
        if len(lines) % 2 == 0:
            add(rule)
            continue
        entry += 1
        date = f"2024-{rng.randint(1, 12):02d}-{rng.randint(1, 28):02d}"
        add(f"| {entry:06d} | {rng.choice(items):<20} | {date} | {rng.randint(1, 999):>6} |"
            f" {rng.randint(1, 999999) / 100:>11.2f} |")
    return lines


def write_lines(path, lines):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def fits_viewer(lines):
    """The viewer's room for a document, as its manual states it: 12 header
    bytes, the text with CR LF line ends, an 11-byte end-of-file line and 2
    bytes a line must fit in 58,135 bytes."""
    size = sum(len(line) + 2 for line in lines)
    return 12 + size + 11 + 2 * (len(lines) + 1) <= 58135
