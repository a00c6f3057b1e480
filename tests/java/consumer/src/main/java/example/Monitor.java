// SPDX-License-Identifier: MIT
package example;

import io.github.smcformat.SmcByteOrder;
import io.github.smcformat.SmcFormat;
import io.github.smcformat.SmcFormatException;
import io.github.smcformat.SmcType;
import java.util.Arrays;

/** A monitor's use of the library, built outside the checkout against the jar alone. */
public final class Monitor {
    private Monitor() {}

    /**
     * Prints a few values, an error and the named conversions.
     *
     * @param arguments ignored
     */
    public static void main(String[] arguments) {
        System.out.println(SmcType.SP78.decode(new byte[] {(byte) 0xf6, 0x00}));
        System.out.println(SmcType.fromFourCC(0x666C7420).decode(new byte[] {0, 0, (byte) 0xf0, 0x41}));
        System.out.println(SmcType.UI16.decode(new byte[] {(byte) 0xcf, 0x2f}, SmcByteOrder.LSB_FIRST));
        System.out.println(Arrays.toString(SmcType.parse("fpe2").encode(1500.25)));
        System.out.println(Arrays.toString(SmcType.SP78.decodeFloats(new byte[] {0x1e, (byte) 0x80, (byte) 0xff, (byte) 0x80})));
        try {
            SmcType.SP78.encode(200);
        } catch (SmcFormatException e) {
            System.out.println(e.kind() + ": " + e.getMessage());
        }
        System.out.println(SmcFormat.sp78ToCelsius(0x1900) + " " + SmcFormat.fpe2ToRpm(0x1f40));
    }
}
