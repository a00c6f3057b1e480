# SPDX-License-Identifier: MIT
"""What the tests hold the package to, worked out here from the types'
layout with exact arithmetic, never through the package."""

from fractions import Fraction

HEX = "0123456789abcdef"

# The 16-bit family: fpXY unsigned with X + Y = 16, spXY signed with a sign
# bit and X + Y = 15.
FIXED_CODES = [f"fp{HEX[x]}{HEX[16 - x]}" for x in range(1, 16)] + [
    f"sp{HEX[x]}{HEX[15 - x]}" for x in range(16)
]

# The other types: size, signed, the order the SMC uses.
INTEGER_CODES = {
    "ui8 ": (1, False),
    "ui16": (2, False),
    "ui32": (4, False),
    "si8 ": (1, True),
    "si16": (2, True),
    "si32": (4, True),
    "flag": (1, False),
}
ALL_CODES = FIXED_CODES + list(INTEGER_CODES) + ["flt ", "ioft"]


def fraction_bits(code):
    return int(code[3], 16)


def as_signed(raw, bits):
    return raw - (1 << bits) if raw >> (bits - 1) else raw


def fixed_value(code, raw):
    """The exact value of the raw 16 bits `raw` in fixed-point format `code`."""
    number = as_signed(raw, 16) if code.startswith("sp") else raw
    return Fraction(number, 1 << fraction_bits(code))


def integer_value(code, raw):
    size, signed = INTEGER_CODES[code]
    return Fraction(as_signed(raw, 8 * size) if signed else raw)


def ioft_value(raw):
    """The exact value of ioft's 64 raw bits."""
    return Fraction(as_signed(raw, 64), 1 << 16)


def round_half_even(fraction):
    """The nearest integer, ties to even (Python's round() on a Fraction)."""
    return round(fraction)
