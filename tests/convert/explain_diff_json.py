#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks smc_convert explain --json and diff --json with a real JSON parser.

  explain_diff_json.py INPUT_DIR PROGRAM [LAUNCHER...]

Every line must be one JSON object that Python's json module reads with
NaN and the infinities refused, holding what the text output shows: the
same types in the same order, numbers with the same digits, and strings
where JSON has no number.
"""

import os
import sys

from read_json import Number, fail, parse, run


def objects(command, arguments, expected_status):
    status, out, errors = run(command, arguments, os.devnull)
    if status != expected_status or errors:
        fail("%s ended with %d, errors %r" % (" ".join(arguments), status, errors))
    lines = out.decode("ascii").split("\n")
    if lines[-1] != "":
        fail("%s: output does not end with a line end" % " ".join(arguments))
    parsed = []
    for line in lines[:-1]:
        try:
            parsed.append(parse(line))
        except ValueError as error:
            fail("not valid JSON: %r (%s)" % (line, error))
    return parsed, out


def check_explain(command, _input_dir):
    for data in ("cf 2f", "7f c0 00 00", "9c", "00 00 22 00 00 00 00 00"):
        got, _ = objects(command, ["explain", "--json", data], 0)
        status, text, errors = run(command, ["explain", data], os.devnull)
        rows = [line.split() for line in text.decode("ascii").splitlines()[1:]]
        if status != 0 or errors or len(rows) != len(got):
            fail("explain %r: %d JSON lines, text %r" % (data, len(got), text))
        for row, item in zip(rows[:-1], got[:-1]):
            wanted = {"type": row[0], "msb": row[1], "lsb": row[2]}
            if item != wanted:
                fail("explain %r: %r, the text shows %r" % (data, item, row))
            for order in ("msb", "lsb"):
                number = item[order] not in ("nan", "inf", "-inf")
                if isinstance(item[order], Number) != number:
                    fail("explain %r: %s of %r is a %s" % (data, order, item,
                                                           type(item[order]).__name__))
        if set(got[-1]) != {"type", "text"} or got[-1]["type"] != "ch8*":
            fail("explain %r: the last line is %r, not the ch8* text" % (data, got[-1]))


def check_diff(command, input_dir):
    old = os.path.join(input_dir, "diff_old.txt")
    new = os.path.join(input_dir, "diff_new.txt")
    got, _ = objects(command, ["diff", "--json", old, new], 1)
    wanted = [
        ("F1Ac", "added", "flt", None, None, Number("1250"), None, "00409C44"),
        ("F0Tg", "changed", "flt", None, Number("3000"), Number("4400"), "00803B45", "00808945"),
        ("B0AV", "changed", "sp78", "ui16", Number("53039"), Number("-48.81640625"), "CF2F",
         "CF2F"),
        ("MSSD", "changed", "hex_", None, None, None, "03", "04"),
        ("VP0R", "changed", "flt", None, "inf", "-inf", "0000807F", "000080FF"),
        ("RPlt", "changed", "ch8*", None, "j314", "j315", "6A33313400", "6A33313500"),
        ("#KEY", "added", "ui32", None, None, Number("863"), None, "0000035F"),
        ("BEMB", "removed", "{fds", None, None, None, "", None),
        ("TB0T", "removed", "ioft", None, Number("34"), None, "0000220000000000", None),
    ]
    if len(got) != len(wanted):
        fail("diff --json: %d lines, expected %d" % (len(got), len(wanted)))
    names = ("key", "change", "type", "old_type", "old", "new", "old_bytes", "new_bytes")
    for item, row in zip(got, wanted):
        expected = {name: value for name, value in zip(names, row) if value is not None}
        if item != expected:
            fail("diff --json: %r, expected %r" % (item, expected))
        for name in ("old", "new"):
            if name in expected and type(item[name]) is not type(expected[name]):
                fail("diff --json: %s of %r is a %s" % (name, item, type(item[name]).__name__))
    same, out = objects(command, ["diff", "--json", old, old], 0)
    if same:
        fail("diff --json of a dump with itself printed %r" % out)


def main():
    if len(sys.argv) < 3:
        fail("usage: explain_diff_json.py INPUT_DIR PROGRAM [LAUNCHER...]")
    command = sys.argv[3:] + [sys.argv[2]]
    for check in (check_explain, check_diff):
        check(command, sys.argv[1])


if __name__ == "__main__":
    main()
