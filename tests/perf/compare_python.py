#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Times smc_format's decode and decode_many against what a Python user
writes without it.

    python3 tests/perf/compare_python.py    (with smc_format installed, or on PYTHONPATH)

Per value: decode(ValueType.SP78, b) against struct.unpack('>h', b)[0] / 256,
and decode(ValueType.FLT, b) against struct.unpack('<f', b)[0], each over a
list of 10,000 values. In bulk: decode_many on a million sp78 values as the
SMC delivers them (bytes, most significant first) against
numpy.frombuffer(b, '>i2').astype(numpy.float32) / 256, and, for the
record, decode_many on the same values as native uint16 (array('H')) and
on a NumPy uint16 array. Every result must equal the other tool's before
anything is timed. Times are the best of several runs (timeit), in
nanoseconds a value. It prints a table and fails when decode is slower
than the struct one-liner or decode_many slower than the NumPy expression.
The NumPy row is left out, and not checked, without NumPy.
"""

import array
import random
import struct
import sys
import timeit

from smc_format import ValueType, decode, decode_many

PER_VALUE = 10_000
BULK = 1_000_000
REPEATS = 7

rng = random.Random(78)
sp78_bytes = [rng.getrandbits(16).to_bytes(2, "big") for _ in range(PER_VALUE)]
flt_bytes = [struct.pack("<f", rng.uniform(-200.0, 200.0)) for _ in range(PER_VALUE)]
bulk_bytes = rng.getrandbits(16 * BULK).to_bytes(2 * BULK, "big")
bulk_native = array.array("H", bulk_bytes)
if sys.byteorder == "little":
    bulk_native.byteswap()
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


def numpy_bulk():
    return numpy.frombuffer(bulk_bytes, ">i2").astype(numpy.float32) / 256


def many_bytes():
    return decode_many(SP78, bulk_bytes)


def many_native():
    return decode_many(SP78, bulk_native)


bulk_numpy_uint16 = numpy.frombuffer(bulk_native, numpy.uint16) if numpy is not None else None


def many_numpy_uint16():
    return decode_many(SP78, bulk_numpy_uint16)


# The same values, or nothing is timed.
checks = [(struct_sp78(), decode_sp78()), (struct_flt(), decode_flt())]
expected_bulk = [struct.unpack(">h", bulk_bytes[i : i + 2])[0] / 256 for i in range(0, 2 * BULK, 2)]
checks.append((expected_bulk, many_bytes().tolist()))
checks.append((expected_bulk, many_native().tolist()))
if numpy is not None:
    checks.append((expected_bulk, numpy_bulk().tolist()))
    checks.append((expected_bulk, many_numpy_uint16().tolist()))
for number, (expected, actual) in enumerate(checks):
    if expected != actual:
        print(f"compare_python.py: FAILED: results of comparison {number} differ", file=sys.stderr)
        sys.exit(1)
print(f"all results identical ({PER_VALUE:,} values a list, {BULK:,} in bulk)")


def nanoseconds_a_value(function, values):
    runs = max(1, int(0.2 / min(timeit.repeat(function, number=1, repeat=3))))
    best = min(timeit.repeat(function, number=runs, repeat=REPEATS)) / runs
    return best / values * 1e9


rows = [
    ("sp78 per value", "struct.unpack('>h', b)[0] / 256", struct_sp78, "decode(SP78, b)", decode_sp78, PER_VALUE),
    ("flt per value", "struct.unpack('<f', b)[0]", struct_flt, "decode(FLT, b)", decode_flt, PER_VALUE),
]
if numpy is not None:
    rows.append(("sp78 bulk, bytes", "numpy.frombuffer(b, '>i2').astype(float32) / 256", numpy_bulk,
                 "decode_many(SP78, b)", many_bytes, BULK))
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
extra = [("sp78 bulk, array('H')", "decode_many(SP78, array('H'))", many_native)]
if numpy is not None:
    extra.append(("sp78 bulk, NumPy uint16", "decode_many(SP78, uint16 array)", many_numpy_uint16))
for case, our_name, ours in extra:
    print(f"| {case} | | | `{our_name}` | {nanoseconds_a_value(ours, BULK):.2f} | |")
print("\ngoals: decode no slower than struct, decode_many no slower than NumPy: "
      + ("MISSED" if failed else "met"))
sys.exit(1 if failed else 0)
