// SPDX-License-Identifier: MIT
package io.github.smcformat;

import java.nio.ByteBuffer;
import java.nio.DoubleBuffer;
import java.nio.FloatBuffer;
import java.nio.charset.StandardCharsets;
import java.util.Objects;
import java.util.OptionalDouble;

/**
 * One of the numeric types of a Mac's System Management Controller (SMC),
 * named by its four-character code: the 16-bit fixed-point formats
 * {@code fp1f} to {@code fpf1} and {@code sp0f} to {@code spf0}, the integers
 * {@code ui8}, {@code ui16}, {@code ui32}, {@code si8}, {@code si16},
 * {@code si32}, {@code flag}, {@code flt} (IEEE 754 binary32) and
 * {@code ioft} (a 64-bit integer over 2<sup>16</sup>).
 *
 * <p>Each type decodes the bytes of a value, as the SMC delivers them, into
 * a {@code double} and encodes a {@code double} back into bytes, exactly as
 * the smc_format C library does: every value, rounding and fact here comes
 * from that library, which the jar carries. The constants are listed in the
 * library's order. Like {@link java.nio.ByteBuffer}, the methods that take
 * no {@link SmcByteOrder} use the type's usual one, {@link #order()}.
 *
 * <pre>{@code
 * double celsius = SmcType.SP78.decode(new byte[] {0x1e, (byte) 0x80});   // 30.5
 * double volts = SmcType.parse("flt ").decode(new byte[] {0, 0, (byte) 0xf0, 0x41}); // 30.0
 * byte[] target = SmcType.FPE2.encode(2000);                                // 1f 40
 * // 12239.0: a key that comes least significant first on Apple silicon
 * double mv = SmcType.UI16.decode(new byte[] {(byte) 0xcf, 0x2f}, SmcByteOrder.LSB_FIRST);
 * }</pre>
 *
 * <p>Every method is safe to call from any thread.
 */
public enum SmcType {
    /** Unsigned, 1 integer and 15 fraction bits. */
    FP1F("fp1f"),
    /** Unsigned, 2 integer and 14 fraction bits. */
    FP2E("fp2e"),
    /** Unsigned, 3 integer and 13 fraction bits. */
    FP3D("fp3d"),
    /** Unsigned, 4 integer and 12 fraction bits. */
    FP4C("fp4c"),
    /** Unsigned, 5 integer and 11 fraction bits. */
    FP5B("fp5b"),
    /** Unsigned, 6 integer and 10 fraction bits. */
    FP6A("fp6a"),
    /** Unsigned, 7 integer and 9 fraction bits. */
    FP79("fp79"),
    /** Unsigned, 8 integer and 8 fraction bits. */
    FP88("fp88"),
    /** Unsigned, 9 integer and 7 fraction bits. */
    FP97("fp97"),
    /** Unsigned, 10 integer and 6 fraction bits. */
    FPA6("fpa6"),
    /** Unsigned, 11 integer and 5 fraction bits. */
    FPB5("fpb5"),
    /** Unsigned, 12 integer and 4 fraction bits. */
    FPC4("fpc4"),
    /** Unsigned, 13 integer and 3 fraction bits. */
    FPD3("fpd3"),
    /** Unsigned, 14 integer and 2 fraction bits: fan speeds, in revolutions per minute. */
    FPE2("fpe2"),
    /** Unsigned, 15 integer and 1 fraction bit. */
    FPF1("fpf1"),
    /** Signed, 0 integer and 15 fraction bits. */
    SP0F("sp0f"),
    /** Signed, 1 integer and 14 fraction bits. */
    SP1E("sp1e"),
    /** Signed, 2 integer and 13 fraction bits. */
    SP2D("sp2d"),
    /** Signed, 3 integer and 12 fraction bits. */
    SP3C("sp3c"),
    /** Signed, 4 integer and 11 fraction bits. */
    SP4B("sp4b"),
    /** Signed, 5 integer and 10 fraction bits. */
    SP5A("sp5a"),
    /** Signed, 6 integer and 9 fraction bits. */
    SP69("sp69"),
    /** Signed, 7 integer and 8 fraction bits: temperatures, in degrees Celsius. */
    SP78("sp78"),
    /** Signed, 8 integer and 7 fraction bits. */
    SP87("sp87"),
    /** Signed, 9 integer and 6 fraction bits. */
    SP96("sp96"),
    /** Signed, 10 integer and 5 fraction bits. */
    SPA5("spa5"),
    /** Signed, 11 integer and 4 fraction bits. */
    SPB4("spb4"),
    /** Signed, 12 integer and 3 fraction bits. */
    SPC3("spc3"),
    /** Signed, 13 integer and 2 fraction bits. */
    SPD2("spd2"),
    /** Signed, 14 integer and 1 fraction bit. */
    SPE1("spe1"),
    /** Signed, 15 integer and no fraction bits. */
    SPF0("spf0"),
    /** An unsigned integer of 1 byte. */
    UI8("ui8"),
    /** An unsigned integer of 2 bytes. */
    UI16("ui16"),
    /** An unsigned integer of 4 bytes. */
    UI32("ui32"),
    /** A two's-complement integer of 1 byte. */
    SI8("si8"),
    /** A two's-complement integer of 2 bytes. */
    SI16("si16"),
    /** A two's-complement integer of 4 bytes. */
    SI32("si32"),
    /** One byte, 0 or 1 in practice. */
    FLAG("flag"),
    /** IEEE 754 binary32, 4 bytes. */
    FLT("flt"),
    /** A two's-complement 64-bit integer over 2<sup>16</sup>, 8 bytes. */
    IOFT("ioft");

    // The library's results (smc_decode_result, smc_encode_result).
    private static final int DECODE_OK = 0;
    private static final int DECODE_BAD_SIZE = 2;
    private static final int ENCODE_EXACT = 0;
    private static final int ENCODE_ROUNDED = 1;
    private static final int ENCODE_CLAMPED = 2;
    private static final int ENCODE_NOT_A_NUMBER = 3;
    private static final int ENCODE_BAD_TEXT = 7;
    /** The library's SMC_BYTE_ORDER_OF_TYPE: the type's own order. */
    private static final int ORDER_OF_TYPE = 0;
    /** No code is longer: a longer text is refused without a copy for the library. */
    private static final int LONGEST_CODE = 8;

    /** The library's smc_value_type. */
    private final int id;
    /** The code as the SMC writes it ("flt "). */
    private final String code;
    /** The code without its blanks ("flt"), for messages. */
    private final String label;
    private final int size;
    private final boolean signed;
    private final boolean fixedPoint;
    private final boolean fitsFloat;
    private final double lowest;
    private final double highest;
    private final double resolution;
    private final int fractionBits;
    private final SmcByteOrder order;

    SmcType(String name) {
        int[] found = new int[1];
        if (SmcNative.smc_value_type_parse(terminated(name), found) == 0) {
            throw new IllegalStateException("the library has no type " + name);
        }
        id = found[0];
        code = SmcNative.smc_value_type_code(id);
        label = code.strip();
        size = (int) SmcNative.smc_value_type_size(id);
        signed = SmcNative.smc_value_type_is_signed(id) != 0;
        fixedPoint = SmcNative.smc_value_type_is_fixed_point(id) != 0;
        // With a count of 0 the batch decoder tells whether it takes the type.
        fitsFloat =
                SmcNative.smc_value_decode_many_float(
                                id, ORDER_OF_TYPE, (byte[]) null, 0, (float[]) null)
                        != 0;
        double[] low = new double[1];
        double[] high = new double[1];
        SmcNative.smc_value_type_range(id, low, high);
        lowest = low[0];
        highest = high[0];
        resolution = SmcNative.smc_value_type_resolution(id);
        fractionBits = SmcNative.smc_value_type_fraction_bits(id);
        order = SmcByteOrder.of(SmcNative.smc_value_type_byte_order(id));
    }

    /** The text as a C string, or null where it cannot be a code. */
    private static byte[] terminated(String text) {
        if (text.length() > LONGEST_CODE) {
            return null;
        }
        byte[] bytes = new byte[text.length() + 1];
        for (int i = 0; i < text.length(); i++) {
            char c = text.charAt(i);
            // A NUL would end the code early; no code has a character beyond ASCII.
            if (c == 0 || c > 0x7F) {
                return null;
            }
            bytes[i] = (byte) c;
        }
        return bytes;
    }

    /** The constant of the library's smc_value_type {@code id}. */
    private static SmcType ofId(int id) {
        for (SmcType type : values()) {
            if (type.id == id) {
                return type;
            }
        }
        throw new IllegalStateException("the library gave an unknown type " + id);
    }

    /**
     * Returns the type whose code is {@code code}, as the SMC writes it
     * ({@code "flt "}, {@code "sp78"}) or without its trailing blanks
     * ({@code "flt"}). Case matters.
     *
     * @param code the four-character type code
     * @return the type
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#UNKNOWN_TYPE} for
     *     anything else, such as {@code "sp88"} or {@code "SP78"}
     * @throws NullPointerException if {@code code} is null
     */
    public static SmcType parse(String code) {
        byte[] text = terminated(Objects.requireNonNull(code, "code"));
        int[] found = new int[1];
        if (text == null || SmcNative.smc_value_type_parse(text, found) == 0) {
            throw new SmcFormatException(
                    SmcFormatException.Kind.UNKNOWN_TYPE, "unknown type code \"" + code + "\"");
        }
        return ofId(found[0]);
    }

    /**
     * Returns the type of a 32-bit type code from the SMC's key information,
     * the first character in the most significant byte. All four characters
     * count: {@code 'flt\0'} is no type.
     *
     * @param code the code, as {@code 0x666C7420} for {@code "flt "}
     * @return the type
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#UNKNOWN_TYPE} for a
     *     code that names no type
     */
    public static SmcType fromFourCC(int code) {
        int[] found = new int[1];
        if (SmcNative.smc_value_type_from_fourcc(code, found) == 0) {
            byte[] characters = ByteBuffer.allocate(Integer.BYTES).putInt(code).array();
            boolean printable = true;
            for (byte c : characters) {
                printable &= c >= 0x20 && c < 0x7F;
            }
            String shown =
                    printable
                            ? "\"" + new String(characters, StandardCharsets.US_ASCII) + "\""
                            : String.format("0x%08X", code);
            throw new SmcFormatException(
                    SmcFormatException.Kind.UNKNOWN_TYPE, "unknown type code " + shown);
        }
        return ofId(found[0]);
    }

    /**
     * Returns the type's code, four characters as the SMC writes them, trailing
     * blanks included ({@code "flt "}, {@code "sp78"}).
     *
     * @return the code
     */
    public String code() {
        return code;
    }

    /**
     * Returns the code as one 32-bit number, its first character in the most
     * significant byte, as the SMC's key information gives it
     * ({@code 0x666C7420} for {@code flt}); {@link #fromFourCC(int)} takes it back.
     *
     * @return the four-character code as a number
     */
    public int fourCC() {
        return ByteBuffer.wrap(code.getBytes(StandardCharsets.US_ASCII)).getInt();
    }

    /**
     * Returns the number of bytes a value of this type takes: 1, 2, 4 or 8.
     *
     * @return the size in bytes
     */
    public int size() {
        return size;
    }

    /**
     * Tells whether the type has negative values: the {@code spXY} formats,
     * {@code si8}, {@code si16}, {@code si32}, {@code flt} and {@code ioft}.
     *
     * @return true for a signed type
     */
    public boolean isSigned() {
        return signed;
    }

    /**
     * Tells whether the type is one of the 16-bit fixed-point formats
     * {@code fpXY} and {@code spXY}.
     *
     * @return true for a fixed-point format
     */
    public boolean isFixedPoint() {
        return fixedPoint;
    }

    /**
     * Tells whether a {@code float} holds every value of this type, so that
     * {@link #decodeFloats(byte[])} takes it: the types of at most 16 bits and
     * {@code flt}; not {@code ui32}, {@code si32} and {@code ioft}, which
     * {@link #decodeDoubles(byte[])} takes.
     *
     * @return true where the values decode into floats exactly
     */
    public boolean fitsFloat() {
        return fitsFloat;
    }

    /**
     * Returns the lowest finite value of the type, exactly.
     *
     * @return the lowest value ({@code -128.0} for {@code sp78})
     */
    public double lowest() {
        return lowest;
    }

    /**
     * Returns the highest finite value of the type: exactly, but for
     * {@code ioft}, whose highest value 2<sup>47</sup> &minus; 2<sup>-16</sup> is no
     * {@code double}; this is the largest double that {@code ioft} holds,
     * 2<sup>47</sup> &minus; 2<sup>-6</sup>. {@link #encode(double)} takes every value
     * from {@link #lowest()} to this without refusing it.
     *
     * @return the highest value ({@code 127.99609375} for {@code sp78})
     */
    public double highest() {
        return highest;
    }

    /**
     * Returns the step between neighbouring values: 2<sup>-Y</sup> for the
     * fixed-point formats, 1 for the integers and {@code flag},
     * 2<sup>-16</sup> for {@code ioft}; empty for {@code flt}, whose values
     * are not evenly spaced.
     *
     * @return the resolution, or empty for {@code flt}
     */
    public OptionalDouble resolution() {
        return resolution == 0 ? OptionalDouble.empty() : OptionalDouble.of(resolution);
    }

    /**
     * Returns Y, the number of fraction bits, for a type whose values are an
     * integer reading over 2<sup>Y</sup>: Y of {@code fpXY} and {@code spXY}, 16 for
     * {@code ioft}, 0 for the integers and {@code flag}; 0 for {@code flt} too, whose
     * values are no such reading.
     *
     * @return the number of fraction bits
     */
    public int fractionBits() {
        return fractionBits;
    }

    /**
     * Returns the order in which the SMC delivers the bytes of this type:
     * {@link SmcByteOrder#LSB_FIRST} for {@code flt} and {@code ioft},
     * {@link SmcByteOrder#MSB_FIRST} for the others (one-byte types too).
     *
     * @return the type's usual byte order
     */
    public SmcByteOrder order() {
        return order;
    }

    /**
     * Returns the type's code, as {@link #code()} does.
     *
     * @return the four-character code
     */
    @Override
    public String toString() {
        return code;
    }

    /**
     * Decodes the bytes of a value in the type's usual order.
     *
     * @param bytes the value's bytes as the SMC delivers them, {@link #size()} of them
     * @return the value, exactly; {@code ioft} values of magnitude 2<sup>37</sup> or more give
     *     the nearest double, ties to even; a {@code flt} NaN or infinity decodes to itself
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#BAD_SIZE} unless there
     *     are {@link #size()} bytes
     * @throws NullPointerException if {@code bytes} is null
     */
    public double decode(byte[] bytes) {
        return decode(bytes, ORDER_OF_TYPE);
    }

    /**
     * Decodes the bytes of a value in the order given.
     *
     * @param bytes the value's bytes, {@link #size()} of them
     * @param order the order of the bytes
     * @return the value, as {@link #decode(byte[])} gives it
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#BAD_SIZE} unless there
     *     are {@link #size()} bytes
     * @throws NullPointerException if {@code bytes} or {@code order} is null
     */
    public double decode(byte[] bytes, SmcByteOrder order) {
        return decode(bytes, Objects.requireNonNull(order, "order").code);
    }

    private double decode(byte[] bytes, int order) {
        Objects.requireNonNull(bytes, "bytes");
        int result;
        double value;
        if (bytes.length <= SmcNative.Scratch.MAX_SIZE) {
            SmcNative.Scratch scratch = SmcNative.Scratch.get();
            scratch.buffer.put(0, bytes);
            result =
                    SmcNative.smc_value_decode_ordered(
                            id, order, scratch.bytes, bytes.length, scratch.value);
            value = scratch.buffer.getDouble(SmcNative.Scratch.MAX_SIZE);
        } else {
            double[] decoded = new double[1];
            result = SmcNative.smc_value_decode_ordered(id, order, bytes, bytes.length, decoded);
            value = decoded[0];
        }
        if (result != DECODE_OK) {
            throw refused(result == DECODE_BAD_SIZE, bytes.length);
        }
        return value;
    }

    private RuntimeException refused(boolean badSize, int got) {
        if (badSize) {
            return new SmcFormatException(
                    SmcFormatException.Kind.BAD_SIZE,
                    label + " takes " + (size == 1 ? "1 byte" : size + " bytes") + ", got "
                            + got);
        }
        return new IllegalStateException("the library refused a known type and order");
    }

    /**
     * Encodes a value into bytes in the type's usual order: the nearest value
     * of the type, ties to even. {@code flt} stores the infinities as
     * themselves.
     *
     * @param value the value
     * @return {@link #size()} new bytes, as the SMC takes them
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#OUT_OF_RANGE} when the
     *     nearest value lies outside the type's range ({@link #encodeClamped(double)} stores the
     *     nearest end instead), {@link SmcFormatException.Kind#NOT_A_NUMBER} for NaN
     */
    public byte[] encode(double value) {
        return encode(value, ORDER_OF_TYPE, false);
    }

    /**
     * Encodes a value into bytes in the order given, as {@link #encode(double)} does.
     *
     * @param value the value
     * @param order the order of the bytes
     * @return {@link #size()} new bytes
     * @throws SmcFormatException as {@link #encode(double)} does
     * @throws NullPointerException if {@code order} is null
     */
    public byte[] encode(double value, SmcByteOrder order) {
        return encode(value, Objects.requireNonNull(order, "order").code, false);
    }

    /**
     * Encodes a value as {@link #encode(double)} does, but a value outside the
     * range stores the nearest end of the range instead of being refused.
     *
     * @param value the value
     * @return {@link #size()} new bytes
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#NOT_A_NUMBER} for NaN
     */
    public byte[] encodeClamped(double value) {
        return encode(value, ORDER_OF_TYPE, true);
    }

    /**
     * Encodes a value in the order given as {@link #encodeClamped(double)} does.
     *
     * @param value the value
     * @param order the order of the bytes
     * @return {@link #size()} new bytes
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#NOT_A_NUMBER} for NaN
     * @throws NullPointerException if {@code order} is null
     */
    public byte[] encodeClamped(double value, SmcByteOrder order) {
        return encode(value, Objects.requireNonNull(order, "order").code, true);
    }

    private byte[] encode(double value, int order, boolean clamp) {
        SmcNative.Scratch scratch = SmcNative.Scratch.get();
        int result = SmcNative.smc_value_encode_ordered(id, order, value, scratch.bytes, size);
        byte[] bytes = new byte[size];
        scratch.buffer.get(0, bytes);
        return encoded(result, bytes, clamp, value, "encodeClamped");
    }

    /**
     * Encodes a decimal number into bytes in the type's usual order: the
     * value of the type nearest to the decimal's exact value, rounded once,
     * ties to even. Where {@link #encode(double)} takes a double, which is
     * already a rounding of a decimal, this takes the decimal itself, as a
     * user or a file writes it, of any length: {@code "0.0000457763671875"}
     * and {@code "0.000045776367187500000000000000000001"} are rounded as the
     * values they are. The text is an optional sign and then digits with at
     * most one point among them and an optional exponent ({@code "-12.5"},
     * {@code "1e3"}, {@code ".5"}), or {@code nan}, {@code inf} or
     * {@code infinity} in any case; nothing else, no blanks, whatever the
     * locale. {@code flt} stores the infinities as themselves.
     *
     * @param text the decimal number
     * @return {@link #size()} new bytes, as the SMC takes them
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#NOT_A_DECIMAL} for a
     *     text that is no decimal number, {@link SmcFormatException.Kind#OUT_OF_RANGE} when the
     *     nearest value lies outside the type's range ({@link #encodeDecimalClamped(String)}
     *     stores the nearest end instead), {@link SmcFormatException.Kind#NOT_A_NUMBER} for
     *     {@code nan}
     * @throws NullPointerException if {@code text} is null
     */
    public byte[] encodeDecimal(String text) {
        return encodeDecimal(text, ORDER_OF_TYPE, false);
    }

    /**
     * Encodes a decimal number into bytes in the order given, as
     * {@link #encodeDecimal(String)} does.
     *
     * @param text the decimal number
     * @param order the order of the bytes
     * @return {@link #size()} new bytes
     * @throws SmcFormatException as {@link #encodeDecimal(String)} does
     * @throws NullPointerException if {@code text} or {@code order} is null
     */
    public byte[] encodeDecimal(String text, SmcByteOrder order) {
        return encodeDecimal(text, Objects.requireNonNull(order, "order").code, false);
    }

    /**
     * Encodes a decimal number as {@link #encodeDecimal(String)} does, but a
     * value outside the range stores the nearest end of the range instead of
     * being refused.
     *
     * @param text the decimal number
     * @return {@link #size()} new bytes
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#NOT_A_DECIMAL} for a
     *     text that is no decimal number, {@link SmcFormatException.Kind#NOT_A_NUMBER} for
     *     {@code nan}
     * @throws NullPointerException if {@code text} is null
     */
    public byte[] encodeDecimalClamped(String text) {
        return encodeDecimal(text, ORDER_OF_TYPE, true);
    }

    /**
     * Encodes a decimal number in the order given as
     * {@link #encodeDecimalClamped(String)} does.
     *
     * @param text the decimal number
     * @param order the order of the bytes
     * @return {@link #size()} new bytes
     * @throws SmcFormatException as {@link #encodeDecimalClamped(String)} does
     * @throws NullPointerException if {@code text} or {@code order} is null
     */
    public byte[] encodeDecimalClamped(String text, SmcByteOrder order) {
        return encodeDecimal(text, Objects.requireNonNull(order, "order").code, true);
    }

    private byte[] encodeDecimal(String text, int order, boolean clamp) {
        // A character beyond ASCII is no part of a decimal: its UTF-8 bytes
        // are refused as any other text is.
        byte[] characters = Objects.requireNonNull(text, "text").getBytes(StandardCharsets.UTF_8);
        byte[] bytes = new byte[size];
        int result =
                SmcNative.smc_value_encode_decimal(
                        id, order, characters, characters.length, bytes, size);
        if (result == ENCODE_BAD_TEXT) {
            throw new SmcFormatException(
                    SmcFormatException.Kind.NOT_A_DECIMAL,
                    "\"" + text + "\" is no decimal number");
        }
        return encoded(result, bytes, clamp, text, "encodeDecimalClamped");
    }

    /**
     * The bytes of an encode's result, or the refusal it stands for, which
     * shows the value as given (formatted only then).
     */
    private byte[] encoded(int result, byte[] bytes, boolean clamp, Object shown, String clamping) {
        switch (result) {
            case ENCODE_EXACT:
            case ENCODE_ROUNDED:
                return bytes;
            case ENCODE_CLAMPED:
                if (clamp) {
                    return bytes;
                }
                throw new SmcFormatException(
                        SmcFormatException.Kind.OUT_OF_RANGE,
                        shown + " is outside the range of " + label + ", " + lowest + " to "
                                + highest + " (" + clamping + " stores the nearest end)");
            case ENCODE_NOT_A_NUMBER:
                throw new SmcFormatException(
                        SmcFormatException.Kind.NOT_A_NUMBER, "NaN has no " + label + " value");
            default:
                throw new IllegalStateException("the library refused a known type and order");
        }
    }

    /**
     * Decodes the values of this type in {@code bytes}, one after another,
     * each in the type's usual order, into floats: each exactly what
     * {@link #decode(byte[])} gives, in one call of the library's batch decoder.
     *
     * @param bytes the values' bytes, a whole number of values
     * @return a new array of the values
     * @throws UnsupportedOperationException for a type that a float does not hold
     *     ({@link #fitsFloat()} is false): {@link #decodeDoubles(byte[])} takes it
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#BAD_SIZE} for bytes that
     *     are no whole number of values
     * @throws NullPointerException if {@code bytes} is null
     */
    public float[] decodeFloats(byte[] bytes) {
        return decodeFloats(bytes, order);
    }

    /**
     * Decodes values as {@link #decodeFloats(byte[])} does, each value's bytes
     * in the order given.
     *
     * @param bytes the values' bytes, a whole number of values
     * @param order the order of each value's bytes
     * @return a new array of the values
     * @throws UnsupportedOperationException for a type that a float does not hold
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#BAD_SIZE} for bytes that
     *     are no whole number of values
     * @throws NullPointerException if {@code bytes} or {@code order} is null
     */
    public float[] decodeFloats(byte[] bytes, SmcByteOrder order) {
        requireFloat();
        int count = countOf(Objects.requireNonNull(bytes, "bytes").length);
        float[] values = new float[count];
        decodeFloats(bytes, 0, values, 0, count, order);
        return values;
    }

    /**
     * Decodes {@code count} values from {@code src}, starting at byte
     * {@code srcOffset}, into {@code dst} from index {@code dstOffset}, each
     * value's bytes in the order given, as {@link #decodeFloats(byte[])} does:
     * the bulk form, for a caller that reuses its arrays.
     *
     * @param src the values' bytes
     * @param srcOffset the index of the first value's first byte
     * @param dst the array that receives the values
     * @param dstOffset the index of the first value in {@code dst}
     * @param count the number of values
     * @param order the order of each value's bytes
     * @throws UnsupportedOperationException for a type that a float does not hold
     * @throws IndexOutOfBoundsException if the values' bytes or the values do not fit their
     *     arrays
     * @throws NullPointerException if an array or {@code order} is null
     */
    public void decodeFloats(
            byte[] src, int srcOffset, float[] dst, int dstOffset, int count, SmcByteOrder order) {
        requireFloat();
        checkBulk(src, srcOffset, dst.length, dstOffset, count);
        int orderCode = Objects.requireNonNull(order, "order").code;
        if (srcOffset == 0 && dstOffset == 0) {
            SmcNative.smc_value_decode_many_float(id, orderCode, src, count, dst);
        } else {
            SmcNative.smc_value_decode_many_float(
                    id,
                    orderCode,
                    ByteBuffer.wrap(src, srcOffset, count * size).slice(),
                    count,
                    FloatBuffer.wrap(dst, dstOffset, count).slice());
        }
    }

    /**
     * Decodes the values of this type in {@code bytes}, one after another,
     * each in the type's usual order, into doubles: each exactly what
     * {@link #decode(byte[])} gives, in one call of the library's batch
     * decoder. It takes every type.
     *
     * @param bytes the values' bytes, a whole number of values
     * @return a new array of the values
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#BAD_SIZE} for bytes that
     *     are no whole number of values
     * @throws NullPointerException if {@code bytes} is null
     */
    public double[] decodeDoubles(byte[] bytes) {
        return decodeDoubles(bytes, order);
    }

    /**
     * Decodes values as {@link #decodeDoubles(byte[])} does, each value's
     * bytes in the order given.
     *
     * @param bytes the values' bytes, a whole number of values
     * @param order the order of each value's bytes
     * @return a new array of the values
     * @throws SmcFormatException of kind {@link SmcFormatException.Kind#BAD_SIZE} for bytes that
     *     are no whole number of values
     * @throws NullPointerException if {@code bytes} or {@code order} is null
     */
    public double[] decodeDoubles(byte[] bytes, SmcByteOrder order) {
        int count = countOf(Objects.requireNonNull(bytes, "bytes").length);
        double[] values = new double[count];
        decodeDoubles(bytes, 0, values, 0, count, order);
        return values;
    }

    /**
     * Decodes {@code count} values from {@code src}, starting at byte
     * {@code srcOffset}, into {@code dst} from index {@code dstOffset}, each
     * value's bytes in the order given, as {@link #decodeDoubles(byte[])} does.
     *
     * @param src the values' bytes
     * @param srcOffset the index of the first value's first byte
     * @param dst the array that receives the values
     * @param dstOffset the index of the first value in {@code dst}
     * @param count the number of values
     * @param order the order of each value's bytes
     * @throws IndexOutOfBoundsException if the values' bytes or the values do not fit their
     *     arrays
     * @throws NullPointerException if an array or {@code order} is null
     */
    public void decodeDoubles(
            byte[] src, int srcOffset, double[] dst, int dstOffset, int count, SmcByteOrder order) {
        checkBulk(src, srcOffset, dst.length, dstOffset, count);
        int orderCode = Objects.requireNonNull(order, "order").code;
        if (srcOffset == 0 && dstOffset == 0) {
            SmcNative.smc_value_decode_many_double(id, orderCode, src, count, dst);
        } else {
            SmcNative.smc_value_decode_many_double(
                    id,
                    orderCode,
                    ByteBuffer.wrap(src, srcOffset, count * size).slice(),
                    count,
                    DoubleBuffer.wrap(dst, dstOffset, count).slice());
        }
    }

    /** Refuses the float decoders to a type whose values a float does not all hold. */
    private void requireFloat() {
        if (!fitsFloat) {
            throw new UnsupportedOperationException(
                    label + " values do not all fit a float: decodeDoubles takes them");
        }
    }

    /** The number of values in {@code length} bytes, or the refusal of a part value. */
    private int countOf(int length) {
        if (length % size != 0) {
            String text =
                    size == 2
                            ? "an odd number of bytes, " + length + ": each raw value takes two"
                            : length + " bytes are no whole number of values: each " + label
                                    + " value takes " + size;
            throw new SmcFormatException(SmcFormatException.Kind.BAD_SIZE, text);
        }
        return length / size;
    }

    private void checkBulk(byte[] src, int srcOffset, int dstLength, int dstOffset, int count) {
        Objects.requireNonNull(src, "src");
        if (count < 0 || count > (src.length - Math.max(srcOffset, 0)) / size) {
            throw new IndexOutOfBoundsException(
                    count + " " + label + " values from byte " + srcOffset + " do not fit "
                            + src.length + " bytes");
        }
        Objects.checkFromIndexSize(srcOffset, count * size, src.length);
        Objects.checkFromIndexSize(dstOffset, count, dstLength);
    }
}
