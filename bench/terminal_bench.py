#!/usr/bin/python3
"""What selfdoc costs a terminal, next to less and next to the least.

A benchmark, not a test: it prints figures and asserts nothing about speed.

For three documents (the built-in manual, 40 KB of prose, 40 KB of a ruled
table whose pages repeat cells) it runs selfdoc and less, each in its own
80 x 25 pseudo-terminal with TERM=xterm-256color, and prints:

  - the time from the spawn to the first complete screen: the last byte of
    the first burst of output, a burst ending after --quiet-ms of quiet
    (median and minimum over --runs runs, the two programs taking turns).
    The clock starts in the forked child right before execve, so the cost
    of forking this interpreter is left out;
  - the bytes written for one PgDn, then one Down, then a second PgDn,
    each from the screen the one before left;
  - next to each, the least a terminal needs for the same change of its
    screen (the model is described at LeastCost below);
  - the time to pack a 60 KB document with mkselfdoc over --pack-runs runs
    (when the viewer refuses it as too large, the largest prefix of it
    that fits is timed instead, and the refusal printed), and the size of
    packed viewers next to their documents' own size;
  - the stack the viewer needs: the bytes it touches below its first stack
    frame over a session of every command, and with a print through a
    spooler of its own, and the stack limit that covers them with the
    kernel's random gap and the arguments and environment.

Every program's output is fed to a VT emulator (pyte) to know the
terminal's screen, characters and colours, before and after each key.

Usage: terminal_bench.py --selfdoc PATH --mkselfdoc PATH [--manual PATH]
                         [--runs N] [--only less|selfdoc] [--dump]
"""

import argparse
import fcntl
import os
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

import pyte
from pyte.screens import Char, Margins

from bench_documents import fits_viewer, prose_lines, table_lines, write_lines

COLUMNS = 80
ROWS = 25
LAST_ROW = ROWS - 1

KEY_PGDN = b"\x1b[6~"
KEY_DOWN_NORMAL = b"\x1b[B"
KEY_DOWN_APPLICATION = b"\x1bOB"
KEY_ESC = b"\x1b"

# The answer an xterm gives to the primary device attributes query; no
# answer to anything else the programs may ask (as an xterm without the
# kitty keyboard protocol).
DA1_QUERY = re.compile(rb"\x1b\[0?c")
DA1_ANSWER = b"\x1b[?62;22c"
CPR_QUERY = re.compile(rb"\x1b\[6n")


# --------------------------------------------------------------------------
# The terminal: a pyte screen that behaves as an xterm where pyte differs


class XtermScreen(pyte.Screen):
    """pyte's screen with colours kept as the numbers the program sent
    (so that SGR lengths can be counted), DECSTBM as xterm takes it, SU/SD,
    and background colour erase on scrolling."""

    def select_graphic_rendition(self, *attrs, **kwargs):
        attrs = list(attrs) or [0]
        pen = self.cursor.attrs
        changes = {}
        index = 0
        while index < len(attrs):
            code = attrs[index]
            index += 1
            if code == 0:
                changes.update(fg="default", bg="default", bold=False, italics=False,
                               underscore=False, strikethrough=False, reverse=False,
                               blink=False)
            elif code == 1:
                changes["bold"] = True
            elif code == 22:
                changes["bold"] = False
            elif code == 3:
                changes["italics"] = True
            elif code == 23:
                changes["italics"] = False
            elif code == 4:
                changes["underscore"] = True
            elif code == 24:
                changes["underscore"] = False
            elif code in (5, 6):
                changes["blink"] = True
            elif code == 25:
                changes["blink"] = False
            elif code == 7:
                changes["reverse"] = True
            elif code == 27:
                changes["reverse"] = False
            elif code == 9:
                changes["strikethrough"] = True
            elif code == 29:
                changes["strikethrough"] = False
            elif 30 <= code <= 37:
                changes["fg"] = f"i{code - 30}"
            elif 40 <= code <= 47:
                changes["bg"] = f"i{code - 40}"
            elif 90 <= code <= 97:
                changes["fg"] = f"i{code - 90 + 8}"
            elif 100 <= code <= 107:
                changes["bg"] = f"i{code - 100 + 8}"
            elif code == 39:
                changes["fg"] = "default"
            elif code == 49:
                changes["bg"] = "default"
            elif code in (38, 48):
                key = "fg" if code == 38 else "bg"
                if index < len(attrs) and attrs[index] == 5 and index + 1 < len(attrs):
                    changes[key] = f"i{attrs[index + 1]}"
                    index += 2
                elif attrs[index:index + 1] == [2] and index + 3 < len(attrs):
                    red, green, blue = attrs[index + 1:index + 4]
                    changes[key] = f"#{red:02x}{green:02x}{blue:02x}"
                    index += 4
        self.cursor.attrs = pen._replace(
            **{field: value for field, value in changes.items() if field in Char._fields})

    def set_margins(self, top=None, bottom=None, *args, **kwargs):
        top = (top or 1) - 1
        bottom = (bottom or self.lines) - 1
        top = max(0, min(top, self.lines - 1))
        bottom = max(0, min(bottom, self.lines - 1))
        if bottom <= top:
            return
        self.margins = None if (top == 0 and bottom == self.lines - 1) else Margins(top, bottom)
        self.cursor_position()

    def _blank_row(self):
        blank = self.default_char._replace(bg=self.cursor.attrs.bg)
        return {x: blank for x in range(self.columns)} if blank.bg != "default" else None

    def _fill(self, rows):
        row = self._blank_row()
        if row is not None:
            for y in rows:
                self.buffer[y].update(row)

    def index(self):
        top, bottom = self.margins or Margins(0, self.lines - 1)
        at_bottom = self.cursor.y == bottom
        super().index()
        if at_bottom:
            self._fill([bottom])

    def reverse_index(self):
        top, bottom = self.margins or Margins(0, self.lines - 1)
        at_top = self.cursor.y == top
        super().reverse_index()
        if at_top:
            self._fill([top])

    def scroll_up(self, count=None, *args, **kwargs):
        saved = (self.cursor.x, self.cursor.y)
        top, bottom = self.margins or Margins(0, self.lines - 1)
        for _ in range(count or 1):
            self.cursor.y = bottom
            self.index()
        self.cursor.x, self.cursor.y = saved

    def scroll_down(self, count=None, *args, **kwargs):
        saved = (self.cursor.x, self.cursor.y)
        top, bottom = self.margins or Margins(0, self.lines - 1)
        for _ in range(count or 1):
            self.cursor.y = top
            self.reverse_index()
        self.cursor.x, self.cursor.y = saved

    def report_device_attributes(self, *args, **kwargs):
        pass  # answered on the raw bytes, see Session

    def report_device_status(self, *args, **kwargs):
        pass


class XtermStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, S="scroll_up", T="scroll_down")
    events = pyte.ByteStream.events | {"scroll_up", "scroll_down"}


# --------------------------------------------------------------------------
# What a terminal shows, in the terms the least cost counts in

FIELDS = ("fg", "bg", "bold", "italics", "underscore", "strikethrough", "reverse", "blink")
DEFAULT_PEN = ("dfg", "dbg", False, False, False, False, False, False)
FG, BG, BOLD, ITALICS, UNDERSCORE, STRIKE, REVERSE, BLINK = range(8)


def pen_of(char):
    return (
        "dfg" if char.fg == "default" else char.fg,
        "dbg" if char.bg == "default" else char.bg,
        bool(char.bold), bool(char.italics), bool(char.underscore),
        bool(char.strikethrough), bool(char.reverse), bool(getattr(char, "blink", False)),
    )


def cell_of(char):
    """(look, requirement, glyph bytes) of a cell. The look is what a person
    sees: a blank shows only its background. The requirement is the pen
    that writes the cell, None where any value will do."""
    glyph = char.data or " "
    pen = pen_of(char)
    blank = glyph == " " and not pen[UNDERSCORE] and not pen[STRIKE]
    shown_fg, shown_bg = (pen[BG], pen[FG]) if pen[REVERSE] else (pen[FG], pen[BG])
    if shown_fg == "dbg":
        shown_fg = "dbg-as-fg"
    if shown_bg == "dfg":
        shown_bg = "dfg-as-bg"
    if blank:
        look = (" ", shown_bg)
        if pen[REVERSE]:
            need = (pen[FG], None, None, None, False, False, True, None)
        else:
            need = (None, pen[BG], None, None, False, False, False, None)
    else:
        look = (glyph, shown_fg, shown_bg) + pen[BOLD:STRIKE + 1] + (pen[BLINK],)
        need = pen
    return look, need, len(glyph.encode("utf-8"))


class Snapshot:
    """The terminal's screen, cursor and pen at one moment."""

    def __init__(self, screen):
        self.cells = []
        self.looks = []
        for y in range(ROWS):
            line = screen.buffer[y]
            row = [cell_of(line[x]) for x in range(COLUMNS)]
            self.cells.append(row)
            self.looks.append(tuple(cell[0] for cell in row))
        x = screen.cursor.x
        self.cursor = (screen.cursor.y, x if x < COLUMNS else None)
        self.hidden = bool(screen.cursor.hidden)
        self.pen = pen_of(screen.cursor.attrs)

    def text(self, y):
        return "".join(cell[0][0] for cell in self.cells[y]).rstrip()


# --------------------------------------------------------------------------
# The least cost


def number_len(n):
    return len(str(n))


def csi_count_len(n):
    """CSI n X with n = 1 left out."""
    return 3 + (0 if n == 1 else number_len(n))


def cup_len(row, column):
    if row == 0 and column == 0:
        return 3  # CSI H
    if column == 0:
        return 3 + number_len(row + 1)  # CSI r H
    if row == 0:
        return 4 + number_len(column + 1)  # CSI ; c H
    return 4 + number_len(row + 1) + number_len(column + 1)


def line_len(n):
    """CHA / VPA to 0-based n."""
    return 3 + (0 if n == 0 else number_len(n + 1))


def stbm_len(top, bottom):
    """CSI t ; b r with the defaults (1, 25) left out."""
    inner = (str(top + 1) if top > 0 else "") + (";" + str(bottom + 1) if bottom < LAST_ROW else "")
    return 3 + len(inner)


def vertical_len(from_row, to_row):
    """Moving the cursor up or down, its column kept: LF, CUD, CUU, RI, VPA."""
    delta = to_row - from_row
    if delta == 0:
        return 0
    if delta > 0:
        return min(delta, csi_count_len(delta), line_len(to_row))
    return min(2 * -delta, csi_count_len(-delta), line_len(to_row))


def horizontal_len(from_column, to_column):
    """Moving the cursor along its row: CR, BS, CUF, CUB, CHA; from an
    unknown column (after the last column was written) only CR or CHA."""
    if from_column is None:
        return 1 if to_column == 0 else line_len(to_column)
    delta = to_column - from_column
    if delta == 0:
        return 0
    best = line_len(to_column)
    if to_column == 0:
        best = 1
    if delta > 0:
        best = min(best, csi_count_len(delta))
    else:
        best = min(best, csi_count_len(-delta), -delta if -delta <= 2 else best)
    return best


def move_len(cursor, row, column):
    row0, column0 = cursor
    best = cup_len(row, column)
    if row0 is not None:
        best = min(best, vertical_len(row0, row) + horizontal_len(column0, column))
    return best


def move_row(cursor, row):
    """To a row, any column: (cost, cursor after)."""
    row0, column0 = cursor
    cup = (cup_len(row, 0), (row, 0))
    if row0 is None:
        return cup
    kept = (vertical_len(row0, row), (row, column0))
    return min(cup, kept, key=lambda option: option[0])


def colour_param(value, background):
    if value in ("dfg", "dbg"):
        return "49" if background else "39"
    if value.startswith("#"):
        red, green, blue = (int(value[i:i + 2], 16) for i in (1, 3, 5))
        return f"{48 if background else 38};2;{red};{green};{blue}"
    n = int(value[1:])
    if n < 8:
        return f"{40 + n if background else 30 + n}"
    if n < 16:
        return f"{100 + n - 8 if background else 90 + n - 8}"
    return f"{48 if background else 38};5;{n}"


ON_OFF = {BOLD: ("1", "22"), ITALICS: ("3", "23"), UNDERSCORE: ("4", "24"),
          STRIKE: ("9", "29"), REVERSE: ("7", "27"), BLINK: ("5", "25")}


def field_param(field, value):
    if field == FG:
        return colour_param(value, False)
    if field == BG:
        return colour_param(value, True)
    return ON_OFF[field][0 if value else 1]


_sgr_memo = {}


def sgr(pen, need):
    """The shortest SGR from pen to a pen that meets need: (bytes, pen)."""
    key = (pen, need)
    found = _sgr_memo.get(key)
    if found is not None:
        return found
    if all(want is None or want == have for want, have in zip(need, pen)):
        result = (0, pen)
    else:
        changed = [f for f, want in enumerate(need) if want is not None and want != pen[f]]
        step_pen = tuple(need[f] if f in changed else pen[f] for f in range(8))
        step = 3 + len(";".join(field_param(f, need[f]) for f in changed))
        kept = [f for f, want in enumerate(need) if want is not None and want != DEFAULT_PEN[f]]
        reset_pen = tuple(need[f] if f in kept else DEFAULT_PEN[f] for f in range(8))
        reset = 3 + (1 + len(";".join(field_param(f, need[f]) for f in kept)) if kept else 0)
        result = (step, step_pen) if step <= reset else (reset, reset_pen)
    _sgr_memo[key] = result
    return result


def meets(pen, need):
    return all(want is None or want == have for want, have in zip(need, pen))


class LeastCost:
    """The least bytes that turn the terminal's screen `before` into `after`.

    The model: at most one vertical shift of one band of rows (a scroll), or
    none, then the changed cells written.

    - Shifts: every band of rows [top, bottom] and every shift of it up or
      down by 1 .. its height - 1. A shift costs the shortest of: SU/SD on
      the whole screen; line feeds at the bottom row or reverse indexes at
      the top (whole screen); DL (or IL) at the band's top when the band
      reaches the last row; DL then IL at the band's two ends; DECSTBM, SU
      or SD, and DECSTBM back to the whole screen. Counted with the cursor
      moves each needs. Rows that enter are blank in the current background
      (as a terminal with background colour erase leaves them).
    - Then, row by row, left to right, every maximal run of cells whose look
      differs (a blank's look is only its background): a cursor move to the
      run's first cell (the shortest of CUP, CR, LF, BS, CUF/CUB/CUU/CUD,
      CHA/VPA, or writing the cells in between when the pen already suits
      them), an SGR wherever the pen must change (the shorter of changing
      the attributes that differ and resetting then setting), and the UTF-8
      bytes of the glyphs; a stretch of blanks in one background may be
      erased instead (ECH, or EL at the end of the row) when that is shorter.
    - Then the cursor moved to where the program left it, unless hidden,
      and its visibility changed if it changed.

    The minimum over all shifts is the least. Cursor-hiding around a redraw,
    mode changes and the like are not counted: the screen does not need
    them.

    With colour_erase=False, rows that a shift brings in must be blank in the
    terminal's default background (an SGR to it is counted first when the
    pen's background is another): what a program pays that does not rely on
    the terminal erasing in the current colour when it scrolls.
    """

    def __init__(self, before, after, colour_erase=True):
        self.before = before
        self.after = after
        self.colour_erase = colour_erase
        self.memo = {}

    def source_looks(self, source):
        if isinstance(source, int):
            return self.before.looks[source]
        return (((" ", source[1]),) * COLUMNS)

    def row_cost(self, source, row, cursor, pen):
        key = (source, row, cursor, pen)
        found = self.memo.get(key)
        if found is not None:
            return found
        shown = self.source_looks(source)
        target = self.after.looks[row]
        if shown == target:
            result = (0, cursor, pen)
        else:
            result = self.write_row(shown, row, cursor, pen)
        self.memo[key] = result
        return result

    def write_row(self, shown, row, cursor, pen):
        cells = self.after.cells[row]
        target = self.after.looks[row]
        changed = [x for x in range(COLUMNS) if shown[x] != target[x]]
        runs = []
        for x in changed:
            if runs and runs[-1][1] == x - 1:
                runs[-1][1] = x
            else:
                runs.append([x, x])
        cost = 0
        for first, last in runs:
            move = move_len(cursor, row, first)
            if cursor[0] == row and cursor[1] is not None and cursor[1] < first:
                between = cells[cursor[1]:first]
                if all(meets(pen, cell[1]) for cell in between):
                    move = min(move, sum(cell[2] for cell in between))
            cost += move
            cursor = (row, first)
            written, cursor, pen = self.write_run(cells, row, first, last, pen)
            cost += written
        return cost, cursor, pen

    def write_run(self, cells, row, first, last, pen):
        cost = 0
        x = first
        while x <= last:
            look, need, size = cells[x]
            erasable = look[0] == " " and len(look) == 2 and need[REVERSE] is False
            if erasable:
                end = x
                while end + 1 <= last and cells[end + 1][0] == look:
                    end += 1
                count = end - x + 1
                typed, typed_pen = 0, pen
                for cell in cells[x:end + 1]:
                    step, typed_pen = sgr(typed_pen, cell[1])
                    typed += step + cell[2]
                erase_step, erase_pen = sgr(pen, (None, need[BG], None, None, False, False, False, None))
                erase = erase_step + (3 if end == COLUMNS - 1 else csi_count_len(count))
                after_erase = (row, x)
                if end < last:
                    erase += horizontal_len(x, end + 1)
                    after_erase = (row, end + 1)
                if erase < typed:
                    cost += erase
                    pen = erase_pen
                    x = end + 1
                    if end == last:
                        return cost, after_erase, pen
                    continue
                cost += typed
                pen = typed_pen
                x = end + 1
                continue
            step, pen = sgr(pen, need)
            cost += step + size
            x += 1
        return cost, (row, last + 1 if last + 1 < COLUMNS else None), pen

    def shifts(self):
        """(top, bottom, shift, cost, cursor) of every way to shift a band."""
        cursor = self.before.cursor
        for top in range(ROWS):
            for bottom in range(top + 1, ROWS):
                for distance in range(1, bottom - top + 1):
                    for up in (True, False):
                        for cost, after in self.shift_ways(cursor, top, bottom, distance, up):
                            yield top, bottom, distance if up else -distance, cost, after

    @staticmethod
    def shift_ways(cursor, top, bottom, n, up):
        ways = []
        whole = top == 0 and bottom == LAST_ROW
        region = stbm_len(top, bottom) + csi_count_len(n) + 3
        if whole:
            ways.append((csi_count_len(n), cursor))  # SU / SD
            edge, at_edge = move_row(cursor, LAST_ROW if up else 0)
            ways.append((edge + (n if up else 2 * n), at_edge))  # LF / RI
        else:
            ways.append((region, (0, 0)))
        if bottom == LAST_ROW:
            reach, _ = move_row(cursor, top)
            ways.append((reach + csi_count_len(n), (top, 0)))  # DL / IL at top
        else:
            first_row, second_row = (top, bottom - n + 1) if up else (bottom - n + 1, top)
            reach, _ = move_row(cursor, first_row)
            again, _ = move_row((first_row, 0), second_row)
            ways.append((reach + again + 2 * csi_count_len(n), (second_row, 0)))
        return ways

    def changes_cost(self, sources, cursor, pen):
        cost = 0
        for row in range(ROWS):
            step, cursor, pen = self.row_cost(sources[row], row, cursor, pen)
            cost += step
        if not self.after.hidden and cursor != self.after.cursor:
            row, column = self.after.cursor
            cost += move_len(cursor, row, COLUMNS - 1 if column is None else column)
        if self.after.hidden != self.before.hidden:
            cost += 6
        return cost

    def least(self):
        """(bytes, description of the shift used)."""
        pen = self.before.pen
        best = (self.changes_cost(list(range(ROWS)), self.before.cursor, pen), "no scroll")
        reset = 0
        if not self.colour_erase:
            # Rows must enter in the terminal's default background: on a
            # terminal that erases in the current colour, set it first.
            reset, pen = sgr(pen, (None, "dbg", None, None, None, None, None, None))
        blank = ("blank", pen[BG])
        for top, bottom, shift, cost, cursor in self.shifts():
            cost += reset
            if cost >= best[0]:
                continue
            sources = list(range(ROWS))
            for row in range(top, bottom + 1):
                source = row + shift
                sources[row] = source if top <= source <= bottom else blank
            total = cost + self.changes_cost(sources, cursor, pen)
            if total < best[0]:
                best = (total, f"rows {top}-{bottom} {'up' if shift > 0 else 'down'} {abs(shift)}")
        return best


# --------------------------------------------------------------------------
# Running a program in a pseudo-terminal


class Session:
    def __init__(self, argv, env, quiet):
        self.quiet = quiet
        self.screen = XtermScreen(COLUMNS, ROWS)
        self.stream = XtermStream(self.screen)
        self.output = bytearray()
        self.scanned = 0
        self.fed = 0
        # The clock starts in the child, right before it becomes the program:
        # forking this interpreter is the harness's cost, not the program's.
        clock_read, clock_write = os.pipe()
        pid, fd = os.forkpty()
        if pid == 0:
            try:
                os.close(clock_read)
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
                os.write(clock_write, struct.pack("d", time.monotonic()))
                os.close(clock_write)
                os.execve(argv[0], argv, env)
            finally:
                os._exit(127)
        os.close(clock_write)
        self.spawned = struct.unpack("d", os.read(clock_read, 8))[0]
        os.close(clock_read)
        self.pid = pid
        self.fd = fd
        self.exited = False

    def answer_queries(self):
        # Queries may be cut across reads: look again from a little before.
        start = max(0, self.scanned - 8)
        window = bytes(self.output[start:])
        for match in DA1_QUERY.finditer(window):
            if start + match.end() > self.scanned:
                os.write(self.fd, DA1_ANSWER)
        for match in CPR_QUERY.finditer(window):
            if start + match.end() > self.scanned:
                self.sync()
                y, x = self.screen.cursor.y + 1, min(self.screen.cursor.x, COLUMNS - 1) + 1
                os.write(self.fd, f"\x1b[{y};{x}R".encode())
        self.scanned = len(self.output)

    def sync(self):
        """The emulator brought up to date. Kept out of the reading loop so
        that emulating a chunk never delays the timestamp of the next."""
        if self.fed < len(self.output):
            self.stream.feed(bytes(self.output[self.fed:]))
            self.fed = len(self.output)
        return self.screen

    def read_some(self, timeout):
        """(bytes that come within timeout seconds, the time they were
        read); b"" when none came or the program has gone."""
        ready, _, _ = select.select([self.fd], [], [], max(0.0, timeout))
        if not ready:
            return b"", None
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        when = time.monotonic()
        if not data:
            self.exited = True
            return b"", None
        self.output += data
        self.answer_queries()
        return data, when

    def burst(self, limit=15.0, need_text=False):
        """Reads until quiet; returns (bytes, time of the last byte). With
        need_text, a burst that leaves the screen blank does not count."""
        count = 0
        last = None
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline and not self.exited:
            wait = self.quiet if last is not None else deadline - time.monotonic()
            data, when = self.read_some(wait)
            if data:
                count += len(data)
                last = when
                continue
            if last is None:
                continue
            if need_text and not any(self.sync().display[y].strip() for y in range(ROWS)):
                last = None
                continue
            break
        return count, last

    def key(self, data):
        os.write(self.fd, data)
        count, _ = self.burst()
        return count

    def close(self, quit_key):
        try:
            os.write(self.fd, quit_key)
        except OSError:
            pass
        deadline = time.monotonic() + 2.0
        while time.monotonic() < deadline:
            self.read_some(0.02)
            done, _ = os.waitpid(self.pid, os.WNOHANG)
            if done:
                break
        else:
            for sig in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.kill(self.pid, sig)
                except ProcessLookupError:
                    break
                time.sleep(0.1)
                if os.waitpid(self.pid, os.WNOHANG)[0]:
                    break
            else:
                os.waitpid(self.pid, 0)
        os.close(self.fd)

    def application_cursor(self):
        return b"\x1b[?1h" in self.output


def program_env(home):
    env = {
        "PATH": "/usr/local/bin:/usr/bin:/bin",
        "HOME": home,
        "TERM": "xterm-256color",
        "LANG": "C.UTF-8",
        "LC_ALL": "C.UTF-8",
        "LESSHISTFILE": "-",
    }
    return env


# --------------------------------------------------------------------------
# The benchmark


MOVES = (("PgDn", KEY_PGDN), ("Down", None), ("PgDn 2", KEY_PGDN))


class Program:
    def __init__(self, name, argv, quit_key):
        self.name = name
        self.argv = argv
        self.quit_key = quit_key


def measure_moves(program, env, quiet, dump):
    """One session: the first screen, then each move; for each move the
    program's bytes, the least and the shift the least used."""
    session = Session(program.argv, env, quiet)
    try:
        session.burst(need_text=True)
        results = []
        before = Snapshot(session.sync())
        screens = [before]
        for name, key in MOVES:
            if key is None:
                key = KEY_DOWN_APPLICATION if session.application_cursor() else KEY_DOWN_NORMAL
            mark = len(session.output)
            count = session.key(key)
            after = Snapshot(session.sync())
            if dump:
                print(f"--- {program.name} {name} bytes: {bytes(session.output[mark:])!r}")
            least, how = LeastCost(before, after).least()
            plain, _ = LeastCost(before, after, colour_erase=False).least()
            moved = bytes(session.output[mark:])
            hiding = 6 * (moved.count(b"\x1b[?25l") + moved.count(b"\x1b[?25h"))
            results.append((name, count, least, how, plain, hiding))
            screens.append(after)
            before = after
    finally:
        session.close(program.quit_key)
    if dump:
        for index, snap in enumerate(screens):
            label = "first screen" if index == 0 else MOVES[index - 1][0]
            print(f"--- {program.name}: {label} (cursor {snap.cursor})")
            for y in range(ROWS):
                print(f"{y:2d}|{snap.text(y)}")
    return results, screens


def first_screen_time(program, env, quiet):
    session = Session(program.argv, env, quiet)
    try:
        _, last = session.burst(need_text=True)
    finally:
        session.close(program.quit_key)
    return None if last is None else (last - session.spawned) * 1000.0


MARKUP = re.compile(r"~([0-9A-Fa-f]{2}|#[0-9])")


def shown_text(line):
    """A line as the viewer shows it: colour codes and marks take no column."""
    parts = line.split("~~")
    return "~".join(MARKUP.sub("", part) for part in parts)


def shown_top_lines(screens, lines):
    """The document line number (1-based) on the first text row of each
    screen, found by the text of the first rows; '?' if not found."""
    stripped = [shown_text(line) for line in lines]
    tops = []
    for snap in screens:
        rows = [snap.text(y) for y in range(ROWS)]
        found = "?"
        for first_row in (0, 1):
            probe = rows[first_row:first_row + 6]
            if not any(probe):
                continue
            for number in range(len(lines)):
                for text in (lines, stripped):
                    if [line[:COLUMNS].rstrip() for line in text[number:number + 6]] == probe:
                        found = str(number + 1)
                        break
                if found != "?":
                    break
            if found != "?":
                break
        tops.append(found)
    return tops


def time_pack(mkselfdoc, source, target, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run([mkselfdoc, "pack", source, "-o", target],
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        times.append((time.perf_counter() - start) * 1000.0)
        if done.returncode != 0:
            return None, done.stderr.decode(errors="replace").strip()
    return times, None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--selfdoc")
    parser.add_argument("--mkselfdoc")
    parser.add_argument("--manual", default=os.path.join(here, "..", "src", "document", "manual.txt"))
    parser.add_argument("--less", default=shutil.which("less") or "/usr/bin/less")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--pack-runs", type=int, default=10)
    parser.add_argument("--quiet-ms", type=int, default=300)
    parser.add_argument("--only", choices=("less", "selfdoc"))
    parser.add_argument("--dump", action="store_true", help="print every screen")
    parser.add_argument("--keep", action="store_true", help="keep the work directory")
    args = parser.parse_args()
    quiet = args.quiet_ms / 1000.0
    with_selfdoc = args.only != "less"
    if with_selfdoc and not (args.selfdoc and args.mkselfdoc):
        parser.error("--selfdoc and --mkselfdoc are needed (or --only less)")

    work = tempfile.mkdtemp(prefix="selfdoc-bench-")
    env = program_env(work)
    started = time.monotonic()
    try:
        prose = prose_lines(40 * 1024, seed=1)
        table = table_lines(40 * 1024, seed=2)
        with open(args.manual, encoding="latin-1") as manual:
            manual_lines = manual.read().splitlines()
        documents = [
            ("manual", os.path.abspath(args.manual), manual_lines, args.selfdoc),
            ("prose 40 KB", os.path.join(work, "prose.txt"), prose, None),
            ("table 40 KB", os.path.join(work, "table.txt"), table, None),
        ]
        write_lines(documents[1][1], prose)
        write_lines(documents[2][1], table)

        pack_lines = []
        if with_selfdoc:
            for index, (label, path, lines, viewer) in enumerate(documents):
                if viewer is None:
                    viewer = os.path.join(work, os.path.basename(path)[:-4] + "-viewer")
                    times, error = time_pack(args.mkselfdoc, path, viewer, 1)
                    if error:
                        sys.exit(f"mkselfdoc pack {path}: {error}")
                    documents[index] = (label, path, lines, viewer)

        rows = []
        for label, path, lines, viewer in documents:
            programs = [Program("less", [args.less, path], b"q")]
            if with_selfdoc:
                programs.insert(0, Program("selfdoc", [viewer], KEY_ESC))
            if args.only == "selfdoc":
                programs = programs[:1]
            times = {program.name: [] for program in programs}
            for _ in range(args.runs):
                for program in programs:
                    elapsed = first_screen_time(program, env, quiet)
                    if elapsed is not None:
                        times[program.name].append(elapsed)
            for program in programs:
                if args.dump:
                    print(f"=== {label}")
                moves, screens = measure_moves(program, env, quiet, args.dump)
                rows.append((label, program.name, times[program.name], moves,
                             shown_top_lines(screens, lines), len(lines)))

        if with_selfdoc:
            pack_lines = pack_report(args, work, documents) + stack_report(args.selfdoc, env, quiet)
        print_report(rows, args)
        for line in pack_lines:
            print(line)
        print(f"\n(whole run {time.monotonic() - started:.0f} s)")
    finally:
        if args.keep:
            print(f"work directory kept: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


def pack_report(args, work, documents):
    out = ["", "Packing (mkselfdoc pack, wall time over "
           f"{args.pack_runs} runs) and sizes"]
    big = prose_lines(60 * 1024, seed=3)
    big_path = os.path.join(work, "prose60.txt")
    write_lines(big_path, big)
    big_size = os.path.getsize(big_path)
    times, error = time_pack(args.mkselfdoc, big_path, os.path.join(work, "prose60-viewer"),
                             args.pack_runs)
    sized = []
    if times is None:
        out.append(f"  60 KB document ({big_size} bytes, {len(big)} lines): refused: {error}")
        # The largest prose document the viewer takes, cut from the same text.
        fit = list(big)
        while fit and not fits_viewer(fit):
            fit.pop()
        fit_path = os.path.join(work, "prose-largest.txt")
        write_lines(fit_path, fit)
        fit_viewer = os.path.join(work, "prose-largest-viewer")
        times, error = time_pack(args.mkselfdoc, fit_path, fit_viewer, args.pack_runs)
        label = f"largest that fits ({os.path.getsize(fit_path)} bytes, {len(fit)} lines)"
        if times is None:
            out.append(f"  {label}: refused: {error}")
        else:
            sized.append((label, fit_path, fit_viewer))
    else:
        label = f"60 KB document ({big_size} bytes, {len(big)} lines)"
        sized.append((label, big_path, os.path.join(work, "prose60-viewer")))
    if times is not None:
        out.append(f"  pack {sized[-1][0]}: median {statistics.median(times):.1f} ms,"
                   f" min {min(times):.1f} ms")
    out.append("")
    out.append(f"  {'document':<44} {'document bytes':>14} {'viewer bytes':>13} {'viewer - doc':>13}")
    entries = [(f"{label}", path, viewer) for label, path, _, viewer in documents] + sized
    for label, path, viewer in entries:
        doc = os.path.getsize(path)
        size = os.path.getsize(viewer)
        name = label + (" (build/selfdoc)" if label == "manual" else "")
        out.append(f"  {name:<44} {doc:>14} {size:>13} {size - doc:>13}")
    out += linux_size_report(args, work, sized[-1][1] if sized else big_path)
    return out


# The packed terminal viewer before it was a static program: on the C
# library, with the C++ run time linked in, for any document.
VIEWER_ON_THE_C_LIBRARY = 346920
LINUX_VIEWER_AIM = 128 * 1024


def linux_size_report(args, work, largest):
    """The packed Linux viewers of every machine, empty and full, next to the
    viewer on the C library and the aim."""
    empty = os.path.join(work, "empty.txt")
    write_lines(empty, [])
    out = ["", f"Linux viewers (static, no C library; aim at most {LINUX_VIEWER_AIM} bytes, the 64 KiB"
           f" segment included; the viewer on the C library and C++ run time was {VIEWER_ON_THE_C_LIBRARY})"]
    for target in ("linux-x86_64", "linux-arm64"):
        sizes = []
        for label, source in (("empty document", empty), ("largest that fits", largest)):
            program = os.path.join(work, f"{target}-{label.replace(' ', '-')}")
            done = subprocess.run([args.mkselfdoc, "pack", source, "-o", program, "--target", target],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            if done.returncode != 0:
                sizes = None
                out.append(f"  {target:<13} not carried: {done.stderr.decode(errors='replace').strip()}")
                break
            sizes.append(f"{label} {os.path.getsize(program)} bytes")
        if sizes:
            out.append(f"  {target:<13} " + ", ".join(sizes))
    return out


# The keys of the stack measurement: moves, a search, go to line, the
# print prompt left with Esc, then a print through the spooler.
STACK_KEYS = (b"\x1b[6~", b"\x1b[B", b"\x1b[5~", b"\x1b[C", b"fsearch\r", b"c", b"n12\r", b"\x1b[21~",
              b"\x1b[4~", b"t\x1b")
STACK_PRINT_KEYS = (b"tLPT1\r",)
# How far the kernel moves the first stack frame down from the arguments,
# at random, on x86-64 (arm64: 4 KiB).
STACK_RANDOM_GAP = 8192


def stack_used(pid):
    """The bytes of stack the process has touched below its first stack
    frame (where the kernel left its arguments): fresh stack pages are
    zero, so the lowest byte that is not zero marks the deepest use; and
    what lies above that frame (arguments, environment, random gap)."""
    with open(f"/proc/{pid}/stat") as f:
        start = int(f.read().rsplit(")", 1)[1].split()[25])
    with open(f"/proc/{pid}/maps") as f:
        low, high = next((int(a, 16), int(b, 16)) for a, b in
                         (line.split()[0].split("-") for line in f if "[stack]" in line))
    with open(f"/proc/{pid}/mem", "rb") as memory:
        memory.seek(low)
        stack = memory.read(high - low)
    deepest = low + next(index for index, byte in enumerate(stack) if byte)
    return start - deepest, high - start


def stack_report(viewer, env, quiet):
    """The stack the viewer needs for a session of every command, and for a
    print through a spooler of its own, which takes the most."""
    spool = tempfile.mkdtemp(prefix="selfdoc-bench-lp-")
    with open(os.path.join(spool, "lp"), "w") as f:
        f.write("#!/bin/sh\ncat >/dev/null\n")
    os.chmod(os.path.join(spool, "lp"), 0o755)
    env = dict(env, PATH=spool + ":" + env["PATH"])
    out = ["", "Stack (bytes touched below the first stack frame, the arguments and environment above it not"
           " counted)"]
    try:
        for label, keys in (("every command, no print", STACK_KEYS),
                            ("and a print through the spooler", STACK_KEYS + STACK_PRINT_KEYS)):
            session = Session([viewer], env, quiet)
            try:
                session.burst(need_text=True)
                for key in keys:
                    session.key(key)
                used, above = stack_used(session.pid)
            finally:
                session.close(KEY_ESC)
            out.append(f"  {label:<34} {used:>6} bytes")
        arguments = len(viewer) + 1 + sum(len(k) + len(v) + 2 for k, v in env.items())
        worst = used + STACK_RANDOM_GAP + arguments
        out.append(f"  with the kernel's random gap of up to {STACK_RANDOM_GAP} bytes and this run's {arguments} bytes"
                   f" of arguments and environment: at most {worst} bytes (ulimit -s {-(-worst // 1024)})")
    except (OSError, StopIteration) as error:
        out.append(f"  not measured: {error}")
    finally:
        shutil.rmtree(spool, ignore_errors=True)
    return out


def ratio(numerator, denominator):
    return f"{numerator / denominator:.2f}" if denominator else "-"


def print_report(rows, args):
    print(f"80 x 25 pseudo-terminal, TERM=xterm-256color. First screen: from the exec to the"
          f" last byte of the first burst ({args.quiet_ms} ms of quiet ends a burst), median / min of"
          f" {args.runs} runs.")
    print("Moves: bytes the program wrote for the key / the least a terminal needs for the same"
          " change (bytes / least).")
    print()
    header = (f"{'document':<12} {'program':<8} {'first screen ms':>16}   "
              + "   ".join(f"{name + ' bytes / least':>22}" for name, _ in MOVES))
    print(header)
    print("-" * len(header))
    firsts = {}
    for label, name, times, moves, _, _ in rows:
        if times:
            first = f"{statistics.median(times):7.1f} /{min(times):6.1f}"
            firsts[(label, name)] = statistics.median(times)
        else:
            first = "no screen"
        cells = [f"{count:>6} / {least:>5} ({ratio(count, least):>5})"
                 for _, count, least, *_ in moves]
        print(f"{label:<12} {name:<8} {first:>16}   " + "   ".join(f"{c:>22}" for c in cells))
    print()
    print("Per move: the document line on the first text row after each move; the shift the least"
          " uses; the least when rows scrolled in must take the default background")
    print("(no reliance on erasing in the current colour); the bytes that hide and show the cursor.")
    for label, name, _, moves, tops, _ in rows:
        print(f"  {label:<12} {name:<8} top line {' -> '.join(tops)}")
        for move, count, least, how, plain, hiding in moves:
            print(f"  {'':<12} {'':<8}   {move:<7} {count:>5} bytes, least {least:>5} ({how}),"
                  f" default-background least {plain:>5}, cursor hiding {hiding}")
    labels = []
    for row in rows:
        if row[0] not in labels:
            labels.append(row[0])
    pairs = [(label,
              next((r for r in rows if r[0] == label and r[1] == "selfdoc"), None),
              next((r for r in rows if r[0] == label and r[1] == "less"), None))
             for label in labels]
    pairs = [pair for pair in pairs if pair[1] and pair[2]]
    if pairs:
        print()
        print("selfdoc next to its aims (figures only): bytes / least at most 1.05 for PgDn and 1.3 for Down;"
              " first screen at most 0.5 of less's.")
        for label, own, other in pairs:
            to_least = ", ".join(f"{m[0]} {ratio(m[1], m[2])}" for m in own[3])
            to_less = ", ".join(f"{m[0]} {ratio(m[1], o[1])}" for m, o in zip(own[3], other[3]))
            first = "-"
            if (label, "selfdoc") in firsts and (label, "less") in firsts:
                first = ratio(firsts[(label, "selfdoc")], firsts[(label, "less")])
            print(f"  {label:<12} bytes / least: {to_least}")
            print(f"  {'':<12} bytes / less:  {to_less}")
            print(f"  {'':<12} first screen / less: {first}")


if __name__ == "__main__":
    main()
