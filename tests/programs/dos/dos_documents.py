"""The documents of the DOS tests, and documents of a chosen block size."""

import struct

# Where the load module records its layout: the title row, the block, the data paragraph.
LAYOUT_RECORD = 0x013D
# The line the viewer stores behind the last one: eight blanks and the end-of-file byte.
END_OF_FILE_LINE = b"        \x1a\r\n"


def stored_text(text):
    """The bytes of a document of LF-ended lines as the block holds them and
    print writes them: CR LF line ends, then the end-of-file line."""
    return text.replace(b"\n", b"\r\n") + END_OF_FILE_LINE


def full_size_document():
    """990 lines, 376 of them eight blanks, two colour codes: 42,098 bytes
    of text once CR LF and the end-of-file line are added."""
    blanks = {int(i * 990 / 376) + 1 for i in range(376)}
    assert len(blanks) == 376
    text_lines = 990 - len(blanks)
    width, extra = divmod(42098 - 11 - 2 * 990 - 8 * len(blanks), text_lines)
    out = []
    for index in range(990):
        if index in blanks:
            out.append(" " * 8)
            continue
        length = width + (1 if len(out) - sum(1 for x in out if x == " " * 8) < extra else 0)
        words = f"line {index + 1:04d} of the reference text, "
        out.append((words * (length // len(words) + 1))[:length])
    out[0] = "~1E" + out[0][3:]
    out[500] = "~07" + out[500][3:]
    return "\n".join(out) + "\n"


def sample_document():
    lines = ["~1FA sample document ~4Ewith colours~1F and an escaped ~~ tilde"]
    for index in range(1, 140):
        line = f"Line {index + 1}: " + "abcdefghij" * (index % 9)
        if index % 17 == 0:
            line += " the needle is here"
        if index % 23 == 0:
            line += f" ~#{index % 10}mark"
        if index % 31 == 0:
            line = "~2E" + "wide " * 60 + "end of a wide line"
        lines.append(line)
    return "\n".join(lines) + "\n"


def colour_table_document():
    """Every attribute once: sixteen rows, one for each background, of the
    sixteen foregrounds, each cell naming its attribute."""
    rows = ["The sixteen backgrounds, 8 to F bright, and every foreground on each:", ""]
    for background in "0123456789ABCDEF":
        rows.append("".join(f"~{background}{foreground} {background}{foreground} " for foreground in
                            "0123456789ABCDEF") + "~07")
    return "\n".join(rows) + "\n"


def block_length(text):
    """The bytes of block a document of LF-ended lines takes: the header, the
    lines with CR LF, the end-of-file line, and two bytes a line of table."""
    lines = text.split("\n")[:-1]
    return 12 + sum(len(line) + 2 for line in lines) + len(END_OF_FILE_LINE) + 2 * (len(lines) + 1)


def document_of_block(length):
    """A document of plain lines whose block is exactly length bytes."""
    payload = length - 25  # header, end-of-file line and its table entry
    count, rest = divmod(payload, 64)
    widths = [60] * count
    if 0 < rest < 4:
        widths[-1] += rest
    elif rest:
        widths.append(rest - 4)
    lines = [(f"{i + 1:05d} the line of a document that fills its block " * 2)[:w] for i, w in enumerate(widths)]
    text = "".join(line + "\n" for line in lines)
    assert block_length(text) == length
    return text


def type_boundary_blocks(load_module):
    """Block sizes that, packed behind load_module (the DOS viewer's, as the
    build links it), would give a header holding 0x1A where the maker did
    not see to it: the last page's bytes 1Ah or 11Ah, a file of 26 (1Ah)
    pages, a minimum allocation ending in 1Ah; and one of none of them."""
    code_paragraphs = struct.unpack_from("<H", load_module, LAYOUT_RECORD + 4)[0]
    carried = 0x40 + len(load_module)

    def min_extra(file_length):
        return (code_paragraphs - 0x10 + 0x1000 - (file_length - 0x40 + 15) // 16) & 0xFF

    # A block is 25 bytes (no line but the end-of-file one) or 29 and more.
    def first_block(condition):
        return next(b for b in range(25, 0x10000) if (b == 25 or b >= 29) and condition(carried + b))

    return {
        "last page 1Ah bytes": first_block(lambda n: n % 512 == 0x1A),
        "last page 11Ah bytes": first_block(lambda n: n % 512 == 0x11A),
        "first file of 26 pages": 25 * 512 + 1 - carried,
        "last file of 26 pages": 26 * 512 - carried,
        "minimum allocation ...1Ah": first_block(lambda n: min_extra(n) == 0x1A),
        "none of them": first_block(lambda n: n % 512 == 0x100 and (n + 511) // 512 != 26 and min_extra(n) != 0x1A),
    }
