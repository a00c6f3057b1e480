// SPDX-License-Identifier: MIT
package io.github.smcformat;

import java.nio.ByteOrder;
import java.util.Objects;

/**
 * The order in which the bytes of a value arrive.
 *
 * <p>Each type has a usual order ({@link SmcType#order()}): the fixed-point
 * formats and the integers most significant byte first, {@code flt} and
 * {@code ioft} least significant first. On Macs with Apple silicon some
 * integer keys come least significant first, depending on the key and the
 * firmware, so the methods of {@link SmcType} that take an order let a caller
 * name the order of each key.
 */
public enum SmcByteOrder {
    /** The most significant byte first, as {@link ByteOrder#BIG_ENDIAN}. */
    MSB_FIRST(1),
    /** The least significant byte first, as {@link ByteOrder#LITTLE_ENDIAN}. */
    LSB_FIRST(2);

    /** The library's smc_byte_order. */
    final int code;

    SmcByteOrder(int code) {
        this.code = code;
    }

    /** The order whose smc_byte_order is {@code code}, 1 or 2. */
    static SmcByteOrder of(int code) {
        return code == LSB_FIRST.code ? LSB_FIRST : MSB_FIRST;
    }

    /**
     * Returns the order of a {@link java.nio.ByteOrder}.
     *
     * @param order {@link ByteOrder#BIG_ENDIAN} or {@link ByteOrder#LITTLE_ENDIAN}
     * @return {@link #MSB_FIRST} for big-endian, {@link #LSB_FIRST} for little-endian
     * @throws NullPointerException if {@code order} is null
     */
    public static SmcByteOrder of(ByteOrder order) {
        return Objects.requireNonNull(order, "order") == ByteOrder.BIG_ENDIAN
                ? MSB_FIRST
                : LSB_FIRST;
    }

    /**
     * Returns this order as a {@link java.nio.ByteOrder}, for a
     * {@link java.nio.ByteBuffer} that reads the same bytes.
     *
     * @return {@link ByteOrder#BIG_ENDIAN} or {@link ByteOrder#LITTLE_ENDIAN}
     */
    public ByteOrder toByteOrder() {
        return this == MSB_FIRST ? ByteOrder.BIG_ENDIAN : ByteOrder.LITTLE_ENDIAN;
    }
}
