#!/usr/bin/python3
"""What a document far past the classic room costs: an 8.4 MB changelog
(this machine's own changelogs put together, or a generated one where they
are absent) packed in the large layout.

A benchmark, not a test: it prints figures and asserts nothing.

  - pack: the time of mkselfdoc pack (median of --runs), and the sizes of
    the Linux and Windows programs and of the page next to the document's;
  - the first screen in an 80 x 25 pseudo-terminal, from the spawn to the
    last byte of the first burst, for the large document and for a small
    one in the same large viewer and in the classic viewer (medians);
  - the bytes of PgDn, Down and PgDn again, for the small document in
    either viewer (the same screens, the same bytes) and the large one;
  - the viewer's resident memory after the first screen and after End and
    a search through the whole document, next to the document's size;
  - the core's own figures (large_search_bench): building the block and
    its line table, End, a search that reads every byte, a wrapping one.

Usage: large_bench.py --mkselfdoc PATH --search-bench PATH [--runs N]
"""

import argparse
import glob
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

from terminal_bench import KEY_ESC, Program, Session, first_screen_time, measure_moves, program_env

SIZE = 8_400_000


def changelog_text():
    """This machine's largest changelogs, put together up to SIZE bytes, cut
    at a line's end; generated lines where they do not reach it."""
    logs = sorted(glob.glob("/usr/share/doc/*/changelog*.gz"), key=os.path.getsize, reverse=True)
    text = bytearray()
    sizes = set()
    for path in logs[:20]:
        # Packages of one source share a changelog: each once.
        if len(text) >= SIZE or os.path.getsize(path) in sizes:
            continue
        sizes.add(os.path.getsize(path))
        try:
            with gzip.open(path) as f:
                text += f.read()
        except OSError:
            continue
    n = 0
    while len(text) < SIZE:
        n += 1
        text += f"  * Entry {n}: fixed the {n % 97}th case of item {n * 7919 % 100003}\n".encode()
    del text[SIZE:]
    return bytes(text[:text.rfind(b"\n") + 1]).replace(b"\r", b"")


def pack(mkselfdoc, source, output, *options):
    started = time.monotonic()
    subprocess.run([mkselfdoc, "pack", source, "-o", output, *options], check=True, capture_output=True)
    return (time.monotonic() - started) * 1000.0


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None


def memory_figures(program, env):
    session = Session([program], env, 0.15)
    try:
        session.burst(need_text=True)
        first = resident_kib(session.pid)
        session.key(b"\x1bOF" if session.application_cursor() else b"\x1b[F")
        session.key(b"f")
        for c in b"#nowhere#":
            os.write(session.fd, bytes([c]))
        session.key(b"\r")
        after = resident_kib(session.pid)
    finally:
        session.close(KEY_ESC)
    return first, after


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--search-bench", required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    work = tempfile.TemporaryDirectory(prefix="selfdoc-large-bench-")
    large_source = os.path.join(work.name, "changelog.txt")
    with open(large_source, "wb") as f:
        f.write(changelog_text())
    small_source = os.path.join(work.name, "small.txt")
    with open(small_source, "wb") as f:
        f.write(b"".join(f"line {i} of a small document\n".encode() for i in range(1, 400)))
    large = os.path.join(work.name, "large")
    small_large = os.path.join(work.name, "small-large")
    small_classic = os.path.join(work.name, "small-classic")

    pack_times = [pack(args.mkselfdoc, large_source, large) for _ in range(args.runs)]
    pack(args.mkselfdoc, small_source, small_large, "--layout", "large")
    pack(args.mkselfdoc, small_source, small_classic)
    document_bytes = os.path.getsize(large_source)
    with open(large_source, "rb") as f:
        line_count = f.read().count(b"\n")
    print(f"8.4 MB document: {document_bytes:,} bytes in {line_count:,} lines")
    print(f"  pack:                 {statistics.median(pack_times):8.1f} ms median of {args.runs} "
          f"(budget 1,000 ms)")
    print(f"  program:              {os.path.getsize(large):,} bytes "
          f"({os.path.getsize(large) - document_bytes:+,} next to the document)")
    info = subprocess.run([args.mkselfdoc, "info", large], check=True, capture_output=True, text=True).stdout
    print("  " + next(line for line in info.splitlines() if line.startswith("layout:")))
    for target, name in (("windows", "LARGE.EXE"), ("html", "large.html")):
        output = os.path.join(work.name, name)
        run = subprocess.run([args.mkselfdoc, "pack", large_source, "--target", target, "-o", output],
                             capture_output=True)
        if run.returncode == 0:
            print(f"  {target + ':':21s} {os.path.getsize(output):,} bytes "
                  f"({os.path.getsize(output) / document_bytes:.2f}x the document)")

    env = program_env(work.name)
    print("first screen, median of", args.runs, "runs:")
    figures = {}
    for name, program in (("8.4 MB, large viewer", large), ("small, large viewer", small_large),
                          ("small, classic viewer", small_classic)):
        times = [first_screen_time(Program(name, [program], KEY_ESC), env, 0.15) for _ in range(args.runs)]
        figures[name] = statistics.median(t for t in times if t is not None)
        print(f"  {name:24s} {figures[name]:7.2f} ms")
    print(f"  8.4 MB next to small in the large viewer: "
          f"{figures['8.4 MB, large viewer'] / figures['small, large viewer']:.2f}x (budget 1.2x)")

    print("bytes of a move (PgDn, Down, PgDn):")
    for name, program in (("small, classic viewer", small_classic), ("small, large viewer", small_large),
                          ("8.4 MB, large viewer", large)):
        results, _ = measure_moves(Program(name, [program], KEY_ESC), env, 0.15, False)
        print(f"  {name:24s} " + ", ".join(str(count) for _, count, *_ in results))

    first, after = memory_figures(large, env)
    print(f"resident memory of the 8.4 MB viewer: {first:,} KiB at the first screen, {after:,} KiB after "
          f"End and a search through it all ({document_bytes // 1024:,} KiB of document)")
    sys.stdout.flush()
    subprocess.run([args.search_bench, large_source, str(args.runs)], check=True)


if __name__ == "__main__":
    main()
