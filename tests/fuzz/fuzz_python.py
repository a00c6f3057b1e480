#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A libFuzzer target, through atheris, for the Python module's readers of
outside input: type codes as text, bytes and numbers, the bytes decode
reads and the buffers decode_many reads, in every layout it takes.

    python3 fuzz_python.py [libFuzzer options] [corpus directory...]

It needs the smc_format package and atheris (both from pip). Every call
must give its result or the documented exception with its message; each
decoded value must encode back to its bytes where the type holds it, and
decode_many must give what decode gives value by value. A failed check
raises, which atheris reports with the input. The tests replay the
committed corpus through check() without atheris.

The input:
  [0]     bits 0-1 the order (None, 'msb', 'lsb', 'msb'), bits 2-4 what
          to read the rest as (below), bit 5 the sign of the stride
  [1]     a type: VALUE_TYPES[byte % their number]
  [2]     a stride for decode_many's buffers, 1 to 4
  [3..]   the data
"""

import array
import math
import sys

from smc_format import VALUE_TYPES, ValueType, decode, decode_many, encode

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


def check_decode(value_type, order, data):
    try:
        value = decode(value_type, data, order=order)
    except ValueError as error:
        label = value_type.code.rstrip()
        assert str(error) == f"{label} takes {value_type.size} bytes, got {len(data)}", error
        assert len(data) != value_type.size
        return
    assert len(data) == value_type.size
    if math.isnan(value):
        assert value_type is ValueType.FLT
        return
    if value_type is ValueType.IOFT and abs(value) >= 2**37:
        return  # the nearest double: no longer the bytes' own value
    if value > value_type.max:  # flag's raw values from 2 on
        assert value_type is ValueType.FLAG
        try:
            encode(value_type, value, order=order)
        except OverflowError:
            return
        raise AssertionError(f"{value} encoded in flag without clamping")
    assert encode(value_type, value, order=order) == bytes(data), (value_type, data, value)


def check_decode_many(value_type, data, stride):
    one_by_one = None
    if value_type.is_fixed:
        pairs = len(data) // 2
        one_by_one = [decode(value_type, data[2 * i : 2 * i + 2]) for i in range(pairs)]
    try:
        result = decode_many(value_type, data)
    except ValueError as error:
        assert not value_type.is_fixed or len(data) % 2 == 1, error
        return
    assert result.tolist() == one_by_one
    # The same bytes as native uint16, contiguous and strided.
    native = array.array("H", data[: 2 * (len(data) // 2)])
    if sys.byteorder == "little":
        native.byteswap()
    assert decode_many(value_type, native).tolist() == one_by_one
    strided = memoryview(native)[::stride]
    assert decode_many(value_type, strided).tolist() == one_by_one[::stride]
    # Strided bytes: every stride-th byte, paired as they come.
    picked = data[::abs(stride)] if stride > 0 else data[::stride]
    try:
        from_view = decode_many(value_type, memoryview(data)[::stride])
    except ValueError:
        assert len(picked) % 2 == 1
    else:
        assert from_view.tolist() == decode_many(value_type, picked).tolist()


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
    elif kind in (1, 2, 3):
        check_decode(value_type, order, rest[: value_type.size] if kind == 1 else rest)
    else:
        check_decode_many(value_type, rest, stride)


def main():
    import atheris

    # Coverage of this file's checks steers the fuzzer; the extension
    # itself is not built for coverage.
    atheris.instrument_all()
    atheris.Setup(sys.argv, lambda data: check(bytes(data)))
    atheris.Fuzz()


if __name__ == "__main__":
    main()
