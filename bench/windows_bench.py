#!/usr/bin/python3
"""What a Windows program made by mkselfdoc costs: its size next to its
document's, for an empty document, the built-in manual and the largest
document the segment holds, against the budget of 160 KiB; and what the
viewer's sections take. A benchmark, not a test: it prints figures and
asserts nothing.

Usage: windows_bench.py --mkselfdoc PATH --manual PATH --objdump PATH
"""

import argparse
import os
import subprocess
import tempfile

from bench_documents import fits_viewer

BUDGET = 160 * 1024


def largest_document():
    """As many lines of 76 bytes as the viewer's room holds."""
    lines = []
    line = "x" * 76
    while fits_viewer(lines + [line]):
        lines.append(line)
    return "\n".join(lines) + "\n"


def sections(objdump, program):
    out = subprocess.run([objdump, "-h", program], capture_output=True, check=True, text=True).stdout
    found = []
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[0].isdigit():
            found.append((parts[1], int(parts[2], 16)))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--manual", required=True)
    parser.add_argument("--objdump", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        empty = os.path.join(work, "empty.txt")
        open(empty, "w").close()
        largest = os.path.join(work, "largest.txt")
        with open(largest, "w", encoding="ascii") as f:
            f.write(largest_document())
        print("Windows programs (mkselfdoc pack --target windows)")
        print(f"  {'document':<34} {'document':>10} {'program':>10} {'of 160 KiB':>11}")
        exe = os.path.join(work, "DOC.EXE")
        for name, path in (("empty", empty), ("built-in manual", args.manual), ("the largest the segment holds", largest)):
            subprocess.run([args.mkselfdoc, "pack", path, "--target", "windows", "-o", exe], check=True,
                           capture_output=True)
            size = os.path.getsize(exe)
            print(f"  {name:<34} {os.path.getsize(path):>8} B {size:>8} B {100 * size / BUDGET:>9.1f} %")
        print("  sections: " + ", ".join(f"{name} {size} B" for name, size in sections(args.objdump, exe)))


if __name__ == "__main__":
    main()
