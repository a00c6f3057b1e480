#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""browser.py CHROMIUM PACKAGE: the package loads in a browser. Serves the
package folder and a page that imports it over HTTP from this machine, and
has headless Chromium print the page once its module has run: it must show
the package's answers, computed in the browser."""

import functools
import http.server
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading

PAGE = """<!doctype html>
<html><body><pre id="out">not run</pre>
<script type="module">
import { ready, parseType, decodeMany } from './package/index.js';
const out = document.getElementById('out');
try {
  await ready;
  out.textContent = ['answers', parseType('sp78').decode([0x1e, 0x80]),
    Array.from(decodeMany('fpe2', Uint8Array.of(0x1f, 0x40, 0, 1))).join(','),
    parseType('flt').encode('1.0000000596046447753906250000001').join(',')].join(' ');
} catch (error) {
  out.textContent = 'error ' + error;
}
</script></body></html>
"""
EXPECTED = '<pre id="out">answers 30.5 2000,0.25 1,0,128,63</pre>'


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    chromium, package = sys.argv[1], pathlib.Path(sys.argv[2])
    with tempfile.TemporaryDirectory() as site:
        shutil.copytree(package, pathlib.Path(site, "package"))
        pathlib.Path(site, "index.html").write_text(PAGE)
        handler = functools.partial(QuietHandler, directory=site)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=server.serve_forever, daemon=True).start()
        url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        with tempfile.TemporaryDirectory() as profile:
            shown = subprocess.run(
                [chromium, "--headless", "--no-sandbox", "--disable-gpu", f"--user-data-dir={profile}",
                 "--virtual-time-budget=10000", "--dump-dom", url],
                capture_output=True, text=True, timeout=120, check=False)
        server.shutdown()
    if EXPECTED not in shown.stdout:
        print(f"the page shows\n{shown.stdout}\nnot {EXPECTED}\n{shown.stderr}", file=sys.stderr)
        return 1
    print(EXPECTED)
    return 0


if __name__ == "__main__":
    sys.exit(main())
