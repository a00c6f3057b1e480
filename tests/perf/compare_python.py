#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times smc_format's decode and decode_many against what a Python user
writes without it.

    python3 tests/perf/compare_python.py    (with smc_format installed, or on PYTHONPATH)

Per value: decode(ValueType.SP78, b) against struct.unpack('>h', b)[0] / 256,
and decode(ValueType.FLT, b) against struct.unpack('<f', b)[0], each over a
list of 10,000 values. In bulk, at 1 and 10 million values: decode_many on
sp78 values as the SMC delivers them (bytes, most significant first), into
a new array and with out=, against NumPy's
numpy.frombuffer(b, '>i2').astype(numpy.float32) / 256 and its table lookup
(a 65,536-entry table indexed by the '>u2' values); decode_many on flt
bytes against numpy.frombuffer(b, '<f4').astype(numpy.float32). Every
result must equal the other tool's before anything is timed. Times are the
best of five runs side by side, in nanoseconds a value. It prints a table
and fails when a goal is missed: decode no slower than struct; decode_many
of sp78 no slower than NumPy, and with out= at most 0.75 of it; flt with
out= at most 1.25 of NumPy's copy. The NumPy rows are left out, and not
checked, without NumPy.
"""

import array
import random
import struct
import sys
import timeit

from smc_format import ValueType, decode, decode_many

PER_VALUE = 10_000
BULK_SIZES = (1_000_000, 10_000_000)
REPEATS = 7
BULK_REPEATS = 5

rng = random.Random(78)
sp78_bytes = [rng.getrandbits(16).to_bytes(2, "big") for _ in range(PER_VALUE)]
flt_bytes = [struct.pack("<f", rng.uniform(-200.0, 200.0)) for _ in range(PER_VALUE)]
try:
    import numpy
except ImportError:
    numpy = None
    print("compare_python.py: NumPy not installed; its rows are left out", file=sys.stderr)

SP78, FLT = ValueType.SP78, ValueType.FLT


def struct_sp78():
    return [struct.unpack(">h", b)[0] / 256 for b in sp78_bytes]


def decode_sp78():
    return [decode(SP78, b) for b in sp78_bytes]


def struct_flt():
    return [struct.unpack("<f", b)[0] for b in flt_bytes]


def decode_flt():
    return [decode(FLT, b) for b in flt_bytes]


# The same values, or nothing is timed.
checks = [(struct_sp78(), decode_sp78()), (struct_flt(), decode_flt())]
for number, (expected, actual) in enumerate(checks):
    if expected != actual:
        print(f"compare_python.py: FAILED: results of comparison {number} differ", file=sys.stderr)
        sys.exit(1)
print(f"all results identical ({PER_VALUE:,} values a list)")


def nanoseconds_a_value(function, values):
    runs = max(1, int(0.2 / min(timeit.repeat(function, number=1, repeat=3))))
    best = min(timeit.repeat(function, number=runs, repeat=REPEATS)) / runs
    return best / values * 1e9


rows = [
    ("sp78 per value", "struct.unpack('>h', b)[0] / 256", struct_sp78, "decode(SP78, b)", decode_sp78, PER_VALUE),
    ("flt per value", "struct.unpack('<f', b)[0]", struct_flt, "decode(FLT, b)", decode_flt, PER_VALUE),
]
print(f"\nbest of {REPEATS} runs, nanoseconds a value (Python {sys.version.split()[0]}"
      + (f", NumPy {numpy.__version__}" if numpy is not None else "") + ")\n")
print("| Case | Without smc_format | ns | With smc_format | ns | Ratio |")
print("|---|---|---|---|---|---|")
failed = False
for case, their_name, theirs, our_name, ours, values in rows:
    their_time = nanoseconds_a_value(theirs, values)
    our_time = nanoseconds_a_value(ours, values)
    failed |= our_time > their_time
    print(f"| {case} | `{their_name}` | {their_time:.2f} | `{our_name}` | {our_time:.2f} | {our_time / their_time:.2f} |")
print("\ngoals: decode no slower than struct: " + ("MISSED" if failed else "met"))
if numpy is None:
    sys.exit(1 if failed else 0)


def best_time(function):
    return min(timeit.repeat(function, number=1, repeat=BULK_REPEATS))


print(f"\nbest of {BULK_REPEATS} runs side by side, nanoseconds a value\n")
print("| Values | Case | NumPy | ns | smc_format | ns | Ratio | Goal |")
print("|---|---|---|---|---|---|---|---|")
bulk_failed = False
sp78_table = (numpy.arange(1 << 16, dtype=numpy.uint16).astype(numpy.int16).astype(numpy.float32) / 256)
for count in BULK_SIZES:
    sp78_data = rng.getrandbits(16 * count).to_bytes(2 * count, "big")
    flt_data = numpy.random.default_rng(count).uniform(-200.0, 200.0, count).astype("<f4").tobytes()
    out = numpy.empty(count, numpy.float32)

    def numpy_sp78():
        return numpy.frombuffer(sp78_data, ">i2").astype(numpy.float32) / 256

    def numpy_lookup():
        return sp78_table[numpy.frombuffer(sp78_data, ">u2")]

    def numpy_flt():
        return numpy.frombuffer(flt_data, "<f4").astype(numpy.float32)

    expected = numpy_sp78()
    for result in (numpy_lookup(), decode_many(SP78, sp78_data), decode_many(SP78, sp78_data, out=out)):
        if not numpy.array_equal(numpy.frombuffer(result, numpy.float32), expected):
            print("compare_python.py: FAILED: bulk sp78 results differ", file=sys.stderr)
            sys.exit(1)
    for result in (decode_many(FLT, flt_data), decode_many(FLT, flt_data, out=out)):
        if not numpy.array_equal(numpy.frombuffer(result, numpy.float32), numpy_flt(), equal_nan=True):
            print("compare_python.py: FAILED: bulk flt results differ", file=sys.stderr)
            sys.exit(1)
    sp78_numpy = best_time(numpy_sp78)
    cases = [
        ("sp78 bytes", "frombuffer(b, '>i2').astype(float32) / 256", sp78_numpy,
         "decode_many(SP78, b)", lambda: decode_many(SP78, sp78_data), 1.0),
        ("sp78 bytes", "frombuffer(b, '>i2').astype(float32) / 256", sp78_numpy,
         "decode_many(SP78, b, out=out)", lambda: decode_many(SP78, sp78_data, out=out), 0.75),
        ("sp78 bytes", "table[frombuffer(b, '>u2')]", best_time(numpy_lookup),
         "decode_many(SP78, b)", lambda: decode_many(SP78, sp78_data), None),
    ]
    flt_numpy = best_time(numpy_flt)
    cases += [
        ("flt bytes", "frombuffer(b, '<f4').astype(float32)", flt_numpy, "decode_many(FLT, b)",
         lambda: decode_many(FLT, flt_data), None),
        ("flt bytes", "frombuffer(b, '<f4').astype(float32)", flt_numpy,
         "decode_many(FLT, b, out=out)", lambda: decode_many(FLT, flt_data, out=out), 1.25),
    ]
    for case, their_name, their_time, our_name, ours, goal in cases:
        our_time = best_time(ours)
        ratio = our_time / their_time
        missed = goal is not None and ratio > goal
        bulk_failed |= missed
        shown_goal = "" if goal is None else (f"{goal} " + ("MISSED" if missed else "met"))
        print(f"| {count:,} | {case} | `{their_name}` | {their_time / count * 1e9:.2f} | `{our_name}` "
              f"| {our_time / count * 1e9:.2f} | {ratio:.2f} | {shown_goal} |")
print("\ngoals in bulk: " + ("MISSED" if bulk_failed else "met"))
sys.exit(1 if failed or bulk_failed else 0)
