#!/usr/bin/python3
"""What a DOS program made by mkselfdoc costs: its size next to its
document's, and the instructions the real-mode viewer executes for one
full redraw (Home on the first page: the text window cleared, the title
row, 23 lines and the status row drawn), counted on the emulated PC of the
DOS tests. A benchmark, not a test: it prints figures and asserts nothing.

Usage: dos_bench.py --mkselfdoc PATH --screen-tool PATH --manual PATH
"""

import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "programs", "dos"))
import real_mode_pc  # noqa: E402
from dos_documents import full_size_document  # noqa: E402
from key_scripts import script_keys  # noqa: E402


def redraw_instructions(program, home):
    """Instructions between the key read that takes Home and the next one."""
    pc = real_mode_pc.RealModePc(program, home, count_instructions=True).run()
    reads = pc.instructions_at_key_reads
    return reads[0], reads[1] - reads[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--screen-tool", required=True)
    parser.add_argument("--manual", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        full_size = os.path.join(work, "full-size.txt")
        with open(full_size, "w", encoding="ascii") as f:
            f.write(full_size_document())
        home = script_keys(args.screen_tool, "Home")
        print("DOS programs (mkselfdoc pack --target dos)")
        print(f"  {'document':<34} {'document':>10} {'program':>10} {'start-up':>12} {'full redraw':>12}")
        for name, path in (("built-in manual", args.manual), ("42,098 bytes in 991 lines", full_size)):
            exe = os.path.join(work, "DOC.EXE")
            subprocess.run([args.mkselfdoc, "pack", path, "--target", "dos", "-o", exe], check=True,
                           capture_output=True)
            with open(exe, "rb") as f:
                program = f.read()
            start, redraw = redraw_instructions(program, home)
            print(f"  {name:<34} {os.path.getsize(path):>8} B {len(program):>8} B "
                  f"{start:>10} i {redraw:>10} i")
        print("  (i: instructions executed by the 386, BIOS and DOS services not counted)")


if __name__ == "__main__":
    main()
