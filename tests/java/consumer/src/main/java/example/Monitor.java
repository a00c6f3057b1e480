// SPDX-License-Identifier: MIT
package example;

import io.github.smcformat.SmcByteOrder;
import io.github.smcformat.SmcFormat;
import io.github.smcformat.SmcFormatException;
import io.github.smcformat.SmcType;
import java.util.Arrays;
import java.util.HexFormat;

/** A monitor's use of the library. */
public final class Monitor {
    private Monitor() {}

    /**
     * Decodes and encodes a few values as the SMC delivers and takes them.
     *
     * @param arguments ignored
     */
    public static void main(String[] arguments) {
        HexFormat hex = HexFormat.of();
        // A key's information gives its type code and size, the read its bytes.
        SmcType type = SmcType.fromFourCC(0x73703738); // "sp78"
        System.out.println(type.decode(hex.parseHex("f600"))); // a temperature
        System.out.println(SmcType.parse("flt ").decode(hex.parseHex("0000f041")));
        // Battery millivolts that come least significant first on Apple silicon.
        System.out.println(SmcType.UI16.decode(hex.parseHex("cf2f"), SmcByteOrder.LSB_FIRST));
        // A fan target to write, from a double and from the user's decimal.
        System.out.println(hex.formatHex(SmcType.FPE2.encode(1500.25)));
        System.out.println(hex.formatHex(SmcType.FPE2.encodeDecimal("1500.125")));
        // Many values of one type in one call.
        float[] celsius = SmcType.SP78.decodeFloats(hex.parseHex("1e80ff801900"));
        System.out.println(Arrays.toString(celsius));
        try {
            SmcType.SP78.encode(200);
        } catch (SmcFormatException e) {
            System.out.println(e.kind() + ": " + e.getMessage());
        }
        System.out.println(hex.formatHex(SmcType.SP78.encodeClamped(200)));
        System.out.println(SmcFormat.sp78ToCelsius(0x1900) + " " + SmcFormat.fpe2ToRpm(0x1f40));
    }
}
