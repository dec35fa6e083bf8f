"""The viewer under faults: a terminal that hangs up, signals from outside,
resizes, keys typed far ahead, print targets and spoolers that fail, and
documents made to upset a terminal. Pseudo-terminals are driven directly
where the terminal's own state is looked at; tmux where the screen is."""

import ctypes
import fcntl
import os
import random
import resource
import select
import shutil
import signal
import stat
import struct
import subprocess
import tempfile
import termios
import time
import unicodedata
import unittest

import e2e_support
from e2e_support import (Packed, TmuxHarness, preview, process_state, screen_differences, viewer_command,
                         viewer_environment, wait_until, STACK_KB, WRAPPER)
from tmux_screen import TIME_SCALE

PGDN = b"\x1b[6~"
# The screen the viewer runs on, and the modes every way out gives back.
ENTER_SCREEN = b"\x1b[?1049h\x1b[?1007h"
MODES_BACK = b"\x1b[m\x1b[?25h\x1b[r\x1b[?1007l\x1b[?1049l"
# After them, the last view ends with the blank row the cursor waits on.
LAST_VIEW_END = b"\x1b[m\r\n\x1b[K"
# The document a segment holds at most: the block from 0x0CE9 to 0xF000.
BLOCK_ROOM = 0xF000 - 0x0CE9


def numbered_lines(count, width=0):
    lines = [f"line {i}".ljust(width, ".") for i in range(1, count + 1)]
    return ("\n".join(lines) + "\n").encode()


def command_document():
    lines = []
    for i in range(1, 201):
        if i % 37 == 0:
            lines.append(f"~#{i % 10}line {i} has a mark and ~1Ecolour~07")
        else:
            lines.append(f"line {i} " + "abcdefghij" * (i % 12))
    return ("\n".join(lines) + "\n").encode()


# What the terminal holds that document content must never reach.
TERMINAL_STATE = "#{pane_title}|#{alternate_on}|#{cursor_flag}|#{insert_flag}|#{keypad_cursor_flag}|" \
                 "#{keypad_flag}|#{mouse_any_flag}|#{mouse_sgr_flag}|#{wrap_flag}|#{origin_flag}|" \
                 "#{mouse_standard_flag}|#{mouse_button_flag}|#{mouse_all_flag}|#{mouse_utf8_flag}|" \
                 "#{pane_in_mode}|#{pane_dead}|#{window_width}x#{window_height}"


class ScreenHarness(TmuxHarness):
    def start_document(self, document, encoding=None, **options):
        self.packed = Packed(document)
        if encoding:
            subprocess.run([e2e_support.PROGRAMS["mkselfdoc"], "pack", self.packed.source, "-o",
                            self.packed.program, "--title", "E2E TITLE", "--encoding", encoding,
                            "--target", e2e_support.TARGET] + e2e_support.AS_WRITTEN,
                           check=True, capture_output=True)
        self.encoding = encoding
        self.addCleanup(self.packed.dir.cleanup)
        s = self.start(program=self.packed.program, **options)
        self.wait_status("Row=")
        return s

    def terminal_state(self):
        return self.session._tmux("display-message", "-p", TERMINAL_STATE).stdout.strip()

    def alternate_on(self):
        return self.session._tmux("display-message", "-p", "#{alternate_on}").stdout.strip()

    def assert_screen_is_preview(self, keys, timeout=10.0, print_fails=None):
        """Waits until the terminal shows, cell for cell, what preview draws
        for the same keys (its prints failing for print_fails)."""
        expected = preview(self.packed.source, keys, self.encoding, print_fails=print_fails)
        s = self.session
        found = wait_until(lambda: not screen_differences(s.capture(), s.cursor(), expected),
                           timeout, step=0.1)
        if not found:
            differences = screen_differences(s.capture(), s.cursor(), expected)
            self.fail(f"after {len(keys)} keys, {len(differences)} differences, first: "
                      + "; ".join(differences[:8]) + "\nthe terminal shows:\n" + "\n".join(s.text()))


class PtyViewer:
    """A viewer on a pseudo-terminal of its own, the controlling terminal of
    its session; its output is read as it comes and kept."""

    def __init__(self, program, columns=80, rows=25, hangup="default", ignored=(), env=None, stack_kb=None,
                 personality=None, answers=()):
        self.master, slave = os.openpty()
        self.set_size(columns, rows, slave)
        self.initial_mode = termios.tcgetattr(slave)
        env = viewer_environment(env)
        stack_kb = STACK_KB if stack_kb is None else stack_kb
        command = viewer_command(program)
        pid = os.fork()
        if pid == 0:
            try:
                os.close(self.master)
                os.setsid()
                fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
                for fd in (0, 1, 2):
                    os.dup2(slave, fd)
                # What the test's interpreter ignores, the viewer is not
                # started ignoring.
                signal.signal(signal.SIGPIPE, signal.SIG_DFL)
                signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
                for number in ignored:
                    signal.signal(number, signal.SIG_IGN)
                # Signals that dump core leave no core file behind.
                resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
                if stack_kb:
                    resource.setrlimit(resource.RLIMIT_STACK, (stack_kb * 1024, stack_kb * 1024))
                if personality is not None:
                    ctypes.CDLL(None).personality(personality)
                if hangup == "ignored":
                    signal.signal(signal.SIGHUP, signal.SIG_IGN)
                elif hangup == "blocked":
                    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGHUP})
                os.execvpe(command[0], command, env)
            finally:
                os._exit(127)
        self.pid = pid
        self.slave = slave  # kept to read the terminal's mode
        os.set_blocking(self.master, False)
        self.output = bytearray()
        self.answers = list(answers)
        self.status = None
        self.rusage = None

    def set_size(self, columns, rows, fd=None):
        fcntl.ioctl(self.master if fd is None else fd, termios.TIOCSWINSZ,
                    struct.pack("HHHH", rows, columns, 0, 0))

    def pump(self, timeout=0.0):
        """Reads what the viewer wrote within timeout, and answers the
        queries the terminal is set to answer."""
        if self.master < 0:
            return
        ready, _, _ = select.select([self.master], [], [], timeout)
        while ready:
            try:
                chunk = os.read(self.master, 65536)
            except BlockingIOError:
                return
            except OSError:
                return
            if not chunk:
                return
            self.output += chunk
            self.answer_queries()
            ready, _, _ = select.select([self.master], [], [], 0)

    def answer_queries(self):
        for query, answer in list(self.answers):
            if query in self.output:
                self.answers.remove((query, answer))
                os.write(self.master, answer)

    def wait_output(self, fragment, since=0, timeout=5.0):
        deadline = time.time() + timeout * TIME_SCALE
        while fragment not in self.output[since:]:
            if time.time() > deadline:
                raise AssertionError(f"the viewer never wrote {fragment!r}")
            self.pump(0.02)

    def type(self, data):
        while data:
            try:
                written = os.write(self.master, data)
                data = data[written:]
            except BlockingIOError:
                self.pump(0.01)

    def ended(self):
        if self.status is None:
            pid, status, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status, self.rusage = status, rusage
        return self.status is not None

    def wait_end(self, timeout):
        deadline = time.time() + timeout * TIME_SCALE
        while not self.ended() and time.time() < deadline:
            self.pump(0.01)
        return self.ended()

    def cpu_seconds(self):
        with open(f"/proc/{self.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def io(self):
        with open(f"/proc/{self.pid}/io") as f:
            return {k: int(v) for k, v in (line.split(": ") for line in f.read().splitlines())}

    def hang_up(self):
        os.close(self.master)
        self.master = -1

    def close(self):
        if not self.ended():
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        if self.master >= 0:
            os.close(self.master)
        os.close(self.slave)


class PtyHarness(unittest.TestCase):
    def viewer(self, document=None, **options):
        packed = Packed(document if document is not None else command_document())
        self.addCleanup(packed.dir.cleanup)
        viewer = PtyViewer(packed.program, **options)
        self.addCleanup(viewer.close)
        if options.get("columns", 80) >= 80 and options.get("rows", 25) >= 24:
            viewer.wait_output(b"Row=0001")
        else:
            viewer.wait_output(b"needs a terminal of at least")
        viewer.pump(0.1)
        return viewer

    def assert_ends_without_spinning(self, viewer, what):
        """The viewer must end; when it does not, says whether it spins or sleeps."""
        if viewer.wait_end(3.0):
            return
        before = viewer.cpu_seconds()
        time.sleep(1.0)
        used = viewer.cpu_seconds() - before
        self.fail(f"{what}: the viewer did not end and {'spins' if used > 0.5 else 'waits'} "
                  f"({used:.2f} s of CPU in 1 s)")


class TerminalFaults(PtyHarness):
    def test_a_terminal_that_hangs_up_ends_the_viewer(self):
        # The hang-up signal ends it; where the signal was ignored or held
        # back, reads and writes fail with EIO and it ends by itself.
        cases = [
            # name,               hangup,    output read while keys go in
            ("signal",            "default", True),
            ("signal ignored",    "ignored", True),
            ("signal blocked",    "blocked", True),
            ("ignored, mid-write", "ignored", False),
        ]
        for name, hangup, read_output in cases:
            with self.subTest(name):
                viewer = self.viewer(hangup=hangup)
                if not read_output:
                    # Output nobody reads fills the terminal; the viewer
                    # is left blocked in a write when the line drops.
                    for _ in range(400):
                        try:
                            os.write(viewer.master, b"\x1b[6~\x1b[5~")
                        except BlockingIOError:
                            break
                    time.sleep(0.2)
                viewer.hang_up()
                self.assert_ends_without_spinning(viewer, name)
                if hangup == "default":
                    self.assertTrue(os.WIFSIGNALED(viewer.status))
                    self.assertEqual(os.WTERMSIG(viewer.status), signal.SIGHUP)
                else:
                    self.assertTrue(os.WIFEXITED(viewer.status), viewer.status)
                    self.assertEqual(os.WEXITSTATUS(viewer.status), 0)

    def assert_given_back(self, viewer, since, view=True, title_row=True):
        """What the viewer sent from since on gave the terminal back: the
        modes and the shell's screen, then the last view (with its title row
        where the terminal showed it), and the terminal's mode is the one it
        was found in."""
        sent = bytes(viewer.output[since:])
        self.assertIn(MODES_BACK, sent)
        tail = sent[sent.index(MODES_BACK):]
        if view:
            self.assertIn(LAST_VIEW_END, tail)
            view_bytes = tail[:tail.index(LAST_VIEW_END) + len(LAST_VIEW_END)]
            self.assertEqual(view_bytes.count(b"\r\n"), 24 if title_row else 23, view_bytes)
            self.assertEqual(b"E2E TITLE" in view_bytes, title_row)
        else:
            self.assertNotIn(b"\r\n", tail)
        self.assertEqual(termios.tcgetattr(viewer.slave), viewer.initial_mode)

    def test_signals_from_outside_give_the_terminal_back(self):
        # Every signal whose default action ends the program: the terminal
        # comes back with the last view, then the signal ends the program,
        # so that the shell reports it.
        cases = [
            # signal,              keys typed first, terminal size
            (signal.SIGTERM,       b"",              (80, 25)),
            (signal.SIGINT,        b"",              (80, 25)),
            (signal.SIGINT,        b"f",             (80, 25)),   # at a prompt
            (signal.SIGHUP,        b"\x1b[6~",       (80, 25)),
            (signal.SIGTERM,       b"",              (80, 24)),   # the 24-row view
            (signal.SIGTERM,       b"",              (40, 10)),   # the notice: no view to leave
            (signal.SIGQUIT,       b"",              (80, 25)),
            (signal.SIGUSR1,       b"",              (80, 25)),
            (signal.SIGUSR2,       b"",              (80, 25)),
            (signal.SIGALRM,       b"",              (80, 25)),
            (signal.SIGVTALRM,     b"",              (80, 25)),
            (signal.SIGPROF,       b"",              (80, 25)),
            (signal.SIGXCPU,       b"",              (80, 25)),
            (signal.SIGXFSZ,       b"",              (80, 25)),
            (signal.SIGSYS,        b"",              (80, 25)),
            (signal.SIGSEGV,       b"",              (80, 25)),
            (signal.SIGRTMIN + 3,  b"",              (80, 25)),
        ]
        for number, keys, (columns, rows) in cases:
            if number == signal.SIGSYS and WRAPPER and "valgrind" in os.path.basename(WRAPPER[0]):
                continue    # valgrind takes a SIGSYS for its own and stops on it
            name = signal.Signals(number).name if number in signal.valid_signals() and number < 32 else str(number)
            with self.subTest(signal=name, keys=keys, size=(columns, rows)):
                viewer = self.viewer(columns=columns, rows=rows)
                self.assertTrue(viewer.output.startswith(ENTER_SCREEN), viewer.output[:40])
                saved = termios.tcgetattr(viewer.slave)
                self.assertEqual(saved[3] & termios.ICANON, 0)   # the viewer runs it raw
                if keys:
                    viewer.type(keys)
                    viewer.pump(0.3 * TIME_SCALE)
                mark = len(viewer.output)
                os.kill(viewer.pid, number)
                self.assertTrue(viewer.wait_end(5.0))
                viewer.pump(0.1)
                self.assertTrue(os.WIFSIGNALED(viewer.status), viewer.status)
                self.assertEqual(os.WTERMSIG(viewer.status), number)
                self.assert_given_back(viewer, mark, view=columns >= 80, title_row=rows >= 25)

    def test_signals_started_ignored_stay_ignored(self):
        # SIGPIPE the viewer ignores itself: a print target that goes away
        # is an error of the write.
        viewer = self.viewer(ignored=(signal.SIGUSR1, signal.SIGALRM, signal.SIGTERM))
        for number in (signal.SIGUSR1, signal.SIGALRM, signal.SIGTERM, signal.SIGPIPE):
            os.kill(viewer.pid, number)
        viewer.pump(0.3 * TIME_SCALE)
        self.assertFalse(viewer.ended(), viewer.status)
        mark = len(viewer.output)
        viewer.type(b"\x1b[6~")
        self.assertTrue(wait_until(lambda: viewer.pump(0.02) or len(viewer.output) > mark))
        viewer.type(b"\x1b")
        self.assertTrue(viewer.wait_end(5.0))
        self.assertTrue(os.WIFEXITED(viewer.status) and os.WEXITSTATUS(viewer.status) == 0, viewer.status)
        self.assert_given_back(viewer, mark)

    def test_stack_exhaustion_gives_the_terminal_back(self):
        # Printing through the spooler takes the most stack: in 4 KiB, less
        # what the environment takes, the viewer runs out of it there, well
        # after taking the terminal. The crash is handled on a stack of its
        # own, which gives the terminal back. (Address randomization, which
        # moves the stack by up to 8 KiB, is off.)
        if not STACK_KB:
            self.skipTest("this run's viewers do not run on a small stack")
        folder = tempfile.mkdtemp(prefix="selfdoc-lp-")
        self.addCleanup(shutil.rmtree, folder)
        fake_spooler(folder, "cat >/dev/null")
        no_randomization = 0x0040000
        crashed = []
        for padding in (0, 256, 512, 768):
            with self.subTest(padding=padding):
                env = {"PATH": folder + ":" + os.environ["PATH"], "PADDING": "x" * padding}
                try:
                    viewer = self.viewer(env=env, stack_kb=4, personality=no_randomization)
                except AssertionError:
                    continue        # too little stack to start: nothing was taken
                mark = len(viewer.output)
                viewer.type(b"t")
                viewer.wait_output(b"ENTER:", since=mark)
                viewer.type(b"LPT1\r")
                viewer.pump(0.5 * TIME_SCALE)
                viewer.type(b"\x1b")
                self.assertTrue(viewer.wait_end(5.0))
                viewer.pump(0.1)
                self.assertEqual(termios.tcgetattr(viewer.slave), viewer.initial_mode)
                if os.WIFSIGNALED(viewer.status):
                    self.assertEqual(os.WTERMSIG(viewer.status), signal.SIGSEGV)
                    self.assert_given_back(viewer, mark)
                    crashed.append(padding)
        self.assertTrue(crashed, "the viewer never ran out of stack after taking the terminal")

    def test_suspend_gives_the_terminal_back_and_resume_takes_it_again(self):
        viewer = self.viewer()
        raw = termios.tcgetattr(viewer.slave)
        for _ in range(2):
            mark = len(viewer.output)
            os.kill(viewer.pid, signal.SIGTSTP)
            self.assertTrue(wait_until(lambda: process_state(viewer.pid) == "T"), "the viewer did not stop")
            viewer.pump(0.1)
            # Stopped: the terminal as it was found, the shell's screen back.
            self.assertEqual(termios.tcgetattr(viewer.slave), viewer.initial_mode)
            self.assertTrue(bytes(viewer.output[mark:]).endswith(MODES_BACK), viewer.output[mark:])
            mark = len(viewer.output)
            os.kill(viewer.pid, signal.SIGCONT)
            # Going on: raw again, on the alternate screen, the whole frame
            # painted anew.
            viewer.wait_output(ENTER_SCREEN, since=mark)
            viewer.wait_output(b"\x1b[2J", since=mark)
            viewer.wait_output(b"Row=0001,Col=001", since=mark)
            self.assertEqual(termios.tcgetattr(viewer.slave), raw)

    def test_continues_without_a_stop_leave_the_terminal_as_it_was(self):
        # A SIGCONT finds the terminal taken: nothing is taken again, so the
        # way out gives back the mode the viewer was started in.
        cases = [
            ("one continue",          [signal.SIGCONT]),
            ("continues in a row",    [signal.SIGCONT, signal.SIGCONT, signal.SIGWINCH, signal.SIGCONT]),
            ("stop, continue twice",  [signal.SIGTSTP, signal.SIGCONT, signal.SIGCONT, signal.SIGWINCH]),
            ("a storm",               [signal.SIGTSTP, signal.SIGCONT, signal.SIGCONT, signal.SIGWINCH] * 5),
        ]
        for name, signals in cases:
            with self.subTest(name):
                viewer = self.viewer()
                for number in signals:
                    os.kill(viewer.pid, number)
                    if number == signal.SIGTSTP:
                        wait_until(lambda: process_state(viewer.pid) == "T", 2.0)
                    viewer.pump(0.02)
                viewer.pump(0.3 * TIME_SCALE)
                mark = len(viewer.output)
                viewer.type(b"\x1b[B")             # still taking keys: the status row follows
                self.assertTrue(wait_until(lambda: viewer.pump(0.02) or len(viewer.output) > mark))
                viewer.type(b"\x1b")
                self.assertTrue(viewer.wait_end(5.0))
                self.assertTrue(os.WIFEXITED(viewer.status), viewer.status)
                self.assertEqual(termios.tcgetattr(viewer.slave), viewer.initial_mode)

    def test_a_storm_of_resizes_down_to_one_cell(self):
        viewer = self.viewer()
        rng = random.Random(11)
        sizes = [(1, 1), (0, 0), (1, 200), (200, 1), (79, 25), (80, 24), (81, 26), (500, 300)]
        for step in range(2000):
            columns, rows = sizes[step] if step < len(sizes) else (rng.randint(1, 200), rng.randint(1, 80))
            viewer.set_size(columns, rows)
            if step % 50 == 0:
                viewer.type(PGDN)
            viewer.pump(0)
        viewer.set_size(80, 25)
        viewer.pump(0.2)
        self.assertFalse(viewer.ended(), "the viewer died in the storm")
        viewer.type(b"\x1b")                  # still takes keys: Esc quits
        self.assertTrue(viewer.wait_end(5.0))
        self.assertTrue(os.WIFEXITED(viewer.status) and os.WEXITSTATUS(viewer.status) == 0, viewer.status)
        self.assertEqual(termios.tcgetattr(viewer.slave), viewer.initial_mode)


def glyph_document():
    """Box lines single and double, arrows, accented and Greek letters,
    shades: glyphs of ambiguous width and glyphs above 0x7F."""
    lines = [b"\xc9\xcd\xbb \xda\xc4\xbf \x1b\x1a\x18\x19 caf\x82 \x8e \xe0\xe1\xe3 \xb0\xb1\xb2\xdb \xb3\xba \xf8\xf1"]
    return b"\n".join(lines * 3) + b"\n" + numbered_lines(60)


class TerminalKinds(PtyHarness):
    """What the viewer writes follows what the terminal can show."""

    def test_a_terminal_that_draws_ambiguous_glyphs_wide(self):
        # The viewer asks where one such glyph left the cursor; a terminal
        # that draws it two cells wide is sent those glyphs in ASCII.
        cases = [
            # name,          answer to the position report, glyphs of ambiguous width sent
            ("wide",         b"\x1b[1;3R",                  False),
            ("narrow",       b"\x1b[1;2R",                  True),
            ("no answer",    None,                          True),
        ]
        for name, answer, ambiguous_sent in cases:
            with self.subTest(name):
                answers = [(b"\x1b[6n", answer)] if answer else []
                viewer = self.viewer(glyph_document(), answers=answers)
                viewer.pump(0.3 * TIME_SCALE)
                viewer.type(b"\x1b[6~")
                viewer.pump(0.3 * TIME_SCALE)
                frames = bytes(viewer.output[viewer.output.rindex(b"\x1b[2J"):]).decode()
                ambiguous = {c for c in frames if unicodedata.east_asian_width(c) == "A"}
                self.assertEqual(bool(ambiguous), ambiguous_sent, sorted(ambiguous))
                self.assertIn("caf", frames)
                viewer.type(b"\x1b")
                self.assertTrue(viewer.wait_end(5.0))
                self.assertTrue(os.WIFEXITED(viewer.status), viewer.status)

    def test_a_locale_that_is_not_utf8(self):
        # No byte above 0x7F (GNU screen takes 0x80 to 0x9F for controls):
        # box lines through the DEC line-drawing set, ASCII for the rest.
        cases = [
            ("LANG=C",                 {"LANG": "C"}),
            ("LC_ALL=POSIX",           {"LC_ALL": "POSIX", "LANG": "C.UTF-8"}),
            ("LC_CTYPE=en_US.ISO-8859-1", {"LC_CTYPE": "en_US.ISO-8859-1"}),
        ]
        for name, env in cases:
            with self.subTest(name):
                viewer = self.viewer(glyph_document() + every_byte_document(), env=env)
                for key in (b"\x1b[C", b"\x1b[4~", b"\x1b[1~", b"f\xc3\xa9x\r", b"\x1b[6~"):
                    viewer.type(key)
                    viewer.pump(0.1)
                viewer.type(b"\x1b")
                self.assertTrue(viewer.wait_end(5.0))
                above = sorted({b for b in viewer.output if b >= 0x80})
                self.assertEqual(above, [])
                self.assertIn(b"Keys=^,v,>,<,PgUp", viewer.output)
                # The line-drawing set is used, and left with the ASCII set
                # selected.
                last = viewer.output.rindex(b"\x1b(0")
                self.assertIn(b"\x1b(B", viewer.output[last:])


class ScreenUnderFaults(ScreenHarness):
    def test_resizes_down_to_one_cell_then_the_right_screen(self):
        s = self.start_document(command_document())
        rng = random.Random(5)
        keys = []
        sizes = [(1, 1), (2, 1), (1, 2), (80, 24), (79, 25), (80, 25), (1, 1), (300, 90)]
        sizes += [(rng.randint(1, 160), rng.randint(1, 60)) for _ in range(150)]
        for step, (columns, rows) in enumerate(sizes):
            s.resize(columns, rows)
            if step % 10 == 0:
                # Keys count only where the screen shows: the key goes in
                # once the viewer has drawn it at a size that fits.
                s.resize(max(columns, 80), max(rows, 25))
                self.wait_status("Row=")
                key = rng.choice(["NPage", "Down", "Right", "Up"])
                s.keys(key)
                keys.append(key)
        s.resize(80, 25)
        self.assert_screen_is_preview(keys)

    def test_the_screen_and_the_keys_after_a_suspend(self):
        s = self.start_document(command_document())
        s.keys("Down")
        self.wait_status("Row=0002")
        pid = self.viewer_pid()
        os.kill(pid, signal.SIGTSTP)
        self.assertTrue(wait_until(lambda: process_state(pid) == "T"), "the viewer did not stop")
        self.assertTrue(wait_until(lambda: self.alternate_on() == "0"), "the shell's screen did not come back")
        os.kill(pid, signal.SIGCONT)
        s.keys("Down", "Down")
        self.assert_screen_is_preview(["Down", "Down", "Down"])
        self.assertEqual(self.alternate_on(), "1")

    def test_keys_while_the_terminal_is_too_small_are_dropped_but_esc_quits(self):
        s = self.start_document(command_document())
        s.keys("Down")
        self.wait_status("Row=0002")
        s.resize(60, 20)
        s.wait_for(lambda rows: rows[0].startswith("viewer needs a terminal of at least 80 x 24"))
        s.keys("NPage", "NPage", "Down", "F", "x", "Enter")
        time.sleep(0.3 * TIME_SCALE)
        s.resize(80, 25)
        self.assert_screen_is_preview(["Down"])
        s.resize(60, 20)
        s.wait_for(lambda rows: rows[0].startswith("viewer needs a terminal of at least 80 x 24"))
        s.keys("Escape")
        s.wait_for(lambda rows: any("EXITED:0" in row for row in rows))

    def test_ten_thousand_keys_typed_ahead(self):
        s = self.start_document(command_document())
        rng = random.Random(3)
        moves = ["Down"] * 4 + ["Up"] * 3 + ["NPage", "PPage", "Right", "Left", "Home", "End", "F1", "F3",
                                             "F7", "F5", "M-c", "Space"]
        keys = []
        while len(keys) < 10000:
            roll = rng.random()
            if roll < 0.02:
                keys += ["n", *str(rng.randint(1, 230)), "Enter"]        # go to line
            elif roll < 0.03:
                keys += ["f", *rng.choice(["line", "mark", "colour", "abc"]), "Enter"]
            else:
                keys.append(rng.choice(moves))
        keys = keys[:10000]
        if keys[-1] in ("n", "f"):
            keys[-1] = "Down"
        for at in range(0, len(keys), 1000):
            s.keys(*keys[at:at + 1000])
        self.assert_screen_is_preview(keys, timeout=60.0)

    def test_holding_page_down_never_leaves_the_screen_behind(self):
        # 6,500 numbered lines are 295 pages: the page changes on every key.
        s = self.start_document(b"".join(b"%d\n" % i for i in range(1, 6501)))
        pid = self.viewer_pid()
        s.wait_stable()

        def io():
            with open(f"/proc/{pid}/io") as f:
                return {k: int(v) for k, v in (line.split(": ") for line in f.read().splitlines())}

        read_before = io()["rchar"]
        presses = 250
        for _ in range(presses):
            s.keys("NPage")
        # From the moment the viewer has read the last key, it draws one
        # frame at most: the one that shows it. (A wrapper reads files of
        # its own, so there the count is not kept.)
        taken = wait_until(lambda: io()["rchar"] - read_before >= presses * len(PGDN) and io(), 10.0,
                           step=0.001)
        self.assertTrue(taken, "the viewer never read all the keys")
        self.assert_screen_is_preview(["NPage"] * presses)
        s.wait_stable()
        if not WRAPPER:
            self.assertLessEqual(io()["syscw"] - taken["syscw"], 1)


def long_line_document():
    """The longest single line the segment holds, with colour codes."""
    body = bytearray()
    pattern = b"0123456789~1Eabcdefghij~07ABCDEFGHIJ~~~#4" + bytes(range(0x80, 0x100, 3))
    # 12 header bytes, CR LF and a line-table word for the line and for the
    # 11-byte end-of-file line.
    room = BLOCK_ROOM - 12 - 2 - 2 - (11 + 2)
    while len(body) < room:
        body += pattern
    del body[room:]
    while body.endswith(b"~") or body[-2:-1] == b"~" or body[-3:-2] == b"~":
        body[-1:] = b"x"
        body = body.rstrip(b"~")
        body += b"x" * (room - len(body))
    return bytes(body) + b"\n"


def one_byte_lines():
    """As many one-byte lines as the segment holds: each costs its byte,
    CR LF and a line-table word."""
    count = (BLOCK_ROOM - 12 - (11 + 2)) // 5
    return b"".join(bytes([0x41 + i % 26]) + b"\n" for i in range(count)), count


def every_byte_document():
    lines = []
    for start in range(0, 256, 32):
        row = bytes(b for b in range(start, start + 32) if b not in (0x0A, 0x0D, 0x1A, 0x7E))
        lines.append(row)
    lines.append(bytes(range(0, 256)).replace(b"\n", b"").replace(b"\r", b"").replace(b"\x1a", b"")
                 .replace(b"~", b"~~"))
    lines.append(b"\x1b]0;TITLE CHANGED\x07\x1b]2;AND AGAIN\x1b\\\x1b[?1049h\x1b[?1000h\x1b[?25l")
    lines.append(b"\x1bc\x1b[6n\x1b[2J\x1b[H\x1b(0qqq\x1b[4h\x1b[?7l\x1b=\x1b[?1h\x0e\x0f")
    lines.append(b"\x9b2J\x9d0;C1 TITLE\x9c\x90q\x9c\x1bP+q544e\x1b\\\x07\x08\x08\x08\x0b\x0c\x7f")
    return b"\n".join(lines * 3) + b"\n"


def markup_document():
    """Colour codes, marks and escaped tildes at every glyph offset around
    the 80-glyph row and the 20-column sideways step; some lines nothing
    but markup."""
    lines = []
    for offset in list(range(16, 24)) + list(range(36, 44)) + list(range(74, 86)) + list(range(96, 104)):
        for markup in (b"~4F", b"~#5", b"~~", b"~1E~#2~~~70"):
            lines.append(b"x" * offset + markup + b"y" * 10 + b"~07")
    lines.append(b"~1E~2F~3C~#1~~~#2~~~4E~5D~#3~6B~7A~~~8F~9E~AD~BC~CB~DA~E9~F8~07" * 3)
    lines.append(b"~#9~#0~#1" * 30)
    lines.append(b"~~" * 150)
    lines.append(b"~1E" * 400)
    lines.append(b"\x1b~1E\x1b[31m~#4\x1b~~\x1b[0m" * 40)
    return b"\n".join(lines) + b"\n"


def packs(document, encoding="cp437"):
    """Whether the document fits the classic layout's one segment."""
    with tempfile.NamedTemporaryFile(prefix="selfdoc-fit-") as f:
        f.write(document)
        f.flush()
        return subprocess.run([e2e_support.PROGRAMS["mkselfdoc"], "check", f.name, "--encoding", encoding,
                               "--layout", "classic"] + e2e_support.AS_WRITTEN,
                              capture_output=True).returncode == 0


class HostileDocuments(ScreenHarness):
    """Whatever the document holds, the terminal shows the in-memory PC cell
    for cell and its own state never changes."""

    def check_document(self, document, key_runs, encoding=None):
        s = self.start_document(document, encoding)
        s.wait_stable()
        state = self.terminal_state()
        keys = []
        for run in key_runs:
            keys += run
            s.keys(*run)
            self.assert_screen_is_preview(keys)
            self.assertEqual(self.terminal_state(), state)
        return s

    def test_every_byte_value(self):
        self.check_document(every_byte_document(), [[], ["Right"], ["Right"] * 12, ["End"], ["Home", "Down"]],
                            encoding="cp437")

    def test_the_longest_line_the_segment_holds(self):
        document = long_line_document()
        self.assertGreater(len(document), 57000)
        self.assertFalse(packs(b"x" + document))    # one byte more does not fit
        self.check_document(document, [[], ["Right"], ["Right"] * 3, ["Right"] * 60, ["Left"], ["End"]],
                            encoding="cp437")

    def test_as_many_one_byte_lines_as_fit(self):
        document, count = one_byte_lines()
        self.assertGreater(count, 11000)   # 15,000 would need 75,000 bytes
        self.assertFalse(packs(b"x\n" + document))
        self.check_document(document, [[], ["End"], ["PPage"], ["n", "9", "9", "9", "9", "Enter"],
                                       ["NPage"] * 3, ["Home"]], encoding="cp437")

    def test_markup_at_every_offset_around_the_row_and_the_step(self):
        runs = [[], ["Right"], ["Right"], ["Right"], ["Right"], ["Right"], ["NPage"], ["Left"] * 2,
                ["NPage"], ["F2"], ["F9"], ["End"], ["Right"] * 3]
        self.check_document(markup_document(), runs)


def kill_group(pgid):
    """Ends a process group that may be gone already. Not by the kill
    command: procps-ng's takes part of a negative number for an option
    ("kill -KILL -99999" signals the group 9), and one of them can reach
    every process there is."""
    try:
        os.killpg(pgid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def fake_spooler(folder, body):
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "lp")
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, 0o755)


class PrintFaults(ScreenHarness):
    """A print that cannot be done is said on the status row, in place of
    the key list, until the next key, which is carried out as usual; the
    view stays as it was and the viewer goes on working."""

    def print_to(self, target, fails, env=None, timeout=5.0, document=None):
        s = self.start_document(document or command_document(), env=env)
        s.keys("NPage")
        self.wait_status("Row=0023")
        state = self.terminal_state()
        s.keys("t")
        s.wait_for(lambda r: "ENTER:" in r[5])
        s.literal(target)
        s.keys("Enter")
        keys = ["NPage", "t", f"'{target}'", "Enter"]
        self.assert_screen_is_preview(keys, timeout=timeout, print_fails=fails)
        s.keys("Up")                            # the keyboard still works
        self.assert_screen_is_preview(keys + ["Up"], timeout=timeout, print_fails=fails)
        self.assertEqual(self.terminal_state(), state)
        return s

    def test_targets_that_cannot_be_written(self):
        folder = tempfile.mkdtemp(prefix="selfdoc-print-")
        self.addCleanup(shutil.rmtree, folder)
        locked = os.path.join(folder, "locked.txt")
        with open(locked, "w") as f:
            f.write("keep")
        os.chmod(locked, stat.S_IRUSR)
        fifo = os.path.join(folder, "fifo")
        os.mkfifo(fifo)
        cases = [
            # name,              target,                                trouble,     runs as root
            ("a full disk",      "/dev/full",                           "disk-full", True),
            ("a read-only file", locked,                                "denied",    False),
            ("a folder",         folder,                                "folder",    True),
            ("a missing folder", os.path.join(folder, "none", "x.txt"), "not-found", True),
            ("a FIFO, no reader", fifo,                                 "no-reader", True),
        ]
        for name, target, trouble, as_root in cases:
            with self.subTest(name):
                if not as_root and os.geteuid() == 0:
                    continue    # root writes read-only files
                self.print_to(target, trouble)
                if target == locked:
                    with open(locked) as f:
                        self.assertEqual(f.read(), "keep")
        self.assertFalse(os.path.exists(os.path.join(folder, "none")))
        self.assertEqual(sorted(os.listdir(folder)), ["fifo", "locked.txt"])

    def test_a_spooler_that_fails_or_stops_reading(self):
        if os.path.exists("/dev/lp0"):
            self.skipTest("this machine has a parallel port")
        rude = "echo out; echo err >&2; printf '\\033]0;LP\\007\\033[?1049h' >/dev/tty; stty sane </dev/tty"
        cases = [
            ("fails at once",            "exit 1",                                      "spooler-failed"),
            ("fails, reading nothing",   f"{rude}; exit 1",                             "spooler-failed"),
            ("reads, then fails",        f"cat >/dev/null; {rude}; exit 7",             "spooler-failed"),
            ("never reads",              "exec sleep 1000",                             "stalled"),
            ("stops reading",            "head -c 100 >/dev/null; trap '' TERM; sleep 1000", "stalled"),
        ]
        for name, body, trouble in cases:
            with self.subTest(name):
                bin_dir = tempfile.mkdtemp(prefix="selfdoc-lp-")
                self.addCleanup(shutil.rmtree, bin_dir)
                fake_spooler(bin_dir, body)
                s = self.print_to("LPT1", trouble, env={"PATH": bin_dir + ":" + os.environ["PATH"]}, timeout=20.0)
                s.keys("Escape")                # and it still quits as it should
                s.wait_for(lambda r: any(line.startswith("EXITED:0") for line in r), 10.0)

    def test_a_spooler_with_the_whole_job_is_left_to_finish(self):
        if os.path.exists("/dev/lp0"):
            self.skipTest("this machine has a parallel port")
        bin_dir = tempfile.mkdtemp(prefix="selfdoc-lp-")
        self.addCleanup(shutil.rmtree, bin_dir)
        job, pid_file = os.path.join(bin_dir, "job"), os.path.join(bin_dir, "pid")
        fake_spooler(bin_dir, f"echo $$ > {pid_file}; trap '' TERM; cat > {job}.part; sleep 8; mv {job}.part {job}")
        s = self.print_to("LPT1", None, env={"PATH": bin_dir + ":" + os.environ["PATH"]}, timeout=20.0)
        pid = int(open(pid_file).read())
        self.addCleanup(kill_group, pid)
        s.keys("Escape")
        s.wait_for(lambda r: any(line.startswith("EXITED:0") for line in r), 10.0)
        # The viewer has quit; lp still finishes the job.
        self.assertTrue(wait_until(lambda: os.path.exists(job), 20.0))
        with open(job, "rb") as f:
            self.assertEqual(f.read().count(b"\n"), 201)

    def test_printing_to_the_terminal_paints_the_whole_frame_again(self):
        # A document that would retitle the window and clear the screen if
        # its bytes were sent to the terminal as they are.
        document = b"\x1b]2;INJECTED\x07\x1b[2J\x1b[H" + command_document()
        s = self.print_to("/dev/tty", None, document=document)
        self.assertNotIn("INJECTED", self.terminal_state())
        self.assertEqual(s.text()[24][:9], "Esc=Quit,")


if __name__ == "__main__":
    e2e_support.main()
