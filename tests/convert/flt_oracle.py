#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks smc_convert's flt decimals against NumPy's, an independent oracle.

  flt_oracle.py PROGRAM [LAUNCHER...]

For a large sample of floats (every binade, both signs, with its first,
last and pseudo-random mantissas; every subnormal power of two; the ends of
the range and of the positional layout), `smc_convert decode flt` must
print exactly the text made here from
numpy.format_float_scientific(numpy.float32(x), unique=True), the shortest
digits that read back as the float (Python's own repr widens to double and
gives longer ones), laid out as smc_convert lays out decimals: positional
from 1e-6 to below 1e21, d.ddde+XX otherwise. `smc_convert encode flt` must
then take each decimal back to its bits. Exits 77, which the test takes as
skipped, when NumPy is not installed.
"""

import random
import struct
import subprocess
import sys

SKIP = 77

try:
    import numpy
except ImportError:
    print("flt_oracle.py: skipped: NumPy is not installed (pip install numpy)")
    sys.exit(SKIP)


def sample():
    """Float bit patterns, in a fixed order."""
    rng = random.Random(21)
    bits = []
    per_binade = 160
    for biased in range(0, 255):
        high = biased << 23
        bits += [high, high | 1, high | 2, high | 0x7FFFFF, high | 0x7FFFFE, high | 0x400000]
        bits += [high | rng.getrandbits(23) for _ in range(per_binade)]
    bits += [1 << k for k in range(23)]  # every subnormal power of two
    # Around the layout's switches (1e-6 and 1e21) and the float range's ends.
    for x in (1e-6, 1e-5, 1e21, 1e20, 3.4028234663852886e38, 1.1754943508222875e-38):
        b = struct.unpack("<I", struct.pack("<f", x))[0]
        bits += [b - 2, b - 1, b, b + 1, b + 2]
    bits += [0x7F7FFFFF, 0x00800000, 0x007FFFFF, 0x3F800000, 0x4B800000, 0x4B7FFFFF]
    bits = [b for b in bits if 0 < b < 0x7F800000]
    return bits + [b | 0x80000000 for b in bits[::7]]


def expected_text(b):
    """The decimal smc_convert is to print for the float with bits `b`."""
    value = numpy.frombuffer(struct.pack("<I", b), dtype=numpy.float32)[0]
    scientific = numpy.format_float_scientific(value, unique=True, trim="-")
    sign = ""
    if scientific.startswith("-"):
        sign, scientific = "-", scientific[1:]
    mantissa, exponent = scientific.split("e")
    exponent = int(exponent)
    digits = mantissa.replace(".", "").rstrip("0") or "0"
    if exponent < -6 or exponent > 20:
        shown = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        return f"{sign}{shown}e{'-' if exponent < 0 else '+'}{abs(exponent):02d}"
    if exponent < 0:
        return f"{sign}0.{'0' * (-exponent - 1)}{digits}"
    integer = digits[: exponent + 1].ljust(exponent + 1, "0")
    fraction = digits[exponent + 1 :]
    return sign + integer + ("." + fraction if fraction else "")


def run(command, text):
    result = subprocess.run(command, input=text.encode(), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, check=False)
    if result.returncode != 0:
        sys.exit(f"flt_oracle.py: {' '.join(command)} failed ({result.returncode}): "
                 f"{result.stderr.decode(errors='replace')}")
    return result.stdout.decode().splitlines()


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: flt_oracle.py PROGRAM [LAUNCHER...]")
    command = sys.argv[2:] + [sys.argv[1]]
    bits = sample()
    printed = run(command + ["decode", "flt"], "".join(f"{b:08X}\n" for b in bits))
    if len(printed) != len(bits):
        sys.exit(f"flt_oracle.py: {len(printed)} lines printed for {len(bits)} floats")
    wrong = [(b, got, expected_text(b)) for b, got in zip(bits, printed)
             if got != expected_text(b)]
    for b, got, want in wrong[:20]:
        print(f"flt {b:08X}: printed {got}, NumPy's shortest is {want}")
    back = run(command + ["encode", "flt"], "\n".join(printed) + "\n")
    unread = [(b, text, raw) for b, text, raw in zip(bits, printed, back)
              if raw != f"0x{b:08X}"]
    for b, text, raw in unread[:20]:
        print(f"flt {b:08X}: {text} encodes to {raw}")
    print(f"{len(bits)} floats: {len(wrong)} printed otherwise than NumPy's shortest, "
          f"{len(unread)} not read back")
    sys.exit(1 if wrong or unread else 0)


if __name__ == "__main__":
    main()
