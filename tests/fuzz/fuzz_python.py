#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A libFuzzer target, through atheris, for the Python module's readers of
outside input: type codes as text, bytes and numbers, the bytes and
strided views decode reads and the buffers decode_many reads, in every
layout it takes.

    python3 fuzz_python.py [libFuzzer options] [corpus directory...]

It needs the smc_format package and atheris (both from pip). Every call
must give its result or the documented exception with its message; each
decoded value must encode back to its bytes where the type holds it, and
decode_many must give what decode gives value by value, for every type,
order and layout, and into an out= array too; a decoded value as a Decimal,
a Fraction and an int must encode as the float does, and a Decimal read
from the data must encode, as itself and as a Fraction, to the value that
exact arithmetic finds nearest. A failed check raises, which atheris
reports with the input. The tests replay the committed corpus through
check() without atheris.

The input:
  [0]     bits 0-1 the order (None, 'msb', 'lsb', 'msb'); bits 2-4 what
          to read the rest as: 0 a type code, 1 a value's bytes (as many
          as the type takes), 2 bytes of any length for decode, 3 the text
          of a Decimal to encode, 4 to 7 a buffer for decode_many; bit 5
          the sign of the stride
  [1]     a type: VALUE_TYPES[byte % their number]
  [2]     a stride for the views decode and decode_many read, 1 to 4
  [3..]   the data
"""

import array
import decimal
import math
import pathlib
import sys
from decimal import Decimal
from fractions import Fraction

from smc_format import VALUE_TYPES, ValueType, decode, decode_many, encode

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "python"))
import oracle  # noqa: E402

ORDERS = (None, "msb", "lsb", "msb")


def check_code(data):
    """ValueType from the data as bytes, as text and as a 32-bit code."""
    for code in (data[:6], data[:6].decode("latin-1")):
        try:
            value_type = ValueType(code)
        except ValueError as error:
            assert str(error) == f"unknown type code {code!r}", error
            continue
        text = code if isinstance(code, str) else code.decode("latin-1")
        assert text in (value_type.code, value_type.code.rstrip()), (code, value_type)
    number = int.from_bytes(data[:4].ljust(4, b"\0"), "big")
    try:
        value_type = ValueType.from_fourcc(number)
    except ValueError as error:
        # Shown as its four characters where they are printable, else in hexadecimal.
        characters = number.to_bytes(4, "big").decode("latin-1")
        printable = characters.isascii() and characters.isprintable()
        shown = repr(characters) if printable else f"0x{number:08X}"
        assert str(error) == f"unknown type code {shown}", error
        assert all(t.fourcc != number for t in VALUE_TYPES)
    else:
        assert value_type.fourcc == number


def check_decode(value_type, order, data, stride):
    # Through a view that is not contiguous: the bytes it covers, in its order.
    try:
        strided = decode(value_type, memoryview(data)[::stride], order=order)
    except ValueError as error:
        strided = str(error)
    try:
        picked = decode(value_type, data[::stride], order=order)
    except ValueError as error:
        picked = str(error)
    both_nan = isinstance(strided, float) and math.isnan(strided) and math.isnan(picked)
    assert strided == picked or both_nan, (strided, picked)
    try:
        value = decode(value_type, data, order=order)
    except ValueError as error:
        label = value_type.code.rstrip()
        takes = "1 byte" if value_type.size == 1 else f"{value_type.size} bytes"
        assert str(error) == f"{label} takes {takes}, got {len(data)}", error
        assert len(data) != value_type.size
        return
    assert len(data) == value_type.size
    if math.isnan(value):
        assert value_type is ValueType.FLT
        return
    check_exact_forms(value_type, order, value)
    if value_type is ValueType.IOFT and abs(value) >= 2**37:
        return  # the nearest double: no longer the bytes' own value
    if math.isinf(value):  # flt's infinities, which it encodes as themselves
        assert value_type is ValueType.FLT
        assert encode(value_type, value, order=order) == bytes(data), (data, value)
        return
    if value > value_type.max:  # flag's raw values from 2 on
        assert value_type is ValueType.FLAG
        try:
            encode(value_type, value, order=order)
        except OverflowError:
            return
        raise AssertionError(f"{value} encoded in flag without clamping")
    assert encode(value_type, value, order=order) == bytes(data), (value_type, data, value)


def check_exact_forms(value_type, order, value):
    """A float's exact value as a Decimal, a Fraction and, where whole, an
    int encodes as the float does (the library rounds all of them once), or
    fails alike."""
    forms = [Decimal(value)]
    if math.isfinite(value):
        forms.append(Fraction(value))
        if value == int(value):
            forms.append(int(value))

    def encoded(number):
        try:
            return encode(value_type, number, order=order)
        except OverflowError:
            return OverflowError

    expected = encoded(value)
    for number in forms:
        if number == 0 and math.copysign(1, value) < 0 and not isinstance(number, Decimal):
            continue  # flt's negative zero: no Fraction or int has its sign
        assert encoded(number) == expected, (value_type, value, number)


def check_exact_text(value_type, order, data):
    """The data as the text of a Decimal: encoded as Decimal and as Fraction,
    the value that exact arithmetic finds nearest (tests/python/oracle.py)."""
    try:
        number = Decimal(data.decode("ascii"))
    except (UnicodeDecodeError, decimal.InvalidOperation):
        return
    label = value_type.code.rstrip()
    if number.is_nan():
        for clamp in (False, True):
            try:
                encode(value_type, number, order=order, clamp=clamp)
            except ValueError as error:
                assert str(error) == f"NaN has no {label} value", error
            else:
                raise AssertionError(f"{number} encoded")
        return
    if not number.is_finite() or abs(number.adjusted()) > 400 or len(number.as_tuple().digits) > 400:
        # Beyond what the oracle's Fractions take quickly: the end, or an error.
        clamped = encode(value_type, number, order=order, clamp=True)
        assert len(clamped) == value_type.size
        return
    exact = Fraction(number)
    expected = oracle.expected_encoding(value_type.code, exact)
    if expected is not None and number.is_zero() and number.is_signed() and value_type is ValueType.FLT:
        expected = bytes(3) + b"\x80"  # flt's negative zero
    if expected is not None and order not in (None, value_type.byte_order):
        expected = expected[::-1]
    for form in (number, exact):
        if form is exact and expected is not None and exact == 0 and number.is_signed():
            continue  # a Fraction has no negative zero
        try:
            encoded = encode(value_type, form, order=order)
        except OverflowError as error:
            assert expected is None, (value_type, form, error)
            assert f" is outside the range of {label}, " in str(error), error
        else:
            assert encoded == expected, (value_type, form, encoded, expected)


def same_values(actual, expected):
    """Equal lists of numbers, a NaN equal to a NaN."""
    return len(actual) == len(expected) and all(
        a == e or (math.isnan(a) and math.isnan(e)) for a, e in zip(actual, expected)
    )


RAW_FORMATS = {2: "H", 4: "I", 8: "Q"}


def check_decode_many(value_type, order, data, stride):
    size = value_type.size
    whole = len(data) // size
    one_by_one = [decode(value_type, data[size * i : size * (i + 1)], order=order) for i in range(whole)]
    typecode = "f" if size <= 2 or value_type is ValueType.FLT else "d"
    try:
        result = decode_many(value_type, data, order=order)
    except ValueError as error:
        assert len(data) % size != 0, error
        return
    assert result.typecode == typecode and same_values(result.tolist(), one_by_one)
    # The values as raw unsigned integers in this machine's order, contiguous
    # and strided.
    if size > 1 and array.array(RAW_FORMATS[size]).itemsize == size:
        big = (order or value_type.byte_order) == "msb"
        raws = [int.from_bytes(data[size * i : size * (i + 1)], "big" if big else "little") for i in range(whole)]
        native = array.array(RAW_FORMATS[size], raws)
        assert same_values(decode_many(value_type, native).tolist(), one_by_one)
        strided = memoryview(native)[::stride]
        assert same_values(decode_many(value_type, strided).tolist(), one_by_one[::stride])
    # Strided bytes: every stride-th byte, taken as they come.
    picked = data[::stride]
    try:
        from_view = decode_many(value_type, memoryview(data)[::stride], order=order)
    except ValueError:
        assert len(picked) % size != 0
    else:
        assert same_values(from_view.tolist(), decode_many(value_type, picked, order=order).tolist())
    # Into a longer array of the result's item type: filled from its start.
    out = array.array(typecode, [7.0]) * (whole + 1)
    assert decode_many(value_type, data[: size * whole], order, out) is out
    assert same_values(out.tolist()[:whole], one_by_one) and out[whole] == 7.0


def check(data):
    if len(data) < 3:
        return
    control, type_index, stride_byte = data[0], data[1], data[2]
    rest = data[3:]
    value_type = VALUE_TYPES[type_index % len(VALUE_TYPES)]
    order = ORDERS[control & 3]
    stride = 1 + stride_byte % 4
    if control & 0x20:
        stride = -stride
    kind = (control >> 2) & 7
    if kind == 0:
        check_code(rest)
    elif kind in (1, 2):
        check_decode(value_type, order, rest[: value_type.size] if kind == 1 else rest, stride)
    elif kind == 3:
        check_exact_text(value_type, order, rest)
    else:
        check_decode_many(value_type, order, rest, stride)


def main():
    import atheris

    # Coverage of this file's checks steers the fuzzer; the extension
    # itself is not built for coverage.
    atheris.instrument_all()
    atheris.Setup(sys.argv, lambda data: check(bytes(data)))
    atheris.Fuzz()


if __name__ == "__main__":
    main()
