"""A PC under DOS, emulated for one real-mode program: a 386 (unicorn) in
real mode, with the BIOS video services of a display adapter (VGA, EGA,
CGA or MDA) on an 80 x 25 text screen, its mode, rows and blink setting, the
BIOS keyboard service on a queue of keys, and the DOS services a selfdoc
viewer calls (string output, create, open, write, close, terminate) on files
kept in memory.

The services are written from how the BIOS and DOS behave, independently of
selfdoc's own in-memory PC, so that a screen both agree on is a screen the
viewer really draws.
"""

import struct

from unicorn import Uc, UcError, UC_ARCH_X86, UC_MODE_16, UC_HOOK_INTR, UC_HOOK_CODE
from unicorn import x86_const as x86

ROWS = 25
COLUMNS = 80
PREFIX_SEGMENT = 0x1000  # where the program segment prefix is placed
MEMORY = 0x100000


class ProgramError(Exception):
    """The program did something a DOS viewer never does."""


class MzProgram:
    """An MZ executable's header fields and load module."""

    def __init__(self, data):
        if data[:2] != b"MZ":
            raise ProgramError("not an MZ executable")
        (self.last_page, self.pages, self.relocations, self.header_paragraphs,
         self.min_extra, self.max_extra, self.ss, self.sp, self.checksum,
         self.ip, self.cs, self.relocation_offset, self.overlay) = struct.unpack_from("<13H", data, 2)
        file_length = (self.pages - 1) * 512 + (self.last_page or 512)
        if file_length != len(data):
            raise ProgramError(f"header says {file_length} bytes, the file has {len(data)}")
        self.load_module = data[self.header_paragraphs * 16:]


class Screen:
    """The text screen of video page 0: cells of character and attribute."""

    def __init__(self):
        self.cells = [[[0x20, 0x07] for _ in range(COLUMNS)] for _ in range(ROWS)]
        self.row = 0
        self.column = 0

    def scroll(self, lines, top, left, bottom, right, fill, up):
        height = bottom - top + 1
        if lines == 0 or lines > height:
            lines = height
        rows = range(top, bottom + 1) if up else range(bottom, top - 1, -1)
        for row in rows:
            source = row + lines if up else row - lines
            for column in range(left, right + 1):
                if top <= source <= bottom:
                    self.cells[row][column] = list(self.cells[source][column])
                else:
                    self.cells[row][column] = [0x20, fill]

    def write(self, character, attribute, count):
        # The BIOS writes on through video memory from the cursor.
        index = self.row * COLUMNS + self.column
        for _ in range(count):
            if index >= ROWS * COLUMNS:
                break
            self.cells[index // COLUMNS][index % COLUMNS] = [character, attribute]
            index += 1

    def line_feed(self):
        if self.row + 1 < ROWS:
            self.row += 1
        else:
            fill = self.cells[self.row][self.column][1]
            self.scroll(1, 0, 0, ROWS - 1, COLUMNS - 1, fill, up=True)

    def teletype(self, character):
        if character == 0x07:
            return
        if character == 0x08:
            self.column = max(0, self.column - 1)
        elif character == 0x0D:
            self.column = 0
        elif character == 0x0A:
            self.line_feed()
        else:
            self.cells[self.row][self.column][0] = character
            self.column += 1
            if self.column == COLUMNS:
                self.column = 0
                self.line_feed()

    def raw(self):
        """Video memory's 4,000 bytes, then the cursor's row and column."""
        out = bytearray()
        for row in self.cells:
            for character, attribute in row:
                out += bytes((character, attribute))
        return bytes(out + bytes((self.row, self.column)))


class Display:
    """The display adapter: its kind, the video mode and rows it is in, and
    whether attribute bit 7 blinks. Drawing is only allowed in an 80 x 25
    text mode; a mode set to 3 (colour) or 7 (monochrome) makes one."""

    KINDS = ("vga", "ega", "cga", "mda")
    COLUMNS = {0: 40, 1: 40, 2: 80, 3: 80, 4: 40, 5: 40, 6: 80, 7: 80}

    def __init__(self, kind="vga", mode=None, rows=25, monochrome=None):
        if kind not in self.KINDS:
            raise ValueError(kind)
        self.kind = kind
        self.monochrome = kind == "mda" if monochrome is None else monochrome
        self.mode = mode if mode is not None else (7 if self.monochrome else 3)
        self.rows = rows
        self.blink = True
        self.mode_sets = []

    @property
    def has_blink_switch(self):
        return self.kind in ("vga", "ega")

    @property
    def columns(self):
        return self.COLUMNS.get(self.mode, 80)

    @property
    def rows_byte(self):
        """The BIOS data area's rows less one: kept by EGA and VGA BIOSes only."""
        return self.rows - 1 if self.kind in ("vga", "ega") else 0

    @property
    def equipment_byte(self):
        """The BIOS data area's equipment byte: display bits 4-5 (11 monochrome, 10 colour), one
        diskette drive."""
        return 0x31 if self.monochrome else 0x21

    def in_80_by_25_text(self):
        return self.mode in (2, 3, 7) and self.rows == 25

    def set_mode(self, mode):
        if mode != (7 if self.monochrome else 3):
            raise ProgramError(f"video mode {mode:02X}h set on a {self.kind.upper()}")
        self.mode_sets.append(mode)
        self.mode = mode
        self.rows = 25
        self.blink = True


class RealModePc:
    """Runs one MZ program to its end or until its keys run out."""

    def __init__(self, program_bytes, keys=(), files=None, count_instructions=False, display=None):
        self.program = MzProgram(program_bytes)
        self.screen = Screen()
        self.display = display if display is not None else Display()
        self.keys = list(keys)
        self.files = files if files is not None else {}  # upper-case name -> bytearray
        self.handles = {}
        self.next_handle = 5
        self.calls = []        # (service, function) of every call, in order
        self.video_calls = []  # (AH, AL, BL) of every video call, in order
        self.terminated = False
        self.exit_code = None
        self.keys_ran_out = False
        self.instructions = 0
        self.instructions_at_key_reads = []
        self.uc = Uc(UC_ARCH_X86, UC_MODE_16)
        self.uc.mem_map(0, MEMORY)
        self._load()
        self.uc.hook_add(UC_HOOK_INTR, self._interrupt)
        if count_instructions:
            self.uc.hook_add(UC_HOOK_CODE, self._count)

    def _load(self):
        p = self.program
        if p.relocations:
            raise ProgramError("the program has relocations")
        load_segment = PREFIX_SEGMENT + 0x10
        module = p.load_module
        # The stack segment's whole 64 KiB must be allocated; it may begin below the load segment.
        ss = p.ss - 0x10000 if p.ss >= 0x8000 else p.ss
        if (len(module) + 15) // 16 + p.min_extra < ss + 0x1000:
            raise ProgramError("the header asks for less than the whole stack segment")
        self.uc.mem_write(PREFIX_SEGMENT * 16, b"\xCD\x20" + bytes(254))  # INT 20h at PSP:0000
        self.uc.mem_write(load_segment * 16, bytes(module))
        self.uc.mem_write(0x400 + 0x10, bytes((self.display.equipment_byte,)))
        self._write_rows_byte()
        self.cs = (load_segment + p.cs) & 0xFFFF
        self.ss = (load_segment + p.ss) & 0xFFFF
        # DOS hands an MZ program DS and ES at the program prefix.
        for register, value in ((x86.UC_X86_REG_DS, PREFIX_SEGMENT), (x86.UC_X86_REG_ES, PREFIX_SEGMENT),
                                (x86.UC_X86_REG_SS, self.ss), (x86.UC_X86_REG_CS, self.cs)):
            self.uc.reg_write(register, value)
        self.uc.reg_write(x86.UC_X86_REG_ESP, p.sp)
        self.uc.reg_write(x86.UC_X86_REG_EIP, p.ip)

    def _write_rows_byte(self):
        self.uc.mem_write(0x400 + 0x84, bytes((self.display.rows_byte,)))

    def _count(self, uc, address, size, data):
        self.instructions += 1

    def run(self, limit=200_000_000):
        start = self.cs * 16 + self.program.ip
        try:
            self.uc.emu_start(start, 0xFFFFFFFF, count=limit)
        except UcError as error:
            ip = self.uc.reg_read(x86.UC_X86_REG_IP)
            raise ProgramError(f"the processor stopped at {ip:04X}: {error}") from error
        if not (self.terminated or self.keys_ran_out):
            raise ProgramError("the program neither ended nor waited for a key")
        return self

    # Registers.
    def reg(self, name):
        return self.uc.reg_read(getattr(x86, "UC_X86_REG_" + name))

    def set_reg(self, name, value):
        self.uc.reg_write(getattr(x86, "UC_X86_REG_" + name), value)

    def set_carry(self, carry):
        flags = self.reg("EFLAGS")
        self.set_reg("EFLAGS", (flags | 1) if carry else (flags & ~1))

    def _string(self, offset, end):
        """Bytes of the program's segment from offset up to the byte end."""
        data = bytearray()
        ds = self.reg("DS")
        while True:
            byte = self.uc.mem_read(ds * 16 + ((offset + len(data)) & 0xFFFF), 1)[0]
            if byte == end:
                return bytes(data)
            data.append(byte)
            if len(data) > 0x10000:
                raise ProgramError("an unterminated string")

    def _interrupt(self, uc, number, data):
        ah = self.reg("AH")
        self.calls.append((number, ah))
        if number == 0x10:
            self._video(ah)
        elif number == 0x16:
            self._keyboard(ah)
        elif number == 0x21:
            self._dos(ah)
        elif number == 0x20:
            if self.reg("CS") != PREFIX_SEGMENT:
                raise ProgramError("INT 20h with CS other than the program prefix's segment")
            self.terminated = True
            uc.emu_stop()
        else:
            raise ProgramError(f"INT {number:02X}h is no service the viewer calls")

    def _video(self, ah):
        s = self.screen
        d = self.display
        al, bl = self.reg("AL"), self.reg("BL")
        self.video_calls.append((ah, al, bl))
        if ah == 0x0F:
            self.set_reg("AX", (d.columns << 8) | d.mode)
            self.set_reg("BH", 0)
            return
        if ah == 0x00:
            d.set_mode(al & 0x7F)
            self._write_rows_byte()
            s.scroll(0, 0, 0, ROWS - 1, COLUMNS - 1, 0x07, up=True)
            s.row = s.column = 0
            return
        if ah == 0x1A:
            if d.kind == "vga" and al == 0x00:
                self.set_reg("AL", 0x1A)
                self.set_reg("BX", 0x0007 if d.monochrome else 0x0008)
            return
        if ah == 0x12:
            if d.kind in ("vga", "ega") and bl == 0x10:
                self.set_reg("BX", 0x0003 | (0x0100 if d.monochrome else 0))
                self.set_reg("CX", 0x0009)
            return
        if ah == 0x10:
            if al != 0x03:
                raise ProgramError(f"video function 10h subfunction {al:02X}h is none the viewer calls")
            if d.has_blink_switch:
                d.blink = bl != 0
            return
        if not d.in_80_by_25_text():
            raise ProgramError(f"video function {ah:02X}h in mode {d.mode:02X}h with {d.rows} rows")
        if self.reg("BH") != 0 and ah in (0x02, 0x03, 0x09, 0x0E):
            raise ProgramError("a video call for a page other than 0")
        if ah == 0x02:
            s.row, s.column = self.reg("DH"), self.reg("DL")
        elif ah == 0x03:
            self.set_reg("DX", (s.row << 8) | s.column)
            self.set_reg("CX", 0x0607)
        elif ah in (0x06, 0x07):
            s.scroll(self.reg("AL"), self.reg("CH"), self.reg("CL"), self.reg("DH"), self.reg("DL"),
                     self.reg("BH"), up=(ah == 0x06))
        elif ah == 0x09:
            s.write(self.reg("AL"), self.reg("BL"), self.reg("CX"))
        elif ah == 0x0E:
            s.teletype(self.reg("AL"))
        else:
            raise ProgramError(f"video function {ah:02X}h is none the viewer calls")

    def _keyboard(self, ah):
        if ah != 0x00:
            raise ProgramError(f"keyboard function {ah:02X}h is none the viewer calls")
        self.instructions_at_key_reads.append(self.instructions)
        if not self.keys:
            self.keys_ran_out = True
            self.uc.emu_stop()
            return
        scan, character = self.keys.pop(0)
        self.set_reg("AX", (scan << 8) | character)

    def _dos(self, ah):
        if ah == 0x09:
            for byte in self._string(self.reg("DX"), ord("$")):
                self.screen.teletype(byte)
        elif ah in (0x3C, 0x3D):
            name = self._string(self.reg("DX"), 0).decode("latin-1").upper()
            if ah == 0x3C and self.reg("CX") != 0:
                raise ProgramError("create with an attribute other than 0")
            if ah == 0x3D and self.reg("AL") != 0x02:
                raise ProgramError("open with an access mode other than 2")
            if not name or name.endswith("\\") or "?" in name:
                self.set_reg("AX", 3)
                self.set_carry(True)
                return
            if ah == 0x3C:
                self.files[name] = bytearray()
            elif name not in self.files:
                self.set_reg("AX", 2)
                self.set_carry(True)
                return
            handle = self.next_handle
            self.next_handle += 1
            self.handles[handle] = [name, 0]
            self.set_reg("AX", handle)
            self.set_carry(False)
        elif ah == 0x40:
            handle = self.handles.get(self.reg("BX"))
            if handle is None:
                self.set_reg("AX", 6)
                self.set_carry(True)
                return
            count = self.reg("CX")
            start = self.reg("DS") * 16 + self.reg("DX")
            data = bytes(self.uc.mem_read(start, count))
            name, position = handle
            content = self.files[name]
            content[position:position + count] = data
            handle[1] = position + count
            self.set_reg("AX", count)
            self.set_carry(False)
        elif ah == 0x3E:
            self.set_carry(self.handles.pop(self.reg("BX"), None) is None)
        elif ah == 0x4C:
            self.terminated = True
            self.exit_code = self.reg("AL")
            self.uc.emu_stop()
        else:
            raise ProgramError(f"DOS function {ah:02X}h is none the viewer calls")
