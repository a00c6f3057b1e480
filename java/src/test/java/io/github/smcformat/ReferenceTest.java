// SPDX-License-Identifier: MIT
package io.github.smcformat;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assertions.fail;

import java.util.HexFormat;
import java.util.OptionalDouble;
import org.junit.jupiter.api.Test;

/**
 * The Java library against the C library's own answers: every type's facts,
 * every raw value of every two-byte type in both orders (one at a time and
 * in batches), a sample of the wider types' values, the ties between
 * neighbouring values and the ends of every range, as tests/java/reference.c
 * wrote them.
 */
class ReferenceTest {
    private static final HexFormat HEX = HexFormat.ofDelimiter(" ");
    // The library's results.
    private static final int DECODE_BAD_SIZE = 2;
    private static final int ENCODE_CLAMPED = 2;
    private static final int ENCODE_NOT_A_NUMBER = 3;

    private final Reference reference = Reference.get();

    /** The same double, bit for bit (a flt NaN's payload too). */
    private static void assertSameDouble(double expected, double actual, String what) {
        if (Double.doubleToRawLongBits(expected) != Double.doubleToRawLongBits(actual)) {
            fail(what + ": expected " + expected + " (0x"
                    + Long.toHexString(Double.doubleToRawLongBits(expected)) + "), got " + actual
                    + " (0x" + Long.toHexString(Double.doubleToRawLongBits(actual)) + ")");
        }
    }

    @Test
    void everyTypeHasTheLibrarysFactsInItsOrder() {
        assertEquals(reference.facts.size(), SmcType.values().length, "number of types");
        for (int i = 0; i < reference.facts.size(); i++) {
            Reference.Facts facts = reference.facts.get(i);
            SmcType type = SmcType.values()[i];
            String what = type.name();
            assertEquals(facts.code(), type.code(), what);
            assertEquals(facts.code(), type.toString(), what);
            assertEquals(type, SmcType.parse(facts.code()), what);
            assertEquals(type, SmcType.parse(facts.code().strip()), what);
            assertEquals(type, SmcType.fromFourCC(type.fourCC()), what);
            assertEquals(facts.size(), type.size(), what);
            assertEquals(facts.signed(), type.isSigned(), what);
            assertEquals(facts.fixedPoint(), type.isFixedPoint(), what);
            assertEquals(facts.fitsFloat(), type.fitsFloat(), what);
            assertSameDouble(facts.lowest(), type.lowest(), what + " lowest");
            assertSameDouble(facts.highest(), type.highest(), what + " highest");
            assertEquals(
                    facts.resolution() == 0
                            ? OptionalDouble.empty()
                            : OptionalDouble.of(facts.resolution()),
                    type.resolution(),
                    what);
            assertEquals(Reference.orderOf(facts.order()), type.order(), what);
        }
    }

    @Test
    void everyRawValueOfEveryTwoByteTypeInBothOrders() {
        for (Reference.AllValues all : reference.allValues) {
            SmcType type = reference.typeOf(all.id());
            SmcByteOrder order = Reference.orderOf(all.order());
            byte[] every = new byte[2 * 0x10000];
            for (int raw = 0; raw <= 0xFFFF; raw++) {
                byte[] bytes = {(byte) (raw >> 8), (byte) raw};
                every[2 * raw] = bytes[0];
                every[2 * raw + 1] = bytes[1];
                double value = type.decode(bytes, order);
                if (Double.doubleToRawLongBits(value)
                        != Double.doubleToRawLongBits(all.values()[raw])) {
                    assertSameDouble(all.values()[raw], value, type + " " + order + " " + raw);
                }
                if (order == type.order()) {
                    assertSameDouble(all.values()[raw], type.decode(bytes), type + " " + raw);
                }
            }
            // The batch decoders over all of them at once, and from an offset
            // into a part of a larger array.
            float[] floats = type.decodeFloats(every, order);
            double[] doubles = type.decodeDoubles(every, order);
            float[] shifted = new float[0x10000 + 3];
            type.decodeFloats(every, 2, shifted, 3, 0xFFFF, order);
            for (int raw = 0; raw <= 0xFFFF; raw++) {
                String what = type + " " + order + " batch " + raw;
                assertSameDouble(all.values()[raw], floats[raw], what);
                assertSameDouble(all.values()[raw], doubles[raw], what);
                if (raw > 0) {
                    assertSameDouble(all.values()[raw], shifted[raw + 2], what + " from offset");
                }
            }
            assertEquals(0, shifted[0] + shifted[1] + shifted[2], "values before the offset");
        }
    }

    @Test
    void theSampleOfEveryOtherTypeAndTheWrongSizes() {
        for (Reference.Decode decode : reference.decodes) {
            SmcType type = reference.typeOf(decode.id());
            SmcByteOrder order = Reference.orderOf(decode.order());
            String what = type + " " + order + " " + HEX.formatHex(decode.bytes());
            if (decode.result() == DECODE_BAD_SIZE) {
                SmcFormatException e =
                        assertThrows(
                                SmcFormatException.class,
                                () -> decodeIn(type, decode.bytes(), order),
                                what);
                assertEquals(SmcFormatException.Kind.BAD_SIZE, e.kind(), what);
                assertEquals(
                        type.code().strip() + " takes " + type.size()
                                + (type.size() == 1 ? " byte" : " bytes") + ", got "
                                + decode.bytes().length,
                        e.getMessage());
                continue;
            }
            assertEquals(0, decode.result(), what);
            assertSameDouble(decode.value(), decodeIn(type, decode.bytes(), order), what);
            SmcByteOrder named = order == null ? type.order() : order;
            assertSameDouble(decode.value(), type.decodeDoubles(decode.bytes(), named)[0], what);
            if (type.fitsFloat()) {
                assertSameDouble(decode.value(), type.decodeFloats(decode.bytes(), named)[0], what);
            }
        }
    }

    private static double decodeIn(SmcType type, byte[] bytes, SmcByteOrder order) {
        return order == null ? type.decode(bytes) : type.decode(bytes, order);
    }

    @Test
    void tiesRangeEndsAndValuesNoRangeHolds() {
        for (Reference.Encode encode : reference.encodes) {
            SmcType type = reference.typeOf(encode.id());
            SmcByteOrder order = Reference.orderOf(encode.order());
            String what = type + " " + order + " " + encode.value();
            double value = encode.value();
            switch (encode.result()) {
                case ENCODE_NOT_A_NUMBER -> {
                    for (boolean clamp : new boolean[] {false, true}) {
                        SmcFormatException e =
                                assertThrows(
                                        SmcFormatException.class,
                                        () -> encodeIn(type, value, order, clamp),
                                        what);
                        assertEquals(SmcFormatException.Kind.NOT_A_NUMBER, e.kind(), what);
                    }
                }
                case ENCODE_CLAMPED -> {
                    SmcFormatException e =
                            assertThrows(
                                    SmcFormatException.class,
                                    () -> encodeIn(type, value, order, false),
                                    what);
                    assertEquals(SmcFormatException.Kind.OUT_OF_RANGE, e.kind(), what);
                    assertArrayEquals(encode.bytes(), encodeIn(type, value, order, true), what);
                }
                default -> {
                    assertArrayEquals(encode.bytes(), encodeIn(type, value, order, false), what);
                    assertArrayEquals(encode.bytes(), encodeIn(type, value, order, true), what);
                }
            }
        }
    }

    private static byte[] encodeIn(SmcType type, double value, SmcByteOrder order, boolean clamp) {
        if (order == null) {
            return clamp ? type.encodeClamped(value) : type.encode(value);
        }
        return clamp ? type.encodeClamped(value, order) : type.encode(value, order);
    }

    @Test
    void everyValueEncodedAsItsExactDecimal() {
        for (Reference.EncodeDecimal encode : reference.decimals) {
            SmcType type = reference.typeOf(encode.id());
            SmcByteOrder order = Reference.orderOf(encode.order());
            String what = type + " " + order + " " + encode.text();
            DecimalCasesTest.check(type, order, encode.text(), encode.result(), encode.bytes(), what);
        }
    }

    @Test
    void theReferenceHasRefusalsOfEachKind() {
        assertEquals(66, reference.allValues.size(), "two orders of 33 two-byte types");
        assertTrue(reference.encodes.stream().anyMatch(e -> e.result() == ENCODE_CLAMPED));
        assertTrue(reference.encodes.stream().anyMatch(e -> e.result() == ENCODE_NOT_A_NUMBER));
        assertTrue(reference.decodes.stream().anyMatch(d -> d.result() == DECODE_BAD_SIZE));
        assertEquals(reference.encodes.size(), reference.decimals.size(), "a decimal for each");
    }
}
