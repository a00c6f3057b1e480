# SPDX-License-Identifier: MIT
"""The web page in headless Chromium, driven through Selenium, served from
127.0.0.1: what it shows must be what smc_convert prints on the command
line. Prints "skipped: ..." and succeeds where Selenium, Chromium or its
driver is missing.

page_test.py --site DIR --cli SMC_CONVERT --inputs DIR [--screenshot PNG]
"""

import argparse
import functools
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import threading
import unittest

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

ARGS = None


def cli(*args, stdin=""):
    """smc_convert's exit status, output and messages."""
    done = subprocess.run([ARGS.cli, *args], input=stdin.encode(), capture_output=True, check=False)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def text_rows(output):
    """read's lines as [key, type, value]: KEY and TYPE four characters
    each (TYPE padded), two blanks apart."""
    return [[line[:4], line[6:10].rstrip(), line[12:]] for line in output.splitlines()]


def messages(errors):
    """The messages as the page shows them: without the program's name,
    without the pointer to --help."""
    return [line.removeprefix("smc_convert: ") for line in errors.splitlines()
            if not line.startswith("Try '")]


def read_input(name):
    with open(os.path.join(ARGS.inputs, name), encoding="utf-8") as file:
        return file.read()


class Site:
    """The site folder served on 127.0.0.1, on a port of its own."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_port}/index.html"
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def start_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=1280,900",
                     "--allow-file-access-from-files"):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(options=options,
                            service=Service(executable_path=shutil.which("chromedriver")))


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = Site(ARGS.site)
        cls.browser = start_browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.site.close()

    def setUp(self):
        self.open(self.site.url)

    def tearDown(self):
        # Whatever a test did, the console shows no error.
        errors = [entry for entry in self.browser.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def open(self, url):
        self.browser.get(url)
        WebDriverWait(self.browser, 10).until(
            lambda browser: browser.execute_script("return document.body.dataset.ready"))

    def element(self, selector):
        return self.browser.find_element(By.CSS_SELECTOR, selector)

    def paste(self, text):
        """Puts `text` into #dump as a paste does: one change of its value."""
        self.browser.execute_script(
            "const dump = document.getElementById('dump');"
            "dump.value = arguments[0];"
            "dump.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'}));", text)

    def table(self):
        """The table's rows: key, type, value, bytes, and the byte order
        chosen or ''."""
        return self.browser.execute_script(
            "return [...document.querySelectorAll('#keys tbody tr')].map((row) => {"
            "  return [...row.cells].map((cell) => cell.textContent);"
            "});")

    def problems(self):
        return self.browser.execute_script(
            "return [...document.querySelectorAll('#problems > *')]"
            ".map((item) => [item.dataset.line ?? '', item.textContent]);")

    def expected_table(self, dump, *options):
        """The rows read prints, with the key as --json names it (blanks at
        its end and all), and the bytes and order --json gives."""
        _, output, _ = cli("read", "--keep-going", *options, stdin=dump)
        _, json_output, _ = cli("read", "--keep-going", "--json", *options, stdin=dump)
        rows = text_rows(output)
        records = [json.loads(line) for line in json_output.splitlines()]
        self.assertEqual(len(rows), len(records))
        for row, record in zip(rows, records):
            row[0] = record["key"]
            digits = record["bytes"].lower()
            row.append(" ".join(digits[i:i + 2] for i in range(0, len(digits), 2)))
            row.append(record.get("order", ""))
        return rows

    def test_each_layout_shows_the_rows_read_prints(self):
        posted = read_input("dump_posted.txt").splitlines(keepends=True)
        dumps = {
            "fields": read_input("dump_mixed.txt"),
            "listing": "".join(line for line in posted if line.startswith("  ")),
            "arrow": "".join(line for line in posted if line.startswith("[")),
            "all three": "".join(posted),
        }
        for layout, dump in dumps.items():
            with self.subTest(layout=layout):
                self.paste(dump)
                expected = self.expected_table(dump)
                self.assertGreater(len(expected), 3)
                self.assertEqual(self.table(), expected)

    def test_bad_lines_are_listed_by_number_and_the_rest_shown(self):
        dump = read_input("dump_bad_lines.txt")
        self.paste(dump)
        status, _, errors = cli("read", "--keep-going", stdin=dump)
        self.assertEqual(status, 2)
        expected = []
        for message in messages(errors):
            number, reason = message.removeprefix("line ").split(": ", 1)
            expected.append([number, f"Line {number}: {reason}"])
        self.assertEqual(self.problems(), expected)
        self.assertIn("3", [number for number, _ in self.problems()])
        self.assertEqual(self.table(), self.expected_table(dump))
        self.assertTrue(self.element("#problems-area").is_displayed())
        # Mended, the dump has no problem left.
        self.paste("TC0P  sp78  3a 80\n")
        self.assertEqual(self.problems(), [])
        self.assertFalse(self.element("#problems-area").is_displayed())
        # A warning is listed as such, and its key shown.
        typo = "TC0P  SP78  3a 80\n"
        self.paste(typo)
        _, _, errors = cli("read", "--keep-going", stdin=typo)
        [warning] = messages(errors)
        self.assertEqual(self.problems(),
                         [["1", "Line 1: warning: " + warning.removeprefix("warning: line 1: ")]])
        self.assertEqual(self.element("#problems li").get_attribute("class"), "warning")
        self.assertEqual(self.table(), self.expected_table(typo))

    def test_typed_dump_updates_as_it_changes(self):
        dump = self.element("#dump")
        dump.send_keys("TC0P  sp78  3a 8")
        self.assertEqual([number for number, _ in self.problems()], ["1"])
        dump.send_keys("0")
        self.assertEqual(self.table(), self.expected_table("TC0P  sp78  3a 80\n"))
        self.assertEqual(self.problems(), [])

    def test_byte_order_per_key(self):
        dump = ("B0AV  ui16  cf 2f\nB0RM  ui16  0f a0\nB0AV  ui16  01 00\nRVer  ch8*  31 2e 30\n"
                "BNum  ui8   2a\n[FS! ] type [ui16] 75693136 len [ 2] attr [90] -> cf2f\n")
        self.paste(dump)
        self.assertEqual(self.table(), self.expected_table(dump))
        order = self.browser.find_elements(By.CSS_SELECTOR, "#keys tbody button")
        # None for ch8* or a single byte; one for the key ending in a blank.
        self.assertEqual([button.get_attribute("data-key") for button in order],
                         ["B0AV", "B0RM", "B0AV", "FS! "])
        order[0].send_keys(Keys.ENTER)
        self.assertEqual(self.table(), self.expected_table(dump, "--order", "B0AV=lsb"))
        # The focus stays where the choice was made, for the keyboard.
        active = self.browser.switch_to.active_element
        self.assertEqual(active.get_attribute("data-key"), "B0AV")
        # The order is the key's, and stays with it as the dump changes.
        self.paste(dump + "B0AV  ui16  ff 00\n")
        self.assertEqual(self.table(),
                         self.expected_table(dump + "B0AV  ui16  ff 00\n", "--order", "B0AV=lsb"))

    def test_a_key_ending_in_blanks_takes_an_order_as_read_names_it(self):
        # Listings and arrow lines pad a short key with blanks; --order
        # names it with them ('FS! =lsb'), and so does the page.
        others = "B0AV  ui16  cf 2f\n  BNum  [ui8 ]  (bytes 2a)\n"
        cases = [
            ("FS! ", "  FS!   [ui16]  (bytes cf 2f)\n"),
            ("F0  ", "[F0  ] type [sp78] 73703738 len [ 2] attr [90] -> 3a80\n"),
            ("B   ", "  B     [flt ]  (bytes 00 00 f0 41)\n"),
        ]
        press = ("document.querySelector(`#keys button[data-key='${arguments[0]}']`)"
                 ".dispatchEvent(new MouseEvent('click', {bubbles: true}));")
        for key, line in cases:
            with self.subTest(key=key):
                dump = others + line
                self.paste(dump)
                own = self.expected_table(dump)
                self.assertEqual(self.table(), own)
                other = "lsb" if own[-1][4] == "msb" else "msb"
                # read takes the key as the page passes it, blanks and all.
                status, _, errors = cli("read", "--order", f"{key}={other}", stdin=dump)
                self.assertEqual((status, errors), (0, ""))
                self.browser.execute_script(press, key)
                switched = self.expected_table(dump, "--order", f"{key}={other}")
                self.assertNotEqual(switched[-1][2], own[-1][2])
                self.assertEqual(self.table(), switched)
                self.assertEqual(self.browser.switch_to.active_element.get_attribute("data-key"),
                                 key)
                # Pressed again, the key is back in its type's order.
                self.browser.execute_script(press, key)
                self.assertEqual(self.table(), own)

    def test_a_key_without_data_keeps_the_blanks_at_its_end(self):
        # read's text line of such a key ends with the key itself, so its
        # blanks are gone from it; the page shows the key as --json names it.
        dump = "  FS!   [    ]  no data\n  F0    [ch8*]  no data\n  B0AV  [ui16]  (bytes cf 2f)\n"
        self.paste(dump)
        self.assertEqual([row[0] for row in self.table()], ["FS! ", "F0  ", "B0AV"])
        self.assertEqual(self.table(), self.expected_table(dump))

    def test_orders_for_at_most_as_many_keys_as_read_takes(self):
        keys = [f"K{i:03X}" for i in range(257)]
        dump = "".join(f"{key}  ui16  cf 2f\n" for key in keys)
        self.paste(dump)
        press = ("const button = document.querySelector(`#keys button[data-key='${arguments[0]}']`);"
                 "button.click();")
        for key in keys:
            self.browser.execute_script(press, key)
        # The 257th key keeps its order, the page says why, and the table stays.
        orders = [f"{key}=lsb" for key in keys[:256]]
        expected = self.expected_table(dump, *[word for order in orders for word in ("--order", order)])
        self.assertEqual(self.table(), expected)
        self.assertIn("256", self.element("#status").text)
        # A key turned back to its type's order frees its place.
        self.browser.execute_script(press, keys[0])
        self.browser.execute_script(press, keys[256])
        orders = [f"{key}=lsb" for key in keys[1:]]
        self.assertEqual(self.table(),
                         self.expected_table(dump, *[word for order in orders
                                                     for word in ("--order", order)]))
        # The redrawn table keeps the focus on the key pressed, far down too.
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("data-key"),
                         keys[256])

    def convert_on_page(self, field, type_code, text, order="", clamp=False):
        self.browser.execute_script(
            "for (const [id, value] of [['type', arguments[0]], ['bytes', ''], ['value', '']]) {"
            "  document.getElementById(id).value = value; }"
            "document.getElementById('order').value = arguments[1];"
            "document.getElementById('clamp').checked = arguments[2];", type_code, order, clamp)
        box = self.element("#" + field)
        box.send_keys(text)
        other = "value" if field == "bytes" else "bytes"
        return (self.element("#" + other).get_attribute("value"),
                self.element("#converter-message").text)

    def test_converter_answers_as_the_cli(self):
        cases = [
            ("bytes", "flt", "00 00 f0 41", "", False),
            ("bytes", "sp78", "f6 00", "", False),
            ("bytes", "ui16", "cf 2f", "lsb", False),
            ("bytes", "ioft", "00 00 22 00 00 00 00 00", "", False),
            ("bytes", "flt", "00 f0 41", "", False),        # the wrong number of bytes
            ("bytes", "flt", "00 0g f0 41", "", False),     # no bytes
            ("bytes", "xyz", "00 00", "", False),           # no type
            ("value", "flt", "4400", "", False),
            ("value", "flt", "4400", "lsb", False),
            ("value", "fpe2", "1500.25", "", False),
            ("value", "sp78", "-10", "", False),
            ("value", "sp78", "1000", "", False),           # out of range
            ("value", "sp78", "1000", "", True),            # clamped, with a warning
            ("value", "ui8", "ten", "", False),             # no number
            ("value", "SP78", "25", "", False),             # case matters
        ]
        for field, type_code, text, order, clamp in cases:
            with self.subTest(field=field, type=type_code, text=text, order=order, clamp=clamp):
                command = ["decode" if field == "bytes" else "encode", "--bytes"]
                command += ["--order", order] if order else []
                command += ["--clamp"] if clamp else []
                status, output, errors = cli(*command, "--", type_code, text)
                answer, message = self.convert_on_page(field, type_code, text, order, clamp)
                self.assertEqual(message, "\n".join(messages(errors)))
                if status == 0:
                    self.assertEqual(answer, output.strip())
                else:
                    self.assertNotEqual(message, "")
                    self.assertEqual(answer, "")

    def test_converter_refuses_a_nul_in_a_field(self):
        # No command line can pass a NUL inside an argument; cut there, as a
        # C string is, "1", NUL, "2" would pass for 1.
        cases = [
            ("value", "sp78", "1\u00002", "'1\\x002'"),
            ("bytes", "sp78", "00\u000000", "'00\\x0000'"),
            ("value", "sp78\u0000x", "25", "'sp78\\x00x'"),
        ]
        for field, type_code, text, quoted in cases:
            with self.subTest(field=field, type=type_code, text=text):
                self.browser.execute_script(
                    "for (const [id, value] of [['type', arguments[0]], ['bytes', ''], ['value', '']]) {"
                    "  document.getElementById(id).value = value; }"
                    "const box = document.getElementById(arguments[1]);"
                    "box.value = arguments[2];"
                    "box.dispatchEvent(new InputEvent('input'));", type_code, field, text)
                other = "value" if field == "bytes" else "bytes"
                self.assertEqual(self.element("#" + other).get_attribute("value"), "")
                self.assertEqual(self.element("#converter-message").text,
                                 f"an argument cannot hold a NUL byte: {quoted}")
                self.assertEqual(self.element("#" + field).get_attribute("aria-invalid"), "true")

    def test_converter_round_trip_by_keyboard(self):
        self.convert_on_page("value", "fpe2", "4400")
        raw = self.element("#bytes").get_attribute("value")
        self.assertEqual(raw, cli("encode", "--bytes", "fpe2", "4400")[1].strip())
        # Editing the bytes decodes them into the value again.
        bytes_box = self.element("#bytes")
        bytes_box.send_keys(Keys.END, Keys.BACKSPACE, "1")
        expected = cli("decode", "--bytes", "fpe2", raw[:-1] + "1")[1].strip()
        self.assertEqual(self.element("#value").get_attribute("value"), expected)

    def test_every_control_has_a_label(self):
        unlabelled = self.browser.execute_script(
            "return [...document.querySelectorAll('input, select, textarea')]"
            ".filter((control) => control.labels.length === 0 && !control.getAttribute('aria-label'))"
            ".map((control) => control.outerHTML);")
        self.assertEqual(unlabelled, [])
        self.paste(read_input("dump_example.txt"))
        self.assertEqual(self.browser.execute_script(
            "return [...document.querySelectorAll('#keys button')]"
            ".every((choice) => /^Byte order of /.test(choice.getAttribute('aria-label')));"), True)

    def test_narrow_screen_and_dark_scheme(self):
        self.paste(read_input("dump_mixed.txt"))
        try:
            self.browser.set_window_size(390, 844)
            # The page fits the width; a wide table scrolls in its own area.
            self.assertLessEqual(
                self.browser.execute_script("return document.documentElement.scrollWidth"),
                self.browser.execute_script("return window.innerWidth"))
            background = "return getComputedStyle(document.body).backgroundColor"
            light = self.browser.execute_script(background)
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
            dark = self.browser.execute_script(background)
            self.assertNotEqual(light, dark)
        finally:
            self.browser.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
            self.browser.set_window_size(1280, 900)

    def test_opened_from_a_file(self):
        self.open("file://" + os.path.abspath(os.path.join(ARGS.site, "index.html")))
        dump = read_input("dump_example.txt")
        self.paste(dump)
        self.assertEqual(self.table(), self.expected_table(dump))

    def test_favicon_is_served(self):
        ok = self.browser.execute_async_script(
            "const done = arguments[0];"
            "fetch(document.querySelector('link[rel=icon]').href).then((r) => done(r.ok));")
        self.assertTrue(ok)

    def test_a_large_dump_is_in_the_page_row_by_row(self):
        # Rows out of sight are in the document all the same, so the
        # browser's find-in-page reaches them, and the keyboard their buttons.
        dump = large_dump(2000)
        self.paste(dump)
        self.assertEqual(self.table(), self.expected_table(dump))
        last_key = dump.splitlines()[-1][:4]
        # The text area holds the key too: the search goes on past it.
        found = self.browser.execute_script(
            "window.getSelection().removeAllRanges();"
            "const rows = [...document.querySelectorAll('#keys tbody tr')];"
            "for (let i = 0; i < 3 && window.find(arguments[0], true); ++i) {"
            "  const node = window.getSelection().anchorNode;"
            "  const row = (node.nodeType === Node.TEXT_NODE ? node.parentElement : node).closest('tr');"
            "  if (row !== null) { return rows.indexOf(row); }"
            "}"
            "return null;", last_key)
        self.assertEqual(found, 1999)
        buttons = self.browser.find_elements(By.CSS_SELECTOR, "#keys tbody button")
        key = buttons[-1].get_attribute("data-key")
        buttons[-1].send_keys(Keys.ENTER)
        self.assertEqual(self.browser.switch_to.active_element.get_attribute("data-key"), key)

    def test_a_new_dump_over_the_last_one(self):
        # The rows of the last table are kept where they fit: each dump in
        # turn gives its own rows, with buttons where they belong, naming
        # their own keys, and groups of the right size.
        shifted = "".join(large_dump(121).splitlines(keepends=True)[1:])
        dumps = [("120 keys", large_dump(120)), ("other kinds of row", shifted),
                 ("a longer last group", large_dump(140)), ("fewer groups", large_dump(30)), ("more groups", large_dump(130)),
                 ("none", ""), ("two", large_dump(2)), ("a short last group", large_dump(57))]
        for name, dump in dumps:
            with self.subTest(dump=name):
                self.paste(dump)
                self.assertEqual(self.table(), self.expected_table(dump))
                groups, buttons = self.browser.execute_script(
                    "const groups = [...document.querySelectorAll('#keys tbody')];"
                    "return [groups.map((group, i) => [group.rows.length,"
                    "          i === 0 ? null : +group.style.getPropertyValue('--rows')]),"
                    "        [...document.querySelectorAll('#keys tbody button')].map((button) =>"
                    "          [button.closest('tr').cells[0].textContent, button.dataset.key,"
                    "           button.textContent, button.dataset.other, button.getAttribute('aria-label')])];")
                count = len(dump.splitlines())
                sizes = [min(50, count - start) for start in range(0, max(count, 1), 50)]
                self.assertEqual(groups, [[size, None if i == 0 else size]
                                          for i, size in enumerate(sizes)])
                for key, named, order, other, label in buttons:
                    self.assertEqual((named, other), (key, "lsb" if order == "msb" else "msb"))
                    self.assertEqual(label, f"Byte order of {key.rstrip()}: {order} first; "
                                            f"press to read it {other} first")

    def test_paste_times_beside_a_bare_table(self):
        # Pastes into the page, timed beside the same rows shown by a plain
        # table made from rows given ready (tests/bare_table.html), each from
        # the paste to the end of the next frame drawn. Prints the times and
        # judges none: they depend on the machine and what else runs on it.
        bare = Site(os.path.dirname(os.path.abspath(__file__)))
        self.addCleanup(bare.close)
        bare_url = bare.url.replace("index.html", "bare_table.html")
        self.browser.set_script_timeout(600)
        # Empties, waits two frames, shows, and hands back the time from
        # the show to the end of the next frame drawn; one call a show, each
        # well within the driver's time for a call.
        timed = (
            "const done = arguments[0];"
            "const frame = () => new Promise((resolve) =>"
            "  requestAnimationFrame(() => setTimeout(resolve)));"
            "(async () => {"
            "  window.timedClear(); await frame(); await frame();"
            "  const start = performance.now();"
            "  window.timedShow(); await frame();"
            "  return performance.now() - start;"
            "})().then(done);")

        def run_timed(count):
            return [self.browser.execute_async_script(timed) for _ in range(count)]

        paste = ("const dump = document.getElementById('dump');"
                 "window.timedShow = () => {"
                 "  dump.value = arguments[0];"
                 "  dump.dispatchEvent(new InputEvent('input', {inputType: 'insertFromPaste'})); };"
                 "window.timedClear = () => {"
                 "  dump.value = ''; dump.dispatchEvent(new InputEvent('input')); };")
        press = ("window.timedShow = () => document.querySelector('#keys tbody button').click();"
                 "window.timedClear = () => {};")
        show = ("window.timedShow = () => showRows(arguments[0]);"
                "window.timedClear = () => showRows([]);")
        for count, rounds, pastes in ((2000, 2, 3), (100000, 2, 2)):
            dump = large_dump(count)
            rows = self.expected_table(dump)
            times = {"page": [], "bare": [], "press": []}
            for _ in range(rounds):
                self.open(self.site.url)
                self.browser.execute_script(paste, dump)
                times["page"] += run_timed(pastes)
                self.assertEqual(self.table(), rows)
                # And a key's new order on the table shown, there and back.
                self.browser.execute_script(press)
                times["press"] += run_timed(2)
                self.assertEqual(self.table(), rows)
                self.browser.get(bare_url)
                self.browser.execute_script(show, rows)
                times["bare"] += run_timed(pastes)
            page, plain = (statistics.median(times[side]) for side in ("page", "bare"))
            print(f"\n{count} keys, median of {rounds * pastes} pastes: the page {page:.1f} ms "
                  f"({min(times['page']):.1f} to {max(times['page']):.1f}), a bare table "
                  f"{plain:.1f} ms ({min(times['bare']):.1f} to {max(times['bare']):.1f}), "
                  f"{page / plain:.2f} times; a key's new order {statistics.median(times['press']):.1f} "
                  f"ms; load average {os.getloadavg()[0]:.1f}", flush=True)


def large_dump(count):
    """`count` keys of every kind of row, each key its own, the last
    one too."""
    types = [("flt ", "00 40 9c 44"), ("sp78", "3a 80"), ("ui16", "cf 2f"),
             ("fpe2", "1f 40"), ("ui8 ", "2a"), ("ch8*", "31 2e 30"), ("flag", "01")]
    digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    lines = []
    for i in range(count):
        key = "".join(digits[i // 36 ** place % 36] for place in (3, 2, 1, 0))
        code, raw = types[i % len(types)]
        lines.append(f"{key}  {code}  {raw}")
    return "\n".join(lines) + "\n"


def take_screenshot(path):
    site = Site(ARGS.site)
    browser = start_browser()
    try:
        browser.set_window_size(1100, 1000)
        browser.get(site.url)
        WebDriverWait(browser, 10).until(
            lambda b: b.execute_script("return document.body.dataset.ready"))
        dump = read_input("dump_posted.txt")
        browser.execute_script(
            "const dump = document.getElementById('dump'); dump.value = arguments[0];"
            "dump.dispatchEvent(new InputEvent('input'));", dump)
        browser.find_element(By.ID, "value").send_keys("4400")
        height = browser.execute_script("return document.documentElement.scrollHeight")
        browser.set_window_size(1100, height + 100)
        browser.execute_script("window.scrollTo(0, 0)")
        browser.save_screenshot(path)
    finally:
        browser.quit()
        site.close()


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--inputs", required=True)
    parser.add_argument("--screenshot")
    ARGS, rest = parser.parse_known_args()
    # CI sets SMC_FORMAT_REQUIRE_BROWSER, where a skip would hide that
    # the page was never tested.
    missing = "Selenium is not installed for " + sys.executable if webdriver is None else None
    for program in ("chromium", "chromedriver"):
        if missing is None and shutil.which(program) is None:
            missing = f"no {program} on PATH"
    if missing is not None:
        if os.environ.get("SMC_FORMAT_REQUIRE_BROWSER"):
            print(f"page_test.py: {missing}", file=sys.stderr)
            return 1
        print(f"skipped: {missing}")
        return 0
    if ARGS.screenshot:
        take_screenshot(ARGS.screenshot)
        return 0
    result = unittest.main(argv=[sys.argv[0], "-v", *rest], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
