// SPDX-License-Identifier: MIT
package io.github.smcformat;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;

import java.nio.ByteOrder;
import java.util.HexFormat;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.function.Executable;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;
import org.junit.jupiter.params.provider.ValueSource;

/** The Java side of the library: codes, orders, arguments, refusals and their messages. */
class SmcTypeTest {
    private static final HexFormat HEX = HexFormat.of();

    private static byte[] bytes(String hex) {
        return HEX.parseHex(hex);
    }

    @ParameterizedTest
    @CsvSource({"sp78, SP78", "'flt ', FLT", "flt, FLT", "'ui8 ', UI8", "ui8, UI8", "ioft, IOFT"})
    void aCodeWithOrWithoutItsBlanks(String code, SmcType type) {
        assertEquals(type, SmcType.parse(code));
    }

    @ParameterizedTest
    @ValueSource(strings = {"", "sp88", "SP78", "sp7", "sp78 ", "flt  ", " flt", "sp\u00e978",
        "sp78\0", "fl\0t", "spspspspsp78"})
    void anythingElseIsNoCode(String code) {
        SmcFormatException e = assertThrows(SmcFormatException.class, () -> SmcType.parse(code));
        assertEquals(SmcFormatException.Kind.UNKNOWN_TYPE, e.kind());
        assertEquals("unknown type code \"" + code + "\"", e.getMessage());
    }

    @ParameterizedTest
    @CsvSource({
        "0x73703738, SP78", "0x666C7420, FLT", "0x75693820, UI8", "0x696F6674, IOFT"
    })
    void fourCharacterCodes(String code, SmcType type) {
        assertEquals(type, SmcType.fromFourCC(Integer.decode(code)));
        assertEquals(Integer.decode(code), type.fourCC());
    }

    @ParameterizedTest
    @CsvSource({
        "0x73703838, unknown type code \"sp88\"",
        "0x666C7400, unknown type code 0x666C7400",
        "0x00001234, unknown type code 0x00001234",
        "0x00000178, unknown type code 0x00000178",
        "-1, unknown type code 0xFFFFFFFF"
    })
    void unknownFourCharacterCodesAsTheyPrint(String code, String message) {
        SmcFormatException e =
                assertThrows(
                        SmcFormatException.class,
                        () -> SmcType.fromFourCC(Integer.decode(code)));
        assertEquals(SmcFormatException.Kind.UNKNOWN_TYPE, e.kind());
        assertEquals(message, e.getMessage());
    }

    @Test
    void theOrdersOfEachKind() {
        assertEquals(30.5, SmcType.SP78.decode(bytes("1e80")));
        assertEquals(30.5, SmcType.SP78.decode(bytes("801e"), SmcByteOrder.LSB_FIRST));
        assertEquals(30.0, SmcType.FLT.decode(bytes("0000f041")));
        assertEquals(30.0, SmcType.FLT.decode(bytes("41f00000"), SmcByteOrder.MSB_FIRST));
        assertEquals(12239.0, SmcType.UI16.decode(bytes("cf2f"), SmcByteOrder.LSB_FIRST));
        assertEquals(53039.0, SmcType.UI16.decode(bytes("cf2f")));
        assertArrayEquals(bytes("3412"), SmcType.UI16.encode(4660, SmcByteOrder.LSB_FIRST));
        assertArrayEquals(bytes("1f40"), SmcType.FPE2.encode(2000));
        assertArrayEquals(bytes("0000f041"), SmcType.FLT.encode(30));
        assertEquals(SmcByteOrder.MSB_FIRST, SmcByteOrder.of(ByteOrder.BIG_ENDIAN));
        assertEquals(SmcByteOrder.LSB_FIRST, SmcByteOrder.of(ByteOrder.LITTLE_ENDIAN));
        for (SmcByteOrder order : SmcByteOrder.values()) {
            assertEquals(order, SmcByteOrder.of(order.toByteOrder()));
        }
    }

    @Test
    void refusalsSayWhatWasWrong() {
        Object[][] cases = {
            {(Executable) () -> SmcType.SP78.decode(bytes("1e")),
                SmcFormatException.Kind.BAD_SIZE, "sp78 takes 2 bytes, got 1"},
            {(Executable) () -> SmcType.FLT.decode(new byte[9], SmcByteOrder.MSB_FIRST),
                SmcFormatException.Kind.BAD_SIZE, "flt takes 4 bytes, got 9"},
            {(Executable) () -> SmcType.FLAG.decode(new byte[2]),
                SmcFormatException.Kind.BAD_SIZE, "flag takes 1 byte, got 2"},
            {(Executable) () -> SmcType.SP78.encode(200),
                SmcFormatException.Kind.OUT_OF_RANGE,
                "200.0 is outside the range of sp78, -128.0 to 127.99609375 (encodeClamped"
                        + " stores the nearest end)"},
            {(Executable) () -> SmcType.UI8.encode(-0.6, SmcByteOrder.LSB_FIRST),
                SmcFormatException.Kind.OUT_OF_RANGE,
                "-0.6 is outside the range of ui8, 0.0 to 255.0 (encodeClamped stores the"
                        + " nearest end)"},
            {(Executable) () -> SmcType.SP78.encode(Double.NaN),
                SmcFormatException.Kind.NOT_A_NUMBER, "NaN has no sp78 value"},
            {(Executable) () -> SmcType.FLT.encodeClamped(Double.NaN, SmcByteOrder.MSB_FIRST),
                SmcFormatException.Kind.NOT_A_NUMBER, "NaN has no flt value"},
            {(Executable) () -> SmcType.SP78.decodeFloats(bytes("1e80ff")),
                SmcFormatException.Kind.BAD_SIZE,
                "an odd number of bytes, 3: each raw value takes two"},
            {(Executable) () -> SmcType.IOFT.decodeDoubles(new byte[12]),
                SmcFormatException.Kind.BAD_SIZE,
                "12 bytes are no whole number of values: each ioft value takes 8"},
        };
        for (Object[] c : cases) {
            SmcFormatException e = assertThrows(SmcFormatException.class, (Executable) c[0]);
            assertEquals(c[1], e.kind(), (String) c[2]);
            assertEquals(c[2], e.getMessage());
        }
    }

    @Test
    void clampingStoresTheNearestEndAndRoundingIsNotClamping() {
        assertArrayEquals(bytes("7fff"), SmcType.SP78.encodeClamped(200));
        assertArrayEquals(bytes("0080"), SmcType.SP78.encodeClamped(-1e9, SmcByteOrder.LSB_FIRST));
        assertArrayEquals(bytes("ffff"), SmcType.FPE2.encodeClamped(Double.POSITIVE_INFINITY));
        // 127.997 is nearest to the highest value, so it is rounded, not refused.
        assertArrayEquals(bytes("7fff"), SmcType.SP78.encode(127.997));
        assertArrayEquals(bytes("0000807f"), SmcType.FLT.encode(Double.POSITIVE_INFINITY));
    }

    @Test
    void theBatchDecodersTakeTheirTypesAndCheckTheirArrays() {
        byte[] raw = bytes("1e80ff801900f600");
        assertArrayEquals(new float[] {30.5f, -0.5f, 25f, -10f}, SmcType.SP78.decodeFloats(raw));
        assertArrayEquals(
                new double[] {123456.0}, SmcType.UI32.decodeDoubles(bytes("0001e240")));
        assertArrayEquals(
                new float[] {12239f},
                SmcType.UI16.decodeFloats(bytes("cf2f"), SmcByteOrder.LSB_FIRST));
        assertEquals(0, SmcType.SP78.decodeFloats(new byte[0]).length);
        UnsupportedOperationException e =
                assertThrows(
                        UnsupportedOperationException.class,
                        () -> SmcType.UI32.decodeFloats(new byte[4]));
        assertEquals("ui32 values do not all fit a float: decodeDoubles takes them", e.getMessage());
        // The type is refused before its bytes are counted.
        assertThrows(UnsupportedOperationException.class, () -> SmcType.IOFT.decodeFloats(new byte[3]));
        float[] floats = new float[4];
        double[] doubles = new double[4];
        Executable[] outOfBounds = {
            () -> SmcType.SP78.decodeFloats(raw, 2, floats, 0, 4, SmcByteOrder.MSB_FIRST),
            () -> SmcType.SP78.decodeFloats(raw, 0, floats, 1, 4, SmcByteOrder.MSB_FIRST),
            () -> SmcType.SP78.decodeFloats(raw, -2, floats, 0, 1, SmcByteOrder.MSB_FIRST),
            () -> SmcType.SP78.decodeFloats(raw, 0, floats, 0, -1, SmcByteOrder.MSB_FIRST),
            () -> SmcType.SP78.decodeDoubles(raw, 0, doubles, -1, 1, SmcByteOrder.MSB_FIRST),
            () -> SmcType.FLT.decodeDoubles(raw, 5, doubles, 0, 1, SmcByteOrder.LSB_FIRST),
        };
        for (Executable call : outOfBounds) {
            assertThrows(IndexOutOfBoundsException.class, call);
        }
        assertArrayEquals(new float[4], floats, "nothing written on a refusal");
        SmcType.SP78.decodeFloats(raw, 4, floats, 1, 2, SmcByteOrder.MSB_FIRST);
        assertArrayEquals(new float[] {0f, 25f, -10f, 0f}, floats);
        SmcType.FLT.decodeDoubles(bytes("000000f041"), 1, doubles, 3, 1, SmcByteOrder.LSB_FIRST);
        assertArrayEquals(new double[] {0, 0, 0, 30}, doubles);
    }

    @Test
    void nullArgumentsAreRefusedAsJavaRefusesThem() {
        Executable[] calls = {
            () -> SmcType.parse(null),
            () -> SmcType.SP78.decode(null),
            () -> SmcType.SP78.decode(new byte[2], null),
            () -> SmcType.SP78.encode(1, null),
            () -> SmcType.SP78.encodeClamped(1, null),
            () -> SmcType.SP78.decodeFloats(null),
            () -> SmcType.SP78.decodeDoubles(new byte[2], null),
            () -> SmcByteOrder.of((ByteOrder) null),
        };
        for (Executable call : calls) {
            assertThrows(NullPointerException.class, call);
        }
    }

    @ParameterizedTest
    @CsvSource({"0x0000, 0.0, 0.0", "0x1900, 25.0, 1600.0", "0x7FFF, 127.99609375, 8191.75",
        "0x8000, -128.0, 8192.0", "0xF600, -10.0, 15744.0", "0xFFFF, -0.00390625, 16383.75"})
    void theNamedConversions(String raw, float celsius, float rpm) {
        assertEquals(celsius, SmcFormat.sp78ToCelsius(Integer.decode(raw)));
        assertEquals(rpm, SmcFormat.fpe2ToRpm(Integer.decode(raw)));
    }

    @ParameterizedTest
    @ValueSource(ints = {-1, 0x10000, Integer.MIN_VALUE})
    void theNamedConversionsTakeSixteenBits(int raw) {
        SmcFormatException e =
                assertThrows(SmcFormatException.class, () -> SmcFormat.sp78ToCelsius(raw));
        assertEquals("raw value " + raw + " is not 16 bits (0 to 65535)", e.getMessage());
        assertEquals(SmcFormatException.Kind.OUT_OF_RANGE, e.kind());
        assertEquals(SmcFormatException.Kind.OUT_OF_RANGE,
                assertThrows(SmcFormatException.class, () -> SmcFormat.fpe2ToRpm(raw)).kind());
    }
}
