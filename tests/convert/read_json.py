#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks smc_convert read --json with a real JSON parser, value by value.

  read_json.py INPUT_DIR PROGRAM [LAUNCHER...]

Each line of output must be one JSON object that Python's json module
reads with NaN, Infinity and -Infinity refused (RFC 8259 has none of them),
holding exactly the fields expected for its key. Numbers are compared by
their digits, and must be those of the text output. With --keep-going, bad
lines print nothing on standard output and the status is 2. -h and help
print what --help prints.
"""

import json
import os
import subprocess
import sys


def fail(message):
    sys.stderr.write("read_json.py: " + message + "\n")
    sys.exit(1)


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


class Number(str):
    """A JSON number, kept as its digits."""


def parse(line):
    return json.loads(line, parse_constant=refuse_constant, parse_float=Number,
                      parse_int=Number)


def run(command, arguments, input_path):
    with open(input_path, "rb") as stdin:
        result = subprocess.run(command + arguments, stdin=stdin, capture_output=True,
                                timeout=120)
    return result.returncode, result.stdout, result.stderr


# key: (type as written, bytes, order, value); order None for a type that
# is not numeric; value None for no value, a Number for a number, a str for
# a string. dump_mixed.txt read with the orders below.
ORDERS = ["--order", "B0AV=lsb", "--order", "A=BC=lsb", "--order", "VD0R=msb",
          "--order", "MSSD=lsb"]
EXPECTED = [
    ("B0AV", "ui16", "CF2F", "lsb", Number("12239")),
    ("B0RM", "ui16", "0FA0", "msb", Number("4000")),
    ("#KEY", "ui32", "0000035F", "msb", Number("863")),
    ("F0Tg", "flt", "00803B45", "lsb", Number("3000")),
    ("A=BC", "si16", "F6FF", "lsb", Number("-10")),
    ("MSSD", "hex_", "0101", None, None),
    # The text itself, escaped once: a backslash, BEL and a tilde.
    ("RPlt", "ch8*", "4A315C077E0041", None, "J1\\\x07~"),
    ("RVer", "ch8*", "312E302061", None, "1.0 a"),
    ("BEMB", "{fds", "00010203", None, None),
    ("MSLD", "{lim", "", None, None),
    ('"Q\\Z', "ui8", "2A", "msb", Number("42")),
    ("BNum", "ui64", "0102", None, None),
    ("XYZW", "hx", "AB", None, None),
    ("VN0n", "flt", "0000C07F", "lsb", "nan"),
    ("VP0R", "flt", "000080FF", "lsb", "-inf"),
    ("TC0P", "sp78", "3A80", "msb", Number("58.5")),
    ("TB0T", "ioft", "0000220000000000", "lsb", Number("34")),
    ("VD0R", "flt", "3F8CCCCD", "msb", Number("1.1")),
]


def expected_object(row):
    key, type_code, data, order, value = row
    wanted = {"key": key, "type": type_code, "bytes": data}
    if order is not None:
        wanted["order"] = order
    if value is not None:
        wanted["value"] = value
    return wanted


def check_object(line, wanted):
    try:
        got = parse(line)
    except ValueError as error:
        fail("not valid JSON: %r (%s)" % (line, error))
    if got != wanted:
        fail("line %r read as %r, expected %r" % (line, got, wanted))
    # A number and a string of the same digits are equal as str: tell them apart.
    if "value" in wanted and type(got["value"]) is not type(wanted["value"]):
        fail("the value of %r is a %s, expected a %s"
             % (line, type(got["value"]).__name__, type(wanted["value"]).__name__))


def check_mixed(command, input_dir):
    path = os.path.join(input_dir, "dump_mixed.txt")
    status, out, errors = run(command, ["read", "--json"] + ORDERS, path)
    if status != 0 or errors:
        fail("read --json ended with %d, errors %r" % (status, errors))
    lines = out.decode("ascii").split("\n")
    if lines[-1] != "":
        fail("output does not end with a line end")
    lines = lines[:-1]
    if len(lines) != len(EXPECTED):
        fail("%d lines, expected %d:\n%s" % (len(lines), len(EXPECTED), out.decode()))
    for line, row in zip(lines, EXPECTED):
        check_object(line, expected_object(row))

    # The numbers have the digits of the text output, key by key.
    status, text, errors = run(command, ["read"] + ORDERS, path)
    if status != 0 or errors:
        fail("read ended with %d, errors %r" % (status, errors))
    for text_line, line in zip(text.decode("ascii").splitlines(), lines):
        got = parse(line)
        if "order" in got and text_line[12:] != got["value"]:
            fail("text %r but JSON %r" % (text_line, line))


def check_keep_going(command, input_dir):
    path = os.path.join(input_dir, "dump_bad_lines.txt")
    status, out, errors = run(command, ["read", "--json", "--keep-going"], path)
    if status != 2:
        fail("read --json --keep-going over bad lines ended with %d, expected 2" % status)
    wanted = [
        expected_object(("B0AV", "ui16", "CF2F", "msb", Number("53039"))),
        expected_object(("#KEY", "ui32", "0000035F", "msb", Number("863"))),
        expected_object(("BEMB", "{fds", "", None, None)),
        expected_object(("MSLD", "{lim", "000102", None, None)),
        expected_object(("TB0T", "ioft", "0000220000000000", "lsb", Number("34"))),
    ]
    lines = out.decode("ascii").splitlines()
    if len(lines) != len(wanted):
        fail("%d lines after skipping the bad ones, expected %d:\n%s"
             % (len(lines), len(wanted), out.decode()))
    for line, row in zip(lines, wanted):
        check_object(line, row)
    reported = [int(part.split(b":")[0]) for part in errors.split(b"smc_convert: line ")[1:]]
    if reported != [1, 3, 4, 5, 8, 11]:
        fail("bad lines reported: %r, expected 1, 3, 4, 5, 8 and 11:\n%s"
             % (reported, errors.decode()))


def check_help(command, _input_dir):
    outputs = []
    for word in ("--help", "-h", "help"):
        status, out, errors = run(command, [word], os.devnull)
        if status != 0 or errors or not out.startswith(b"Usage: smc_convert"):
            fail("%s ended with %d, errors %r, output %r" % (word, status, errors, out[:40]))
        outputs.append(out)
    if outputs[1] != outputs[0] or outputs[2] != outputs[0]:
        fail("-h or help print other than --help")


def main():
    if len(sys.argv) < 3:
        fail("usage: read_json.py INPUT_DIR PROGRAM [LAUNCHER...]")
    command = sys.argv[3:] + [sys.argv[2]]
    for check in (check_mixed, check_keep_going, check_help):
        check(command, sys.argv[1])


if __name__ == "__main__":
    main()
