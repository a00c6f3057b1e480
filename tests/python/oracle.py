# SPDX-License-Identifier: MIT
"""What the tests hold the package to, worked out here from the types'
layout with exact arithmetic, never through the package."""

import math
import struct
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


def grid_bits(code):
    """The fraction bits of a type whose values are an integer over 2**Y."""
    if code in FIXED_CODES:
        return fraction_bits(code)
    return 16 if code == "ioft" else 0


def raw_limits(code):
    """The lowest and highest raw integer of a type other than flt."""
    if code == "flag":
        return 0, 1
    if code in FIXED_CODES:
        return (-(1 << 15), (1 << 15) - 1) if code.startswith("sp") else (0, (1 << 16) - 1)
    if code == "ioft":
        return -(1 << 63), (1 << 63) - 1
    size, signed = INTEGER_CODES[code]
    return (-(1 << (8 * size - 1)), (1 << (8 * size - 1)) - 1) if signed else (0, (1 << (8 * size)) - 1)


def flt_nearest(value):
    """The float32 nearest to a Fraction, ties to even, as a Fraction; None
    where it rounds beyond the largest float."""
    magnitude = abs(value)
    if magnitude == 0:
        return Fraction(0)
    exponent = magnitude.numerator.bit_length() - magnitude.denominator.bit_length()
    if Fraction(2) ** exponent > magnitude:
        exponent -= 1
    step = Fraction(2) ** (max(exponent, -126) - 23)
    rounded = round_half_even(magnitude / step) * step
    if rounded >= 2**128:
        return None
    return rounded if value > 0 else -rounded


def expected_encoding(code, value):
    """The bytes, in the type's own order, of the value of the type nearest to
    the Fraction `value`, ties to even; None where that lies outside the
    type's range."""
    if code == "flt ":
        nearest = flt_nearest(value)
        # A negative value that rounds to zero is flt's negative zero.
        return None if nearest is None else struct.pack("<f", math.copysign(float(nearest), value))
    raw = round_half_even(value * (1 << grid_bits(code)))
    lowest, highest = raw_limits(code)
    if not lowest <= raw <= highest:
        return None
    size = 8 if code == "ioft" else (2 if code in FIXED_CODES else INTEGER_CODES[code][0])
    return (raw & ((1 << (8 * size)) - 1)).to_bytes(size, "little" if code == "ioft" else "big")
