"""The benchmark's documents: varied prose and a ruled table, generated the
same on every run, and the viewer's room for a document."""

import random

# The host viewer's block: its room, from the block's fixed place to the
# stack reserve, the header's bytes and the end-of-file line's.
BLOCK_ROOM = 0xF000 - 0x0CE9
BLOCK_HEADER = 12
END_OF_FILE_LINE = 11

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


class Lines(list):
    """Lines as they are generated, and the bytes they make with LF ends."""

    size = 0

    def append(self, line):
        super().append(line)
        self.size += len(line) + 1


def prose_lines(size, seed):
    """Deterministic varied prose: paragraphs of lines of at most 76
    characters, some headings and indented examples, about size bytes."""
    rng = random.Random(seed)
    lines = Lines()
    add = lines.append
    section = 0

    while lines.size < size:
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
    return list(lines)


def table_lines(size, seed):
    """A ruled ledger, a rule between every two entries and a boxed heading
    every 22 lines: consecutive pages share most of their cells."""
    rng = random.Random(seed)
    rule = "+--------+----------------------+------------+--------+-------------+"
    head = "| Entry  | Item                 | Date       |  Count |      Amount |"
    items = ["bolts, hex M6", "washers, flat", "brackets, steel", "hinges, brass",
             "screws, wood 40", "nuts, lock M8", "rivets, blind", "pins, split"]
    lines = Lines()
    add = lines.append
    entry = 0

    while lines.size < size:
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
    return list(lines)


def write_lines(path, lines):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def block_bytes(stored_bytes, lines):
    """The block of lines whose stored text (CR LF ends) has stored_bytes:
    the header, the text, the end-of-file line and 2 bytes a line, that
    line included."""
    return BLOCK_HEADER + stored_bytes + END_OF_FILE_LINE + 2 * (lines + 1)


def fits_viewer(lines):
    """Whether the lines fit the viewer's room for a document, as its manual
    states it: 58,135 bytes of block."""
    return block_bytes(sum(len(line) + 2 for line in lines), len(lines)) <= BLOCK_ROOM
