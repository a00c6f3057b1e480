// SPDX-License-Identifier: MIT
package io.github.smcformat;

/**
 * The library's two named conversions, of the temperatures and fan speeds
 * that the SMC reports most, from a raw value whose two bytes are already
 * put together, as the C functions {@code smc_sp78_to_celsius} and
 * {@code smc_fpe2_to_rpm} take it.
 *
 * <pre>{@code
 * float celsius = SmcFormat.sp78ToCelsius(0x1900); // 25.0
 * float rpm = SmcFormat.fpe2ToRpm(0x1f40);          // 2000.0
 * }</pre>
 *
 * <p>{@link SmcType} decodes and encodes every type from and to its bytes.
 */
public final class SmcFormat {
    private SmcFormat() {}

    /**
     * Returns the sp78 value {@code raw} in degrees Celsius, exactly:
     * {@code -128.0} (0x8000) to {@code 127.99609375} (0x7FFF) in steps of 1/256.
     *
     * @param raw the sixteen bits, 0 to 65535
     * @return the temperature in degrees Celsius
     * @throws SmcFormatException of kind {@code OUT_OF_RANGE} for a number outside 0 to 65535
     */
    public static float sp78ToCelsius(int raw) {
        return SmcNative.smc_sp78_to_celsius(raw16(raw));
    }

    /**
     * Returns the fpe2 value {@code raw} in revolutions per minute, exactly:
     * {@code 0.0} to {@code 16383.75} in steps of 0.25; never negative.
     *
     * @param raw the sixteen bits, 0 to 65535
     * @return the fan speed in revolutions per minute
     * @throws SmcFormatException of kind {@code OUT_OF_RANGE} for a number outside 0 to 65535
     */
    public static float fpe2ToRpm(int raw) {
        return SmcNative.smc_fpe2_to_rpm(raw16(raw));
    }

    private static int raw16(int raw) {
        if (raw < 0 || raw > 0xFFFF) {
            // The package's own refusal, of the kind the other layers give
            // a raw value beyond sixteen bits.
            throw new SmcFormatException(
                    SmcFormatException.Kind.OUT_OF_RANGE,
                    "raw value " + raw + " is not 16 bits (0 to 65535)");
        }
        return raw;
    }
}
