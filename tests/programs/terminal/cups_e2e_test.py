"""Printing through a real print spooler: a cupsd of the test's own with a
PDF queue as the default destination, the viewer's T, LPT1, Enter, and the
PDF's text read back. The spooler takes the system's text, so the whole
document must come out, every glyph as the screen shows it."""

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import e2e_support
from e2e_support import TmuxHarness, wait_until

CUPSD_CONF = """Listen {root}/cups.sock
LogLevel warn
WebInterface No
Browsing Off
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
"""

CUPS_FILES_CONF = """ServerRoot {root}/etc
RequestRoot {root}/spool
CacheDir {root}/cache
StateDir {root}/state
TempDir {root}/tmp
ErrorLog {root}/log/error_log
AccessLog {root}/log/access_log
PageLog {root}/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
User lp
Group lp
Sandboxing Relaxed
"""

PDF_PPD = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"


def cp437_line(start, count):
    return bytes((start + i) % 0x60 + 0xA0 if (start + i) % 2 else 0x41 + (start + i) % 26 for i in range(count))


def document():
    """Two hundred lines of box drawing, accents and every byte from 0xB0 up,
    those from 0xF0 to 0xFF among them, which a UTF-8 reading of code page
    437 would cut the job at."""
    lines = [b"\xc9" + b"\xcd" * 40 + b"\xbb", b"\xba caf\x82 na\x8bve \xf0 \xf1 \xf2 \xf3 \xf8 \xfb \xfd \xfe \xba"]
    for i in range(2, 200):
        lines.append(b"line %d " % (i + 1) + bytes(0xB0 + (i * 7 + k) % 0x4F for k in range(30)))
    return b"\n".join(lines) + b"\n"


def pdf_lines(path):
    text = subprocess.run(["pdftotext", "-layout", path, "-"], check=True, capture_output=True,
                          text=True).stdout
    return [line.rstrip() for line in text.replace("\x0c", "\n").split("\n") if line.strip()]


class PrintThroughCups(TmuxHarness):
    def start_cupsd(self):
        for tool in ("cupsd", "lpadmin", "lp", "lpstat", "pdftotext"):
            if shutil.which(tool) is None:
                self.skipTest(f"{tool} is not installed")
        if not os.path.exists(PDF_PPD) or not os.path.exists("/usr/lib/cups/backend/cups-pdf"):
            self.skipTest("no PDF queue driver (printer-driver-cups-pdf)")
        if os.geteuid() != 0:
            self.skipTest("cupsd of our own needs root")
        root = tempfile.mkdtemp(prefix="selfdoc-cups-")
        self.addCleanup(shutil.rmtree, root, True)
        for folder in ("etc", "spool", "cache", "state", "tmp", "log"):
            os.makedirs(os.path.join(root, folder))
        with open(os.path.join(root, "etc", "cupsd.conf"), "w") as f:
            f.write(CUPSD_CONF.format(root=root))
        with open(os.path.join(root, "etc", "cups-files.conf"), "w") as f:
            f.write(CUPS_FILES_CONF.format(root=root))
        subprocess.run(["chmod", "-R", "a+rwX", root], check=True)
        cupsd = subprocess.Popen(["cupsd", "-f", "-c", f"{root}/etc/cupsd.conf", "-s",
                                  f"{root}/etc/cups-files.conf"])
        self.addCleanup(lambda: (cupsd.terminate(), cupsd.wait()))
        self.env = dict(os.environ, CUPS_SERVER=f"{root}/cups.sock")
        if not wait_until(lambda: os.path.exists(f"{root}/cups.sock"), 10.0):
            self.skipTest("cupsd did not start")
        queue = subprocess.run(["lpadmin", "-p", "selfdoc-pdf", "-E", "-v", "cups-pdf:/", "-P", PDF_PPD],
                               env=self.env, capture_output=True, text=True)
        if queue.returncode != 0:
            self.skipTest("no PDF queue: " + queue.stderr.strip())
        subprocess.run(["lpadmin", "-d", "selfdoc-pdf"], env=self.env, check=True, capture_output=True)

    def completed_jobs(self):
        return subprocess.run(["lpstat", "-W", "completed", "-o"], env=self.env, capture_output=True,
                              text=True).stdout.split()

    def test_the_whole_document_prints_with_its_glyphs(self):
        self.start_cupsd()
        before = set(glob.glob(os.path.expanduser("~/PDF/stdin-job_*.pdf")))
        s = self.start(document(), env={"CUPS_SERVER": self.env["CUPS_SERVER"]})
        self.wait_status("Row=0001")
        s.keys("t")
        s.wait_for(lambda rows: any("ENTER:" in row for row in rows))
        s.literal("LPT1")
        s.keys("Enter")
        self.wait_status("Row=0001")
        made = wait_until(lambda: set(glob.glob(os.path.expanduser("~/PDF/stdin-job_*.pdf"))) - before, 60.0, 0.2)
        self.assertTrue(made, "no PDF came out of the queue")
        pdf = made.pop()
        self.addCleanup(os.remove, pdf)
        wait_until(lambda: os.path.getsize(pdf) > 0 and time.sleep(0.5) is None, 10.0)
        printed = pdf_lines(pdf)
        expected = [line.decode("cp437").rstrip() for line in document().split(b"\n") if line.strip()]
        # Every line came out, the last one too.
        self.assertEqual(len(printed), len(expected), printed[-3:])
        # The PDF's fonts have their own encodings, so its text reads as a
        # cipher of what was printed: a line as long (the text reader loses
        # a box glyph here and there), and the same glyph always the same
        # character. Text read as UTF-8 in the wrong code would be neither.
        cipher = {}
        for got, sent in zip(printed, expected):
            self.assertLessEqual(abs(len(got) - len(sent)), 1, sent)
            if len(got) != len(sent):
                continue
            for a, b in zip(sent, got):
                if a != " " and b != " ":
                    self.assertEqual(cipher.setdefault(a, b), b, f"{a!r} printed two ways")
        self.assertGreater(len(set(cipher.values())), 60)


if __name__ == "__main__":
    e2e_support.main()
