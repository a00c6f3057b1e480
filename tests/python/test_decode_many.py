# SPDX-License-Identifier: MIT
"""decode_many over every type, order and kind of buffer: the values decode
gives, read from exactly the memory the buffer covers, into a new array or
the one given."""

import array
import math
import random
import sys

import pytest

from oracle import FIXED_CODES
from smc_format import VALUE_TYPES, ValueType, decode, decode_many

ALL_RAW = array.array("H", range(1 << 16))
AS_DELIVERED = b"".join(raw.to_bytes(2, "big") for raw in range(1 << 16))


def decoded_one_by_one(value_type, raws):
    return [decode(value_type, raw.to_bytes(2, "big")) for raw in raws]


@pytest.mark.parametrize("code", FIXED_CODES)
def test_every_raw_value_native_and_as_delivered(code):
    expected = decoded_one_by_one(ValueType(code), range(1 << 16))
    from_native = decode_many(ValueType(code), ALL_RAW)
    assert isinstance(from_native, array.array) and from_native.typecode == "f"
    assert from_native.tolist() == expected
    assert decode_many(code, AS_DELIVERED).tolist() == expected
    assert decode_many(code, bytearray(AS_DELIVERED)).tolist() == expected
    assert decode_many(code, memoryview(AS_DELIVERED).cast("H")).tolist() == decoded_one_by_one(
        ValueType(code), memoryview(AS_DELIVERED).cast("H")
    )


def test_the_two_kinds_read_the_bytes_in_their_own_order():
    # 0x1E80 is 30.5 in sp78; its bytes swapped, 0x801E, are -127.8828125.
    native = array.array("H", [0x1E80])
    assert decode_many("sp78", native).tolist() == [30.5]
    assert decode_many("sp78", native.tobytes()).tolist() == [30.5 if sys.byteorder == "big" else -127.8828125]
    assert decode_many("sp78", b"\x1e\x80").tolist() == [30.5]


def test_nothing_past_the_end_is_read():
    # The byte or value after each slice would change the result if read.
    data = b"\x1e\x80\xff\x80\x7f"
    assert decode_many("sp78", memoryview(data)[:4]).tolist() == [30.5, -0.5]
    assert decode_many("sp78", memoryview(data)[:2]).tolist() == [30.5]
    assert decode_many("sp78", memoryview(data)[:0]).tolist() == []
    values = array.array("H", [0x1E80, 0xFF80, 0x7FFF])
    assert decode_many("sp78", memoryview(values)[:2]).tolist() == [30.5, -0.5]


@pytest.mark.parametrize("length", [1, 3, 5, 1023, 2049])
def test_an_odd_number_of_bytes_is_refused(length):
    data = bytes(range(256)) * 9
    with pytest.raises(ValueError, match=rf"^an odd number of bytes, {length}: each raw value takes two$"):
        decode_many("sp78", data[:length])
    with pytest.raises(ValueError, match=rf"^an odd number of bytes, {length}: "):
        decode_many("sp78", memoryview(data)[:length])


def test_empty_buffers_give_empty_arrays():
    for data in (b"", bytearray(), array.array("H"), memoryview(b"abcd")[2:2]):
        result = decode_many("fpe2", data)
        assert isinstance(result, array.array) and result.typecode == "f" and len(result) == 0


def test_non_contiguous_buffers_are_read_item_by_item():
    rng = random.Random(24)
    raws = array.array("H", (rng.getrandbits(16) for _ in range(5000)))
    delivered = raws.tobytes() if sys.byteorder == "big" else b"".join(r.to_bytes(2, "big") for r in raws)
    for step in (2, 3, -1, -7):
        view = memoryview(raws)[::step]
        assert decode_many("sp78", view).tolist() == decoded_one_by_one(ValueType.SP78, raws[::step])
    # Every other byte of the delivered bytes, paired as they come: the
    # bytes at 0 and 2 make the first value, 4 and 6 the next.
    picked = delivered[::2]
    expected = decode_many("fpe2", picked)
    assert decode_many("fpe2", memoryview(delivered)[::2]).tolist() == expected.tolist()
    with pytest.raises(ValueError, match="odd number of bytes, 3"):
        decode_many("fpe2", memoryview(b"abcdef")[::2])


def test_numpy_arrays():
    numpy = pytest.importorskip("numpy")
    rng = numpy.random.default_rng(24)
    raws = rng.integers(0, 1 << 16, size=100_000, dtype=numpy.uint16)
    expected = numpy.array(decoded_one_by_one(ValueType.SP78, raws.tolist()), numpy.float32)

    def check(data, wanted=expected):
        result = numpy.frombuffer(decode_many(ValueType.SP78, data), numpy.float32)
        numpy.testing.assert_array_equal(result, wanted)

    check(raws)  # native uint16, read in place
    check(raws.astype(">u2"))  # most significant byte first
    check(raws.astype("<u2"))
    check(raws.astype(">u2").view(numpy.uint8))  # bytes as delivered
    check(raws.astype(">u2").tobytes())
    check(raws.reshape(400, 250))  # contiguous: read in C order
    check(raws[::3], expected[::3])  # strided
    check(raws[::-2], expected[::-2])
    # A uint16 array whose memory starts at an odd address.
    unaligned = numpy.frombuffer(b"\0" + raws.tobytes(), numpy.uint16, offset=1)
    assert unaligned.ctypes.data % 2 == 1
    check(unaligned)
    with pytest.raises(ValueError, match=r"non-contiguous one of 2 \(copy it first"):
        decode_many("sp78", raws.reshape(400, 250).T)
    with pytest.raises(ValueError, match=r"non-contiguous one of 2"):
        decode_many("sp78", raws.reshape(400, 250)[:, ::2])
    # The result shares its memory with the array NumPy makes of it.
    result = decode_many("sp78", raws)
    shared = numpy.frombuffer(result, numpy.float32)
    result[0] = 1.5
    assert shared[0] == 1.5


@pytest.mark.parametrize(
    "call, error, message",
    [
        (lambda: decode_many("flt ", b"\0\0\0"), ValueError, r"^3 bytes are no whole number of values: each flt value takes 4$"),
        (lambda: decode_many("ui32", array.array("H", [1, 2])), TypeError,
         r"or raw uint32 values \(format 'I'\), not a buffer of format 'H'$"),
        (lambda: decode_many("ui8", array.array("H", [1])), TypeError,
         r"^decode_many\(\) takes bytes as the SMC delivers them \(format 'B'\), not a buffer of format 'H'$"),
        (lambda: decode_many("sp78", array.array("H", [1]), order="msb"), ValueError,
         r"^order is for bytes: raw uint16 values \(format 'H'\) are read in their own byte order$"),
        (lambda: decode_many("sp78", b"\0\0", order="big"), ValueError, r"^order must be 'msb', 'lsb' or None, not 'big'$"),
        (lambda: decode_many("sp78", b"\0\0", None, None, None), TypeError, r"at most 4 arguments \(5 given\)$"),
        (lambda: decode_many("sp78", b"\0\0", size=2), TypeError, r"unexpected keyword argument 'size'$"),
        (lambda: decode_many("sp88", b"\0\0"), ValueError, r"^unknown type code 'sp88'$"),
        (lambda: decode_many(None, b"\0\0"), TypeError, r"^type must be a ValueType or a type code, not NoneType$"),
        (lambda: decode_many("sp78", array.array("h", [1])), TypeError,
         r"^decode_many\(\) takes bytes as the SMC delivers them \(format 'B'\) or raw uint16 values \(format 'H'\), not a buffer of format 'h'$"),
        (lambda: decode_many("sp78", array.array("f", [1.0])), TypeError, r"not a buffer of format 'f'$"),
        (lambda: decode_many("sp78", array.array("I", [1])), TypeError, r"not a buffer of format 'I'$"),
        (lambda: decode_many("sp78", memoryview(b"\0" * 8).cast("Q")), TypeError, r"not a buffer of format 'Q'$"),
        (lambda: decode_many("sp78", [0x1E80]), TypeError, r"bytes-like object"),
        (lambda: decode_many("sp78", "\x1e\x80"), TypeError, r"bytes-like object"),
        (lambda: decode_many("sp78"), TypeError, r"^decode_many\(\) takes 2 arguments \(1 given\)$"),
    ],
)
def test_refusals(call, error, message):
    with pytest.raises(error, match=message):
        call()


def every_value_type():
    return [pytest.param(t, id=t.code.rstrip()) for t in VALUE_TYPES]


def same_values(actual, expected):
    return len(actual) == len(expected) and all(
        a == e or (math.isnan(a) and math.isnan(e)) for a, e in zip(actual, expected)
    )


@pytest.mark.parametrize("value_type", every_value_type())
def test_every_type_in_every_order(value_type):
    # Pseudo-random bytes: flt's NaNs and infinities, the signs, ioft's
    # widest values among them.
    size = value_type.size
    data = random.Random(value_type.fourcc).randbytes(size * 3001)
    typecode = "f" if size <= 2 or value_type is ValueType.FLT else "d"
    for order in (None, "msb", "lsb"):
        expected = [decode(value_type, data[i : i + size], order=order) for i in range(0, len(data), size)]
        result = decode_many(value_type, data, order=order)
        assert result.typecode == typecode and same_values(result.tolist(), expected)
        big = (order or value_type.byte_order) == "msb"
        raws = [int.from_bytes(data[i : i + size], "big" if big else "little") for i in range(0, len(data), size)]
        if size > 1:
            native = array.array({2: "H", 4: "I", 8: "Q"}[size], raws)
            assert same_values(decode_many(value_type, native).tolist(), expected)
            assert same_values(decode_many(value_type, memoryview(native)[::-3]).tolist(), expected[::-3])


def test_the_order_of_the_type_and_the_one_given():
    assert decode_many("flt", bytes.fromhex("0000f041")).tolist() == [30.0]
    assert decode_many("flt", bytes.fromhex("41f00000"), order="msb").tolist() == [30.0]
    assert decode_many("ui16", bytes.fromhex("cf2f 0100"), order="lsb").tolist() == [12239.0, 1.0]
    assert decode_many("ui16", bytes.fromhex("cf2f 0100")).tolist() == [53039.0, 256.0]
    assert decode_many("si8", b"\xff\x01", order="lsb").tolist() == [-1.0, 1.0]
    assert decode_many("ioft", bytes.fromhex("0000010000000000")).tolist() == [1.0]
    wide = decode_many("si32", bytes.fromhex("80000000 7fffffff"))
    assert wide.typecode == "d" and wide.tolist() == [-(2.0**31), 2.0**31 - 1]


def test_out_receives_the_values_from_its_start():
    out = array.array("f", [7.0]) * 4
    assert decode_many("sp78", b"\x1e\x80\xff\x80", out=out) is out
    assert out.tolist() == [30.5, -0.5, 7.0, 7.0]
    doubles = array.array("d", [7.0, 7.0])
    assert decode_many("ui32", bytes.fromhex("0001e240"), None, doubles) is doubles
    assert doubles.tolist() == [123456.0, 7.0]
    assert decode_many("fpe2", b"", out=array.array("f")).tolist() == []
    raw = bytearray(8)
    assert decode_many("fpe2", b"\x1f\x40", out=memoryview(raw).cast("f")).tolist() == [2000.0, 0.0]
    assert decode_many("fpe2", b"\x1f\x40", out=memoryview(raw)[0:4].cast("f"))[0] == 2000.0


@pytest.mark.parametrize(
    "data, out, error, message",
    [
        (b"\0\0", array.array("d", [0.0]), TypeError, r"^out must be a buffer of format 'f' for sp78 \(array\('f'\), numpy.float32\), not 'd'$"),
        (b"\0\0", array.array("H", [0, 0]), TypeError, r"not 'H'$"),
        (b"\0\0\0\0", array.array("f", [0.0]), ValueError, r"^out has room for 1 value, too few for the 2 in data$"),
        (b"\0" * 8, array.array("f", [0.0] * 3), ValueError, r"^out has room for 3 values, too few for the 4 in data$"),
        (b"\0\0", memoryview(array.array("f", [0.0] * 4))[::2], ValueError, r"^out must be contiguous$"),
        (b"\0\0", b"\0\0\0\0", TypeError, r"^out must be a writable buffer of format 'f', not bytes$"),
        (b"\0\0", [0.0], TypeError, r"^out must be a writable buffer of format 'f', not list$"),
    ],
)
def test_out_refusals(data, out, error, message):
    with pytest.raises(error, match=message):
        decode_many("sp78", data, out=out)


def test_out_may_not_overlap_data():
    memory = bytearray(16)
    with pytest.raises(ValueError, match=r"^out overlaps data: the values need memory of their own$"):
        decode_many("flt", memory, out=memoryview(memory).cast("f"))
    with pytest.raises(ValueError, match=r"^out overlaps data"):
        decode_many("sp78", memoryview(memory)[4:8], out=memoryview(memory)[6:14].cast("f"))
    # Side by side in one buffer is fine.
    memory[0:2] = b"\x1e\x80"
    assert decode_many("sp78", memoryview(memory)[0:2], out=memoryview(memory)[4:8].cast("f"))[0] == 30.5


def test_numpy_out_and_wider_types():
    numpy = pytest.importorskip("numpy")
    rng = numpy.random.default_rng(32)
    raws = rng.integers(0, 1 << 32, size=10_000, dtype=numpy.uint32)
    expected = raws.astype(numpy.float64)
    numpy.testing.assert_array_equal(numpy.frombuffer(decode_many("ui32", raws), numpy.float64), expected)
    numpy.testing.assert_array_equal(numpy.frombuffer(decode_many("ui32", raws.astype(">u4")), numpy.float64), expected)
    numpy.testing.assert_array_equal(
        numpy.frombuffer(decode_many("ui32", raws.astype(">u4").tobytes()), numpy.float64), expected
    )
    floats = rng.standard_normal(10_000).astype("<f4")
    out = numpy.empty(10_000, numpy.float32)
    assert decode_many("flt", floats.view(numpy.uint8), out=out) is out
    numpy.testing.assert_array_equal(out, floats)
    with pytest.raises(TypeError, match=r"not '<d'$|not 'd'$"):
        decode_many("flt", floats.view(numpy.uint8), out=numpy.empty(10_000))
    with pytest.raises(TypeError, match=r"not '>f'$"):
        decode_many("flt", floats.view(numpy.uint8), out=numpy.empty(10_000, ">f4"))


def test_numpy_refusals():
    numpy = pytest.importorskip("numpy")
    with pytest.raises(TypeError, match=r"not a buffer of format 'h'$"):
        decode_many("sp78", numpy.zeros(4, numpy.int16))
    with pytest.raises(TypeError, match=r"not a buffer of format 'f'$"):
        decode_many("sp78", numpy.zeros(4, numpy.float32))


def test_a_million_values_at_once():
    # Past the size from which the module lets other threads run.
    raws = array.array("H", range(1 << 16)) * 16
    result = decode_many("fpe2", raws)
    assert len(result) == 1 << 20
    assert result[(1 << 20) - 1] == 16383.75 and result[1 << 16] == 0.0
