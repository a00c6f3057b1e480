// SPDX-License-Identifier: MIT
package io.github.smcformat;

import java.util.Objects;

/**
 * A value, its bytes, a type code or a decimal that the library refused.
 * The message says what was wrong, as the library's other layers say it
 * ({@code sp78 takes 2 bytes, got 1}); {@link #kind()} says which kind of
 * refusal it was, for a program to act on.
 */
public final class SmcFormatException extends IllegalArgumentException {
    private static final long serialVersionUID = 1L;

    /** The kinds of refusal. */
    public enum Kind {
        /** The code names no type the library knows. */
        UNKNOWN_TYPE,
        /** The bytes are not as many as the type takes, or not a whole number of values. */
        BAD_SIZE,
        /**
         * The value nearest to the one given lies outside the type's range;
         * the clamping forms store the nearest end instead.
         */
        OUT_OF_RANGE,
        /** The value to encode is NaN, which no type holds as a number to write. */
        NOT_A_NUMBER,
        /** The text to encode is not a decimal number. */
        NOT_A_DECIMAL
    }

    /** Which kind of refusal this is. */
    private final Kind kind;

    SmcFormatException(Kind kind, String message) {
        super(message);
        this.kind = Objects.requireNonNull(kind);
    }

    /**
     * Returns which kind of refusal this is.
     *
     * @return the kind, never null
     */
    public Kind kind() {
        return kind;
    }
}
