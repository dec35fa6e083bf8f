#!/usr/bin/python3
"""The DOS viewer's code reads no byte of its own segment: CS holds the
code alone, and every constant the code reads lies in the data segment,
reached through DS (or SS and ES, the same segment). Checked on the linked
viewer, its relocations kept (ld --emit-relocs), disassembled as real-mode
code: no instruction names CS for its memory operand, and every address of
the code segment that an instruction carries is a branch or the address of
a function handed on as a value, never a memory operand nor the address of
a table read later.

Usage: code_segment_test.py --objdump PATH --viewer selfdoc-dos.elf
"""

import argparse
import re
import subprocess
import sys
import unittest

ARGS = None
INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\t(.*)$")
RELOCATION = re.compile(r"^\s*([0-9a-f]+): (R_386_\w+)\t(\S+)")
SYMBOL = re.compile(r"^([0-9a-f]{8}) (.{7}) (\S+)\t[0-9a-f]{8} (\S+)$")
IMMEDIATE = re.compile(r"^\$0x([0-9a-f]+),")


def objdump(*arguments):
    return subprocess.run([ARGS.objdump, *arguments, ARGS.viewer], capture_output=True, check=True,
                          text=True).stdout


class CodeSegment(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.sections = {}  # symbol -> the section it lies in
        cls.functions = set()  # the addresses functions begin at
        for line in objdump("-t").splitlines():
            match = SYMBOL.match(line)
            if match:
                cls.sections[match.group(4)] = match.group(3)
                if match.group(2).strip().endswith("F"):
                    cls.functions.add(int(match.group(1), 16))
        start = next(line.split()[0] for line in objdump("-t").splitlines()
                     if line.endswith(" dos_start_viewer"))
        # From the start-up routine on: what lies before it is the entry, text and record.
        cls.listing = objdump("-dr", "-m", "i8086", "--no-show-raw-insn", "-j", ".code",
                              f"--start-address=0x{start}").splitlines()

    def test_the_code_is_there(self):
        instructions = [line for line in self.listing if INSTRUCTION.match(line)]
        self.assertGreater(len(instructions), 1000)
        self.assertIn("dos_main", self.sections)
        self.assertEqual(self.sections["dos_main"], ".code")
        self.assertEqual(self.sections["_ZN7selfdoc16command_table_ofINS_12ClassicWordsEEE"], ".data")

    def test_no_memory_operand_names_the_code_segment(self):
        for line in self.listing:
            match = INSTRUCTION.match(line)
            if match:
                self.assertNotIn("%cs:", match.group(2), line)

    def test_code_addresses_are_branches_or_values(self):
        checked = 0
        instruction = ""
        for line in self.listing:
            match = INSTRUCTION.match(line)
            if match:
                instruction = match.group(2)
                continue
            match = RELOCATION.match(line)
            if not match:
                continue
            kind, target = match.group(2), match.group(3).split("+")[0].split("-")[0]
            if self.sections.get(target, target) != ".code" or kind.startswith("R_386_PC"):
                continue
            checked += 1
            with self.subTest(instruction=instruction):
                # The address is the source, an immediate, stored or passed on.
                operands = instruction.split(None, 1)[1] if " " in instruction else ""
                value = IMMEDIATE.match(operands + ",")
                self.assertTrue(value, instruction)
                self.assertTrue(int(value.group(1), 16) in self.functions, instruction)
        self.assertGreater(checked, 0, "the prompts' finishing functions are handed on by address")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--viewer", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
