# SPDX-License-Identifier: MIT
"""decode and encode against exact arithmetic: every raw value of the 16-bit
and one-byte types, a large sample of the others, in both byte orders."""

import math
import random
import struct
from decimal import Decimal
from fractions import Fraction

import pytest

from oracle import (
    FIXED_CODES,
    INTEGER_CODES,
    fixed_value,
    fraction_bits,
    integer_value,
    ioft_value,
    round_half_even,
)
from smc_format import VALUE_TYPES, ValueType, decode, decode_many, encode

SAMPLE = 30_000
OTHER_ORDER = {"msb": "lsb", "lsb": "msb"}


def exhaustive_cases():
    for code in FIXED_CODES:
        yield code, lambda raw, code=code: fixed_value(code, raw)
    for code, (size, _) in INTEGER_CODES.items():
        if size <= 2:
            yield code, lambda raw, code=code: integer_value(code, raw)


@pytest.mark.parametrize("code, exact", list(exhaustive_cases()), ids=lambda c: c if isinstance(c, str) else "")
def test_every_raw_value_both_ways_in_both_orders(code, exact):
    value_type = ValueType(code)
    size = value_type.size
    raws = range(1 << (8 * size))
    delivered = [raw.to_bytes(size, "big") for raw in raws]
    reversed_bytes = [data[::-1] for data in delivered]
    expected = [exact(raw) for raw in raws]

    values = [decode(value_type, data) for data in delivered]
    # Exactly: a float and a Fraction in lowest terms have the same ratio.
    assert [value.as_integer_ratio() for value in values] == [
        (fraction.numerator, fraction.denominator) for fraction in expected
    ]
    assert [decode(value_type, data, "msb") for data in delivered] == values
    assert [decode(value_type, data, order="lsb") for data in reversed_bytes] == values
    # flag holds 0 and 1 of its 256 raw values.
    held = [i for i, value in enumerate(values) if value_type.min <= value <= value_type.max]
    assert len(held) == (2 if code == "flag" else len(raws))
    assert [encode(value_type, values[i]) for i in held] == [delivered[i] for i in held]
    assert [encode(value_type, values[i], order="lsb") for i in held] == [reversed_bytes[i] for i in held]


@pytest.mark.parametrize("code", FIXED_CODES)
def test_every_midpoint_rounds_to_even(code):
    """Halfway between neighbours, and a hair either side of halfway."""
    value_type = ValueType(code)
    y = fraction_bits(code)
    first = -(1 << 15) if code.startswith("sp") else 0
    numbers = range(first, first + (1 << 16) - 1)
    midpoints = [(2 * number + 1) / (1 << (y + 1)) for number in numbers]  # exact in a double

    def raw_bytes(number):
        return (number & 0xFFFF).to_bytes(2, "big")

    to_even = [raw_bytes(number + number % 2) for number in numbers]
    assert [encode(value_type, midpoint) for midpoint in midpoints] == to_even
    below = [encode(value_type, math.nextafter(midpoint, -math.inf)) for midpoint in midpoints]
    assert below == [raw_bytes(number) for number in numbers]
    above = [encode(value_type, math.nextafter(midpoint, math.inf)) for midpoint in midpoints]
    assert above == [raw_bytes(number + 1) for number in numbers]


@pytest.mark.parametrize("code, unpack", [("ui32", ">I"), ("si32", ">i")])
def test_32_bit_integers_against_struct_and_fractions(code, unpack):
    rng = random.Random(code)
    value_type = ValueType(code)
    for raw in [0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF] + [rng.getrandbits(32) for _ in range(SAMPLE)]:
        as_delivered = raw.to_bytes(4, "big")
        value = decode(value_type, as_delivered)
        assert value == integer_value(code, raw) == struct.unpack(unpack, as_delivered)[0]
        assert decode(value_type, as_delivered[::-1], order="lsb") == value
        assert encode(value_type, value) == as_delivered
        assert encode(value_type, value, order="lsb") == as_delivered[::-1]
        # Between two integers: ties to even, like Python's round().
        half = Fraction(value) + Fraction(1, 2)
        if half < value_type.max:
            assert encode(value_type, float(half)) == struct.pack(unpack, round_half_even(half))


def flt_raw_values(rng):
    specials = [0, 0x80000000, 1, 0x007FFFFF, 0x00800000, 0x7F7FFFFF, 0xFF7FFFFF, 0x7F800000, 0xFF800000,
                0x7FC00000, 0x3F800000, 0x41F00000]
    return specials + [rng.getrandbits(32) for _ in range(SAMPLE)]


def test_flt_decodes_as_struct_reads_it():
    for raw in flt_raw_values(random.Random("flt decode")):
        as_delivered = raw.to_bytes(4, "little")
        expected = struct.unpack("<f", as_delivered)[0]
        for value in (decode(ValueType.FLT, as_delivered), decode("flt ", as_delivered[::-1], order="msb")):
            if math.isnan(expected):
                assert math.isnan(value), hex(raw)
            else:
                assert value == expected and math.copysign(1, value) == math.copysign(1, expected), hex(raw)
                assert encode(ValueType.FLT, value) == as_delivered
                assert encode(ValueType.FLT, value, order="msb") == as_delivered[::-1]


def test_flt_encodes_doubles_as_struct_rounds_them():
    rng = random.Random("flt encode")
    for _ in range(SAMPLE):
        # Doubles of every exponent a float has, subnormals and beyond its
        # largest included.
        value = math.ldexp(rng.random() + 0.5, rng.randint(-152, 129)) * rng.choice((1, -1))
        try:
            expected = struct.pack("<f", value)
        except OverflowError:
            with pytest.raises(OverflowError, match="outside the range of flt"):
                encode(ValueType.FLT, value)
            assert encode(ValueType.FLT, value, clamp=True) == struct.pack("<f", math.copysign(ValueType.FLT.max, value))
        else:
            assert encode(ValueType.FLT, value) == expected, value


def ioft_raw_values(rng):
    values = [0, 1, (1 << 63) - 1, 1 << 63, (1 << 64) - 1, 1 << 53, (1 << 53) + 1, (1 << 64) - (1 << 53) - 1]
    for _ in range(SAMPLE):
        # Magnitudes of every size: all 64 bits, or fewer around zero.
        bits = rng.randint(1, 64)
        number = rng.getrandbits(bits) * rng.choice((1, -1))
        values.append(number & ((1 << 64) - 1))
    return values


def test_ioft_against_fractions():
    for raw in ioft_raw_values(random.Random("ioft")):
        as_delivered = raw.to_bytes(8, "little")
        exact = ioft_value(raw)
        value = decode(ValueType.IOFT, as_delivered)
        # Exact below 2**37; beyond, the nearest double, ties to even, which
        # is what float() of a Fraction gives.
        assert value == float(exact), hex(raw)
        assert decode(ValueType.IOFT, as_delivered[::-1], order="msb") == value
        if abs(exact) < 2**37:
            assert value == exact
        if value <= ValueType.IOFT.max:
            expected = round_half_even(Fraction(value) * 65536) & ((1 << 64) - 1)
            assert encode(ValueType.IOFT, value) == expected.to_bytes(8, "little"), hex(raw)
            assert encode(ValueType.IOFT, value, order="msb") == expected.to_bytes(8, "big")


def test_ioft_rounds_doubles_to_the_nearest_step():
    rng = random.Random("ioft encode")
    for _ in range(SAMPLE):
        value = math.ldexp(rng.random(), rng.randint(-20, 47)) * rng.choice((1, -1))
        expected = round_half_even(Fraction(value) * 65536) & ((1 << 64) - 1)
        assert encode(ValueType.IOFT, value) == expected.to_bytes(8, "little"), value


# Values as the SMC delivers them, worked out by hand: taking the bytes in
# the wrong order gives another value for each.
KNOWN = [
    ("sp78", "1e80", 30.5),
    ("sp78", "ff80", -0.5),
    ("fpe2", "1f40", 2000.0),
    ("fp88", "0180", 1.5),
    ("ui16", "1234", 4660.0),
    ("si16", "ff38", -200.0),
    ("ui32", "00010000", 65536.0),
    ("si32", "fffffffe", -2.0),
    ("flt ", "0000f041", 30.0),
    ("flt ", "0000c0bf", -1.5),
    ("ioft", "0000010000000000", 1.0),
    ("ioft", "0080ffffffffffff", -0.5),
    ("ui8 ", "2a", 42.0),
    ("si8 ", "ff", -1.0),
    ("flag", "01", 1.0),
]


@pytest.mark.parametrize("code, data, value", KNOWN)
def test_known_values_in_the_order_the_smc_uses(code, data, value):
    value_type = ValueType(code)
    as_delivered = bytes.fromhex(data)
    other = OTHER_ORDER[value_type.byte_order]
    assert decode(value_type, as_delivered) == value
    assert decode(value_type, as_delivered, order=value_type.byte_order) == value
    assert decode(value_type, as_delivered[::-1], order=other) == value
    assert encode(value_type, value) == as_delivered
    assert encode(value_type, value, order=other) == as_delivered[::-1]
    if value_type.size > 1:
        assert decode(value_type, as_delivered[::-1]) != value


def steps_beyond(value_type):
    """Values beyond each end, by a step or more, that no rounding brings back."""
    # A step of the type, or to the next float where floats are further apart
    # (ioft near 2**47); flt's step at its largest is 2**104.
    step = 2.0**104 if value_type is ValueType.FLT else value_type.resolution
    top = max(value_type.max + step, math.nextafter(value_type.max, math.inf))
    bottom = min(value_type.min - step, math.nextafter(value_type.min, -math.inf))
    return [(top, value_type.max), (bottom, value_type.min),
            (math.inf, value_type.max), (-math.inf, value_type.min), (10**400, value_type.max),
            (-(10**400), value_type.min), (1e300, value_type.max), (-1e300, value_type.min)]


@pytest.mark.parametrize("value_type", VALUE_TYPES, ids=lambda t: t.name)
def test_out_of_range_is_an_error_unless_clamped(value_type):
    assert decode(value_type, encode(value_type, value_type.max)) == value_type.max
    assert decode(value_type, encode(value_type, value_type.min)) == value_type.min
    for beyond, end in steps_beyond(value_type):
        if value_type is ValueType.FLT and isinstance(beyond, float) and math.isinf(beyond):
            continue  # flt holds the infinities
        with pytest.raises(OverflowError) as error:
            encode(value_type, beyond)
        shown = "an integer beyond every float" if isinstance(beyond, int) else repr(beyond)
        assert str(error.value) == (
            f"{shown} is outside the range of {value_type.code.strip()}, {value_type.min!r} to "
            f"{value_type.max!r} (clamp=True stores the nearest end)"
        )
        clamped = encode(value_type, end)
        if value_type is ValueType.IOFT:  # its top end is no float
            clamped = ((1 << 63) - 1 if end > 0 else 1 << 63).to_bytes(8, "little")
        assert encode(value_type, beyond, clamp=True) == clamped
        assert encode(value_type, beyond, order=OTHER_ORDER[value_type.byte_order], clamp=True) == clamped[::-1]


@pytest.mark.parametrize("code", FIXED_CODES)
def test_rounding_to_an_end_is_no_clamping(code):
    value_type = ValueType(code)
    quarter = value_type.resolution / 4
    assert encode(value_type, value_type.max + quarter) == encode(value_type, value_type.max)
    # Halfway past the top goes to the even neighbour, which is beyond it.
    with pytest.raises(OverflowError):
        encode(value_type, value_type.max + 2 * quarter)


def test_flt_holds_the_infinities():
    assert encode(ValueType.FLT, math.inf) == struct.pack("<f", math.inf)
    assert encode(ValueType.FLT, -math.inf, order="msb") == struct.pack(">f", -math.inf)
    assert decode(ValueType.FLT, struct.pack("<f", -math.inf)) == -math.inf


@pytest.mark.parametrize("value_type", VALUE_TYPES, ids=lambda t: t.name)
def test_nan_and_wrong_sizes_are_value_errors(value_type):
    label = value_type.code.strip()
    for nan in (math.nan, -math.nan, Decimal("NaN")):
        with pytest.raises(ValueError, match=rf"^NaN has no {label} value$"):
            encode(value_type, nan, clamp=True)
    takes = "1 byte" if value_type.size == 1 else f"{value_type.size} bytes"
    for size in {0, value_type.size - 1, value_type.size + 1, 9}:
        with pytest.raises(ValueError, match=rf"^{label} takes {takes}, got {size}$"):
            decode(value_type, bytes(size))
        with pytest.raises(ValueError, match=rf"^{label} takes {takes}, got {size}$"):
            decode(value_type, bytearray(size), order="lsb")


def nearest_float(integer):
    """The float nearest to an integer, ties to even, by integer arithmetic."""
    magnitude = abs(integer)
    drop = max(magnitude.bit_length() - 24, 0)
    kept, rest = divmod(magnitude, 1 << drop)
    half = (1 << drop) >> 1
    if drop and (rest > half or (rest == half and kept & 1)):
        kept += 1
    return struct.pack("<f", math.copysign(float(kept << drop), integer))


# Integers beyond 2**53 reach flt as themselves, not through the double
# nearest to them: 2**60 + 2**36 + 1 lies above the midpoint 2**60 + 2**36,
# but its nearest double is that midpoint, which rounds to even, down.
@pytest.mark.parametrize("integer", [
    2**60 + 2**36 + 1, 2**60 + 2**36, 2**60 + 2**36 - 1, -(2**60 + 2**36 + 1),
    2**53 + 1, 2**64 + 2**40 + 1, 3 * 2**100 + 1, 2**127 + 2**103 - 1,
], ids=hex)
def test_wide_integers_round_once_to_flt(integer):
    assert encode(ValueType.FLT, integer) == nearest_float(integer)


def test_any_bytes_like_object_and_any_real_number():
    for data in (b"\x1e\x80", bytearray(b"\x1e\x80"), memoryview(b"\x00\x1e\x80")[1:]):
        assert decode(ValueType.SP78, data) == 30.5
    # Buffers that are not contiguous, read as decode_many reads them: the
    # bytes they cover, in their order.
    for data in (memoryview(b"\x1e\x00\x80\x00")[::2], memoryview(b"\x80\xff\x1e")[::-2],
                 memoryview(bytearray(b"..\x1e.\x80"))[2::2]):
        assert decode(ValueType.SP78, data) == 30.5
        assert decode_many(ValueType.SP78, data).tolist() == [30.5]
    assert decode("flt ", memoryview(bytes.fromhex("00ff00fff0ff41ff"))[::2]) == 30.0
    with pytest.raises(ValueError, match=r"^sp78 takes 2 bytes, got 3$"):
        decode(ValueType.SP78, memoryview(b"\x1e\x00\x80\x00\x00")[::2])
    with pytest.raises(ValueError, match=r"^ioft takes 8 bytes, got 20$"):
        decode(ValueType.IOFT, memoryview(bytes(40))[::2])
    for value in (30.5, 61 / 2, Fraction(61, 2), Decimal("30.5")):
        assert encode(ValueType.SP78, value) == b"\x1e\x80"
    assert encode("ui8", True) == b"\x01"
    assert encode("ui8", 200) == b"\xc8"


def test_numpy_values_and_arrays():
    numpy = pytest.importorskip("numpy")
    assert decode("sp78", numpy.frombuffer(b"\x1e\x80", numpy.uint8)) == 30.5
    # A column of a table of bytes, and the transpose of a 2-by-2 one.
    table = numpy.frombuffer(bytes.fromhex("1e 00 80 00"), numpy.uint8).reshape(2, 2)
    assert decode("sp78", table[:, 0]) == 30.5
    assert decode("ui32", table.T) == decode("ui32", bytes.fromhex("1e 80 00 00"))
    assert encode("sp78", numpy.float32(30.5)) == b"\x1e\x80"
    assert encode("ui16", numpy.uint16(4660)) == b"\x12\x34"


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda: decode("xyz", b"\0\0"), ValueError, r"^unknown type code 'xyz'$"),
        (lambda: encode(b"sp88", 1.0), ValueError, r"^unknown type code b'sp88'$"),
        (lambda: decode(0x73703738, b"\0\0"), TypeError, r"^type must be a ValueType or a type code, not int$"),
        (lambda: decode("sp78", b"\0\0", order="big"), ValueError, r"^order must be 'msb', 'lsb' or None, not 'big'$"),
        (lambda: encode("sp78", 1.0, order="MSB"), ValueError, r"^order must be 'msb', 'lsb' or None, not 'MSB'$"),
        (lambda: encode("sp78", 1.0, order=1), ValueError, r"^order must be 'msb', 'lsb' or None, not 1$"),
        (lambda: decode("sp78", "1e80"), TypeError, r"bytes-like object"),
        (lambda: decode("sp78", [0x1E, 0x80]), TypeError, r"bytes-like object"),
        (lambda: decode("ui16", __import__("array").array("H", [1])), TypeError,
         r"^data must be bytes as the SMC delivers them, not a buffer of format 'H'"),
        (lambda: encode("sp78", "30.5"), TypeError, r"real number"),
        (lambda: encode("sp78", None), TypeError, r"real number"),
        (lambda: decode("sp78"), TypeError, r"^decode\(\) missing required argument 'data'$"),
        (lambda: encode("sp78"), TypeError, r"^encode\(\) missing required argument 'value'$"),
        (lambda: decode("sp78", b"\0\0", None, None), TypeError, r"^decode\(\) takes at most 3 arguments \(4 given\)$"),
        (lambda: decode("sp78", b"\0\0", endian="msb"), TypeError, r"^decode\(\) got an unexpected keyword argument 'endian'$"),
        (lambda: decode("sp78", data=b"\0\0"), TypeError, r"unexpected keyword argument 'data'"),
        (lambda: encode("sp78", 1.0, "msb", order="msb"), TypeError, r"^encode\(\) got multiple values for argument 'order'$"),
    ],
)
def test_refusals(call, error, message):
    with pytest.raises(error, match=message):
        call()


def test_arguments_by_position_and_by_keyword():
    assert encode("sp78", 200.0, "lsb", True) == b"\xff\x7f"
    assert encode("sp78", 200.0, clamp=True, order="lsb") == b"\xff\x7f"
    assert encode("sp78", -200.0, None, 1) == b"\x80\x00"
    assert decode("sp78", b"\x80\x1e", "lsb") == decode("sp78", b"\x80\x1e", order="lsb") == 30.5
    assert decode("sp78", b"\x1e\x80", order=None) == 30.5
