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
    (median and maximum of PgDn and PgUp in turns, --keys of them);
  - what axe-core (the tests' pinned npm package, run inside the page)
    finds on the manual's page, by impact;
  - Lighthouse's scores (the benchmark's pinned npm package, run against
    the same chromium, the pages served over http on the loopback):
    performance, accessibility and best practices, mobile (its default:
    a phone's screen, a slow network and a CPU four times slower) and
    desktop. They move with the machine's load by a few points.

scripts/install-deps --tests and --bench install the npm packages; a part
whose package or node is missing says so and is left out.

Usage: html_bench.py --mkselfdoc PATH [--manual PATH] [--chromium PATH]
                     [--runs N] [--keys N]
"""

import argparse
import functools
import http.server
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "programs", "browser"))

from bench_documents import prose_lines, table_lines, write_lines  # noqa: E402
from browser_keys import token_events  # noqa: E402
from browser_tabs import Engine, wait_for  # noqa: E402
from devtools import Chromium, find_chromium  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
AXE = os.path.join(HERE, "..", "tests", "programs", "browser", "node_modules", "axe-core", "axe.min.js")
LIGHTHOUSE = os.path.join(HERE, "node_modules", ".bin", "lighthouse")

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


def axe_figures(chromium, url):
    """What axe-core finds on the page: violations by impact, the rules that
    pass, and those it leaves to a person."""
    with open(AXE, encoding="utf-8") as f:
        axe = f.read()
    engine = Engine("chromium", chromium)
    try:
        tab = engine.open(url, 1280, 800)
        wait_for(tab, "document.body && document.body.dataset.state === 'running'")
        tab.execute(axe)
        return tab.evaluate("axe.run(document).then(r => ({violations: r.violations.map(v => [v.id, v.impact]),"
                            " passes: r.passes.length, incomplete: r.incomplete.map(v => v.id)}))", wait=True)
    finally:
        engine.close()


class Served:
    """A folder over http on the loopback, for Lighthouse."""

    def __init__(self, folder):
        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=folder))
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def lighthouse_scores(chromium, url, desktop, work):
    """Lighthouse's performance, accessibility and best-practices scores (0-100)."""
    report = os.path.join(work, "lighthouse.json")
    flags = "--headless --disable-gpu" + (" --no-sandbox" if os.geteuid() == 0 else "")
    command = [LIGHTHOUSE, url, "--quiet", "--output=json", f"--output-path={report}", f"--chrome-flags={flags}",
               "--only-categories=performance,accessibility,best-practices"]
    if desktop:
        command.append("--preset=desktop")
    subprocess.run(command, check=True, capture_output=True, env=dict(os.environ, CHROME_PATH=chromium), timeout=300)
    with open(report, encoding="utf-8") as f:
        categories = json.load(f)["categories"]
    return [round(100 * categories[name]["score"]) for name in ("performance", "accessibility", "best-practices")]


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

        manual_url = "file://" + pages[0][1]
        if os.path.exists(AXE):
            figures = axe_figures(args.chromium, manual_url)
            impacts = {}
            for rule, impact in figures["violations"]:
                impacts.setdefault(impact, []).append(rule)
            print(f"\naxe-core on the manual's page: {figures['passes']} rules pass; violations: "
                  f"{', '.join(f'{k} {v}' for k, v in impacts.items()) or 'none'}; "
                  f"left to a person: {', '.join(figures['incomplete']) or 'none'}")
        else:
            print("\naxe-core not installed: no figures (scripts/install-deps --tests)")

        if os.path.exists(LIGHTHOUSE) and shutil.which("node"):
            served = Served(work)
            try:
                print("\nLighthouse (performance / accessibility / best practices)")
                print(f"  {'document':<16} {'mobile':>16} {'desktop':>16}")
                for name, page_path in pages[:2]:
                    url = served.url + os.path.basename(page_path)
                    mobile, desktop = (lighthouse_scores(args.chromium, url, preset, work) for preset in (False, True))
                    print(f"  {name:<16} {' / '.join(map(str, mobile)):>16} {' / '.join(map(str, desktop)):>16}")
            finally:
                served.close()
        else:
            print("\nLighthouse not installed: no scores (scripts/install-deps --bench)")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
