#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the shared table of decimal encodings through smc_convert encode.

  encode_decimal_cases.py TABLE PROGRAM [LAUNCHER...]

Each case of TABLE (tests/encode_decimal_cases.txt: TYPE, ORDER, TEXT,
RESULT, BYTES) is given to `encode --bytes [--order ORDER] --clamp -- TYPE
TEXT`: the bytes printed must be the table's, in its order. A value beyond
the range prints its nearest end, as --clamp does, with a warning; NaN ends
the run with status 1 and text that is no decimal with status 2, each with
its message and nothing printed. The cases that print go to one run per
type and order, the others to a run each.
"""

import collections
import subprocess
import sys


def fail(message):
    sys.stderr.write("encode_decimal_cases.py: " + message + "\n")
    sys.exit(1)


def read_table(path):
    cases = []
    with open(path, encoding="utf-8", newline="\n") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if line == "" or line.startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) != 5:
                fail(f"{path}: line {number}: {len(fields)} fields, not 5")
            cases.append((number, *fields))
    if not cases:
        fail(f"{path}: no cases")
    return cases


def encode(program, code, order, texts):
    command = [*program, "encode", "--bytes", "--clamp"]
    if order != "type":
        command += ["--order", order]
    done = subprocess.run([*command, "--", code, *texts], capture_output=True, check=False)
    return done.returncode, done.stdout.decode("ascii", "replace"), done.stderr.decode(
        "ascii", "replace")


def main():
    if len(sys.argv) < 3:
        fail("usage: encode_decimal_cases.py TABLE PROGRAM [LAUNCHER...]")
    table, program = sys.argv[1], [*sys.argv[3:], sys.argv[2]]
    printed = collections.defaultdict(list)
    refused = []
    for number, code, order, text, result, digits in read_table(table):
        if result in ("EXACT", "ROUNDED", "CLAMPED"):
            printed[(code, order)].append((number, text, result, digits))
        elif result in ("NOT_A_NUMBER", "BAD_TEXT"):
            refused.append((number, code, order, text, result))
        else:
            fail(f"line {number}: unknown result {result!r}")

    failures = []
    for (code, order), cases in printed.items():
        status, output, errors = encode(program, code, order, [text for _, text, _, _ in cases])
        lines = output.splitlines()
        if status != 0 or len(lines) != len(cases):
            failures.append(f"{code} {order}: status {status}, {len(lines)} lines for "
                            f"{len(cases)} values: {errors.strip()}")
            continue
        for (number, text, _, digits), line in zip(cases, lines):
            if line.replace(" ", "") != digits:
                failures.append(f"line {number}: {code} {order} {text[:60]!r}: {line}, "
                                f"not {digits}")
        warnings = errors.count("clamped to")
        clamped = sum(1 for case in cases if case[2] == "CLAMPED")
        if warnings != clamped:
            failures.append(f"{code} {order}: {warnings} warnings of clamping, not {clamped}")

    for number, code, order, text, result in refused:
        status, output, errors = encode(program, code, order, [text])
        expected_status, message = ((1, "NaN has no ") if result == "NOT_A_NUMBER"
                                    else (2, "not a number: "))
        if status != expected_status or output != "" or message not in errors:
            failures.append(f"line {number}: {code} {order} {text[:60]!r}: status {status}, "
                            f"output {output!r}, messages {errors.strip()!r}")

    for failure in failures:
        sys.stderr.write(failure + "\n")
    total = sum(len(cases) for cases in printed.values()) + len(refused)
    print(f"{total - len(failures)} passed, {len(failures)} failed")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
