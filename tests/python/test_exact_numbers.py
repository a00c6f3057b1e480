# SPDX-License-Identifier: MIT
"""encode of exact numbers (int and its subclasses, Decimal, Fraction): each
rounded once from its exact value, never through the float nearest to it."""

import decimal
import pathlib
import random
import struct
from decimal import Decimal
from fractions import Fraction

import pytest

from oracle import ALL_CODES, expected_encoding, flt_nearest, grid_bits, raw_limits
from smc_format import VALUE_TYPES, ValueType, encode

CASES = pathlib.Path(__file__).resolve().parents[1] / "encode_decimal_cases.txt"
OTHER_ORDER = {"msb": "lsb", "lsb": "msb"}


def exact_decimal(value):
    """The Decimal of a Fraction that a finite decimal holds, built from its
    digits (Decimal arithmetic would round to the context's precision)."""
    twos = (value.denominator & -value.denominator).bit_length() - 1
    fives = 0
    rest = value.denominator >> twos
    while rest % 5 == 0:
        rest //= 5
        fives += 1
    assert rest == 1, value
    places = max(twos, fives)
    return Decimal(f"{value.numerator * 10**places // value.denominator}E-{places}")


def flt_value(raw):
    return Fraction(struct.unpack("<f", raw.to_bytes(4, "little"))[0])


def ties(code, rng):
    """Midpoints between neighbouring values of the type, the ends' too."""
    if code == "flt ":
        raws = [0, 1, 0x007FFFFF, 0x00800000, 0x3F800000, 0x7F7FFFFE]
        raws += [rng.randrange(0x7F7FFFFF) for _ in range(60)]
        points = [(flt_value(raw) + flt_value(raw + 1)) / 2 for raw in raws]
        points.append(flt_value(0x7F7FFFFF) + Fraction(2**103))  # where flt's top clamps
        return points + [-point for point in points]
    step = Fraction(1, 1 << grid_bits(code))
    lowest, highest = raw_limits(code)
    numbers = [lowest - 1, lowest, highest - 1, highest] + [rng.randint(lowest, highest - 1) for _ in range(60)]
    if code == "ioft":  # beyond 2**37, where doubles no longer hold ioft's midpoints
        numbers += [(1 << 56) + rng.randrange(1 << 20) for _ in range(10)]
    return [(number + Fraction(1, 2)) * step for number in numbers]


def check(value_type, value, expected, exact):
    """encode(value) is `expected`, or out of range where that is None."""
    if expected is not None:
        assert encode(value_type, value) == expected, (value_type, value, exact)
        return
    with pytest.raises(OverflowError, match=f"is outside the range of {value_type.code.strip()}"):
        encode(value_type, value)
    end = flt_value(0x7F7FFFFF) if value_type is ValueType.FLT else None
    if end is None:
        lowest, highest = raw_limits(value_type.code)
        end = Fraction(lowest if exact < 0 else highest, 1 << grid_bits(value_type.code))
    else:
        end = end if exact > 0 else -end
    assert encode(value_type, value, clamp=True) == expected_encoding(value_type.code, end), (value_type, value)


@pytest.mark.parametrize("code", ALL_CODES)
def test_a_hair_off_a_tie_rounds_once(code):
    """At a midpoint, a hair above and below it (1e-60 as a Decimal, a third of
    2**-200 as a Fraction, so beyond any double's reach): to even, up, down."""
    value_type = ValueType(code)
    rng = random.Random(code)
    decimal_hair = Fraction(1, 10**60)
    fraction_hair = Fraction(1, 3 << 200)
    for tie in ties(code, rng):
        for offset in (0, decimal_hair, -decimal_hair):
            exact = tie + offset
            expected = expected_encoding(code, exact)
            check(value_type, exact_decimal(exact), expected, exact)
            check(value_type, exact, expected, exact)
        for offset in (fraction_hair, -fraction_hair):
            exact = tie + offset
            check(value_type, exact, expected_encoding(code, exact), exact)


@pytest.mark.parametrize("code", ["sp78", "fp1f", "ioft", "ui32", "si8 ", "flt "])
def test_fractions_with_no_finite_decimal(code):
    """Thirds, sevenths and the like at every scale, flt's subnormals too: the
    nearest value, as exact arithmetic finds it."""
    value_type = ValueType(code)
    rng = random.Random(f"fractions {code}")
    for _ in range(2000):
        denominator = rng.choice([3, 7, 9, 11, 3 * 2**30, 3**40, 10**30 + 1])
        numerator = rng.getrandbits(rng.randint(1, 200)) * rng.choice([1, -1])
        exact = Fraction(numerator, denominator) * Fraction(2) ** rng.randint(-180, 60)
        check(value_type, exact, expected_encoding(code, exact), exact)


class Tricky(int):
    """An int whose methods all lie about its value."""

    def __abs__(self):
        raise AssertionError("__abs__ called")

    def bit_length(self):
        raise AssertionError("bit_length called")

    def __pos__(self):
        raise AssertionError("__pos__ called")

    def __index__(self):
        return 7

    def __float__(self):
        return 9.0

    def __int__(self):
        return 11

    def __str__(self):
        return "13"

    def __repr__(self):
        return "Tricky()"

    def __lt__(self, other):
        raise AssertionError("__lt__ called")

    def __add__(self, other):
        raise AssertionError("__add__ called")

    __radd__ = __mul__ = __rmul__ = __truediv__ = __rshift__ = __lshift__ = __add__


def test_int_subclasses_by_their_own_value():
    assert encode("ui8", Tricky(3)) == b"\x03"
    assert encode("si16", Tricky(-200)) == b"\xff\x38"
    # Beyond 64 bits and beyond 2**53, where a double would round first.
    wide = 2**60 + 2**36 + 1
    assert encode("flt ", Tricky(wide)) == encode("flt ", wide) == struct.pack("<f", float(flt_nearest(Fraction(wide))))
    assert encode("ioft", Tricky(-(2**40)), order="msb") == (-(2**56) & (2**64 - 1)).to_bytes(8, "big")
    with pytest.raises(OverflowError, match=r"^300 is outside the range of ui8, 0\.0 to 255\.0 "):
        encode("ui8", Tricky(300))
    with pytest.raises(OverflowError, match=r"^an integer beyond every float is outside the range of flt"):
        encode("flt ", Tricky(10**400))
    assert encode("flt ", Tricky(-(10**400)), clamp=True) == struct.pack("<f", -ValueType.FLT.max)
    assert encode("flag", True) == b"\x01" and encode("ui16", False) == b"\x00\x00"
    # Fractions and Decimals of such ints, and their own subclasses.
    assert encode("sp78", Fraction(Tricky(61), 2)) == b"\x1e\x80"

    class OwnFraction(Fraction):
        def as_integer_ratio(self):
            raise AssertionError("as_integer_ratio called")

    class OwnDecimal(Decimal):
        def __str__(self):
            raise AssertionError("__str__ called")

    assert encode("sp78", OwnFraction(61, 2)) == encode("sp78", OwnDecimal("30.5")) == b"\x1e\x80"


@pytest.mark.parametrize("value_type", VALUE_TYPES, ids=lambda t: t.name)
def test_exact_values_beyond_every_double(value_type):
    """As the int 10**400: an error, or the nearest end with clamp=True."""
    top = encode(value_type, 10**400, clamp=True)
    bottom = encode(value_type, -(10**400), clamp=True)
    other = OTHER_ORDER[value_type.byte_order]
    beyond = [
        (Decimal("1e400"), "Decimal('1E+400')", top),
        (Decimal("-1e400"), "Decimal('-1E+400')", bottom),
        (Decimal("9e999999999999999"), "Decimal('9E+999999999999999')", top),
        (Fraction(10**400, 3), "a fraction beyond every float", top),
        (Fraction(-(10**5000), 7), "a fraction beyond every float", bottom),
    ]
    for value, shown, end in beyond:
        with pytest.raises(OverflowError) as error:
            encode(value_type, value)
        assert str(error.value).endswith(f" is outside the range of {value_type.code.strip()}, {value_type.min!r} to "
                                         f"{value_type.max!r} (clamp=True stores the nearest end)")
        assert str(error.value).startswith(f"{shown} is outside")
        assert encode(value_type, value, clamp=True) == end
        assert encode(value_type, value, order=other, clamp=True) == end[::-1]


def test_a_fraction_too_long_to_show():
    value = Fraction(200 * 10**5000 + 1, 10**5000)
    with pytest.raises(OverflowError, match=r"^a fraction of more digits than str\(\) writes is outside the range of sp78"):
        encode("sp78", value)
    assert encode("sp78", value, clamp=True) == b"\x7f\xff"


def test_decimal_forms():
    assert encode("flt ", Decimal("-0")) == struct.pack("<f", -0.0)
    assert encode("sp78", Decimal("-0")) == b"\x00\x00"
    assert encode("flt ", Decimal("Infinity")) == struct.pack("<f", float("inf"))
    assert encode("flt ", Decimal("-Infinity"), order="msb") == struct.pack(">f", float("-inf"))
    with pytest.raises(OverflowError, match=r"^Decimal\('Infinity'\) is outside the range of sp78"):
        encode("sp78", Decimal("Infinity"))
    for nan in ("NaN", "-NaN", "sNaN", "NaN123", "-sNaN4"):
        with pytest.raises(ValueError, match=r"^NaN has no flt value$"):
            encode("flt ", Decimal(nan), clamp=True)
    # The exponent and the digits as written, whatever the context's precision.
    with decimal.localcontext() as context:
        context.prec = 3
        assert encode("ioft", Decimal("140737488355327.9999847412109375")) == b"\xff" * 7 + b"\x7f"
        assert encode("ui32", Decimal("4294967294.5000000000000000000000000001")) == b"\xff" * 4
        assert encode("ui32", Decimal("0.042949672945E+11")) == b"\xff\xff\xff\xfe"
        assert encode("sp78", Decimal("3050E-2")) == encode("sp78", Decimal("0.0000305E+6")) == b"\x1e\x80"


def shared_cases():
    """The table's lines that encode can be given: not its texts that are no
    decimal (encode takes numbers), nor exponents beyond Decimal's."""
    for number, line in enumerate(CASES.read_text(encoding="utf-8").splitlines(), 1):
        if line and not line.startswith("#"):
            code, order, text, result, data = line.split("\t")
            try:
                Decimal(text)
            except decimal.InvalidOperation:
                continue
            if result != "BAD_TEXT":
                yield pytest.param(code, order, text, result, data, id=f"line {number}")


@pytest.mark.parametrize("code, order, text, result, data", list(shared_cases()))
def test_the_shared_table_of_decimals(code, order, text, result, data):
    """The library's table of decimal encodings, as Decimals (and as Fractions
    where the value is finite and of a reasonable size)."""
    value = Decimal(text)
    value_type = ValueType(code)
    order = None if order == "type" else order
    values = [value]
    # A Fraction and an int have no negative zero.
    if value.is_finite() and abs(value.as_tuple().exponent) <= 1000 and not (value.is_zero() and value.is_signed()):
        values.append(Fraction(value))
        if value == value.to_integral_value():
            values.append(int(value))
    for number in values:
        if result == "NOT_A_NUMBER":
            with pytest.raises(ValueError, match=f"^NaN has no {code} value$"):
                encode(value_type, number, order=order)
            continue
        if result == "CLAMPED":
            with pytest.raises(OverflowError):
                encode(value_type, number, order=order)
        encoded = encode(value_type, number, order=order, clamp=result == "CLAMPED")
        assert encoded.hex().upper() == data, number
