# SPDX-License-Identifier: MIT
"""ValueType: every type of the library, found by code, with what it is."""

import copy
import math
import pathlib
import pickle
import re
import struct
from fractions import Fraction

import pytest

from oracle import ALL_CODES, FIXED_CODES, INTEGER_CODES, fraction_bits
from smc_format import VALUE_TYPES, ValueType

ROOT = pathlib.Path(__file__).resolve().parents[2]


def test_every_type_is_there_once_in_the_header_order():
    assert [t.code for t in VALUE_TYPES] == ALL_CODES
    assert len(set(VALUE_TYPES)) == len(ALL_CODES)


@pytest.mark.parametrize("code", ALL_CODES)
def test_every_way_to_name_a_type_gives_its_constant(code):
    constant = getattr(ValueType, code.strip().upper())
    fourcc = int.from_bytes(code.encode("ascii"), "big")
    assert constant.code == code
    assert constant.name == code.strip().upper()
    assert constant.fourcc == fourcc
    assert ValueType(code) is constant
    assert ValueType(code.rstrip()) is constant
    assert ValueType(code.encode("ascii")) is constant
    assert ValueType(constant) is constant
    assert ValueType.from_fourcc(fourcc) is constant


def formats_table():
    """smc_convert's table of the types, as committed: code -> its columns."""
    lines = (ROOT / "tests/convert/golden/formats.txt").read_text().splitlines()
    return {line.split()[0]: line.split()[1:] for line in lines[1:]}


@pytest.mark.parametrize("value_type", VALUE_TYPES, ids=lambda t: t.name)
def test_layout_agrees_with_the_converter_table(value_type):
    size, order, sign, smallest, largest, resolution = formats_table()[value_type.code.strip()]
    assert value_type.size == int(size)
    # The table's words are the byte_order's; a single byte shows "-".
    assert value_type.byte_order == ("msb" if order == "-" else order)
    assert value_type.is_signed == (sign == "signed")
    assert value_type.range == (value_type.min, value_type.max)
    if value_type is ValueType.FLT:
        # The table shows flt's ends as their shortest decimals.
        def as_float32(text):
            return struct.unpack("<f", struct.pack("<f", float(text)))[0]

        assert (value_type.min, value_type.max) == (as_float32(smallest), as_float32(largest))
    else:
        assert Fraction(value_type.min) == Fraction(smallest)
        # The highest float that the type holds: the end itself where a
        # float is the end (all but ioft).
        assert Fraction(value_type.max) <= Fraction(largest)
        assert Fraction(math.nextafter(value_type.max, math.inf)) > Fraction(largest)
    if resolution == "-":
        assert value_type.resolution is None
    else:
        assert Fraction(value_type.resolution) == Fraction(resolution)


@pytest.mark.parametrize("code", FIXED_CODES)
def test_fixed_point_ranges_from_the_layout(code):
    value_type = ValueType(code)
    y = fraction_bits(code)
    step = Fraction(1, 1 << y)
    if code.startswith("sp"):
        expected = (-(1 << 15) * step, ((1 << 15) - 1) * step)
    else:
        expected = (Fraction(0), ((1 << 16) - 1) * step)
    assert (Fraction(value_type.min), Fraction(value_type.max)) == expected
    assert value_type.resolution == step
    assert value_type.is_fixed


def test_only_the_family_is_fixed_point():
    assert [t.code for t in VALUE_TYPES if t.is_fixed] == FIXED_CODES
    assert all(not ValueType(code).is_fixed for code in INTEGER_CODES)


def test_ioft_max_is_the_highest_float_below_its_end():
    # ioft's end, 2**47 - 2**-16, is no float: max is the float below it.
    assert ValueType.IOFT.max == 2.0**47 - 2.0**-6
    assert ValueType.IOFT.min == -(2.0**47)


@pytest.mark.parametrize(
    "code",
    ["FLT", "Flt ", "sp88", "fp0g", "fp00", "flt  ", "flt\0", " flt", "", "ui64", "sp7", "sp78 ", "ſp78"],
)
def test_unknown_codes_are_refused(code):
    with pytest.raises(ValueError, match=r"^unknown type code "):
        ValueType(code)
    with pytest.raises(ValueError, match=r"^unknown type code "):
        ValueType(code.encode("utf-8"))


@pytest.mark.parametrize(
    "fourcc, shown",
    [
        (0x73703838, "'sp88'"),
        (0x20746C66, "' tlf'"),
        (0x27272727, '"\'\'\'\'"'),
        (0x666C7400, "0x666C7400"),
        (0x1234, "0x00001234"),
        (0, "0x00000000"),
        (0xFF6C7420, "0xFF6C7420"),
        (-1, "-1"),
        (2**32 + 0x666C7420, str(2**32 + 0x666C7420)),
    ],
)
def test_unknown_fourccs_are_refused(fourcc, shown):
    # The code as its four characters where they are printable, else in hexadecimal.
    with pytest.raises(ValueError, match="^unknown type code " + re.escape(shown) + "$"):
        ValueType.from_fourcc(fourcc)


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: ValueType(0x666C7420), r"^a type code must be str or bytes, not int$"),
        (lambda: ValueType(), r"ValueType\(\) takes one argument"),
        (lambda: ValueType("flt", "sp78"), r"ValueType\(\) takes one argument"),
        (lambda: ValueType(code="flt"), r"ValueType\(\) takes one argument"),
        (lambda: ValueType.from_fourcc("flt "), r"integer"),
        (lambda: ValueType.from_fourcc(1.5), r"integer"),
    ],
)
def test_wrong_arguments_are_type_errors(call, message):
    with pytest.raises(TypeError, match=message):
        call()


def test_order_equality_and_hashing():
    assert ValueType.FP88 < ValueType.SP78 < ValueType.FLT
    assert sorted([ValueType.UI8, ValueType.SP78, ValueType.FPE2]) == [
        ValueType.FPE2,
        ValueType.SP78,
        ValueType.UI8,
    ]
    assert ValueType("sp78") == ValueType.SP78 != ValueType.SP87
    assert ValueType.SP78 != "sp78"
    assert {ValueType.SP78: 1}[ValueType("sp78")] == 1
    assert len({ValueType(code.strip()) for code in ALL_CODES}) == len(ALL_CODES)
    with pytest.raises(TypeError):
        ValueType.SP78 < "sp78"


@pytest.mark.parametrize("value_type", VALUE_TYPES, ids=lambda t: t.name)
def test_repr_pickle_and_copies_give_the_same_object(value_type):
    assert repr(value_type) == f"ValueType({value_type.code!r})"
    assert str(value_type) == value_type.code
    assert eval(repr(value_type), {"ValueType": ValueType}) is value_type
    assert pickle.loads(pickle.dumps(value_type)) is value_type
    assert copy.copy(value_type) is value_type
    assert copy.deepcopy(value_type) is value_type


def test_types_cannot_be_changed_or_subclassed():
    with pytest.raises(AttributeError):
        ValueType.SP78.size = 4
    with pytest.raises(AttributeError):
        ValueType.SP78.extra = 1
    with pytest.raises(TypeError):
        type("Mine", (ValueType,), {})
