#!/usr/bin/python3
"""What an HTML document weighs and how quickly it shows, in headless
chromium.

A benchmark, not a test: it prints figures and asserts nothing.

For three documents (the built-in manual, 40 KB of prose, 40 KB of a ruled
table, the same as the terminal benchmark's) it packs an HTML page with
mkselfdoc pack --target html and prints:

  - the page's size next to the document's and next to the 150 KB
    (150,000 bytes) a page of a 40 KB document may take, and what it is
    made of: the WebAssembly module, the segment's pieces, the script, the
    style sheet and the markup around them (base64 as the page holds them);
  - with chromium (Debian's, found on PATH or given with --chromium): the
    time from the start of the page's navigation to its first screen
    (median and minimum of --runs loads, each in a new tab), and the time
    the page takes for one key, from the keydown to the screen shown
    (median and maximum of PgDn and PgUp in turns, --keys of them).

Usage: html_bench.py --mkselfdoc PATH [--manual PATH] [--chromium PATH]
                     [--runs N] [--keys N]
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "programs", "browser"))

from bench_documents import prose_lines, table_lines, write_lines  # noqa: E402
from browser_keys import token_events  # noqa: E402
from devtools import Chromium, find_chromium  # noqa: E402

LIMIT = 150_000

# Notes when the page's first screen is up, and times every key from the
# first listener of its keydown to the last.
TIMING = """
window.benchFirstScreen = null;
new MutationObserver(() => {
  if (document.body && document.body.dataset.state === 'running' && window.benchFirstScreen === null)
    window.benchFirstScreen = performance.now();
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['data-state']});
window.benchKeys = [];
addEventListener('keydown', () => { window.benchKeyStart = performance.now(); }, true);
document.addEventListener('DOMContentLoaded', () => {
  addEventListener('keydown', () => { window.benchKeys.push(performance.now() - window.benchKeyStart); });
});
"""

# PgDn and PgUp as the browser tests type them; they type no text.
KEYS = {name: {k: v for k, v in token_events(name)[0].items() if k != "text"} for name in ("NPage", "PPage")}


def parts(page):
    """The bytes of each part of a page as it holds them."""
    module = re.search(r'<script type="application/wasm" id="viewer-module">([^<]*)</script>', page)
    pieces = re.findall(r'<script type="application/octet-stream" class="segment-piece"[^>]*>([^<]*)</script>',
                        page)
    style = re.search(r"<style>(.*?)</style>", page, re.S)
    script = page[page.rindex("<script>") + 8:page.rindex("</script>")]
    sizes = {"module": len(module.group(1)), "segment pieces": sum(len(p) for p in pieces),
             "script": len(script.encode()), "style": len(style.group(1).encode())}
    sizes["markup"] = len(page.encode()) - sum(sizes.values())
    return sizes


def pack(mkselfdoc, source, page, title):
    subprocess.run([mkselfdoc, "pack", source, "--target", "html", "-o", page, "--title", title], check=True,
                   capture_output=True)
    with open(page, encoding="utf-8") as f:
        return f.read()


def time_page(browser, url, runs, keys):
    """First-screen times over runs loads, and key times of the last one (ms)."""
    first = []
    key_times = []
    for _ in range(runs):
        page = browser.open_page()
        page.call("Page.enable")
        page.call("Page.addScriptToEvaluateOnNewDocument", {"source": TIMING})
        page.call("Page.navigate", {"url": url})
        first.append(page.wait_for("window.benchFirstScreen"))
        key_times = []
        for n in range(keys):
            event = KEYS["NPage" if n % 2 == 0 else "PPage"]
            page.call("Input.dispatchKeyEvent", dict(event, type="rawKeyDown"))
            page.call("Input.dispatchKeyEvent", dict(event, type="keyUp"))
        key_times = page.evaluate("window.benchKeys")
        page.call("Page.close")
    return first, key_times


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--mkselfdoc", required=True)
    parser.add_argument("--manual", default=os.path.join(here, "..", "src", "document", "manual.txt"))
    parser.add_argument("--chromium", default=find_chromium())
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--keys", type=int, default=40)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="selfdoc-html-bench-")
    try:
        documents = [("built-in manual", args.manual)]
        for name, lines in [("40 KB prose", prose_lines(40 * 1024, seed=1)),
                            ("40 KB table", table_lines(40 * 1024, seed=2))]:
            path = os.path.join(work, name.replace(" ", "-") + ".txt")
            write_lines(path, lines)
            documents.append((name, path))

        print("HTML documents: sizes (bytes)")
        print(f"  {'document':<16} {'text':>7} {'page':>8} {'of 150 KB':>10}   "
              "module  pieces  script  style  markup")
        pages = []
        for name, source in documents:
            page_path = os.path.join(work, os.path.basename(source) + ".html")
            page = pack(args.mkselfdoc, source, page_path, name)
            size = os.path.getsize(page_path)
            p = parts(page)
            print(f"  {name:<16} {os.path.getsize(source):>7} {size:>8} {100 * size / LIMIT:>9.1f}%   "
                  f"{p['module']:>6}  {p['segment pieces']:>6}  {p['script']:>6}  {p['style']:>5}  {p['markup']:>6}")
            pages.append((name, page_path))

        if not args.chromium or not shutil.which(args.chromium):
            print("chromium not found: no times (Debian: apt-get install chromium)")
            return 0
        browser = Chromium(args.chromium)
        try:
            print(f"\nIn headless chromium ({args.runs} loads; {args.keys} keys, PgDn and PgUp in turns), ms")
            print(f"  {'document':<16} {'first screen median':>20} {'min':>7}   {'key median':>10} {'max':>7}")
            for name, page_path in pages:
                first, keys = time_page(browser, "file://" + page_path, args.runs, args.keys)
                print(f"  {name:<16} {statistics.median(first):>20.1f} {min(first):>7.1f}   "
                      f"{statistics.median(keys):>10.2f} {max(keys):>7.2f}")
        finally:
            browser.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
