// SPDX-License-Identifier: MIT
package io.github.smcformat;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;
import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HexFormat;
import java.util.List;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/**
 * Decimal texts encoded exactly: the table that every layer runs
 * (tests/encode_decimal_cases.txt, named by the system property
 * smc.decimal.cases), and the refusals' messages.
 */
class DecimalCasesTest {
    private static final List<String> RESULTS =
            List.of("EXACT", "ROUNDED", "CLAMPED", "NOT_A_NUMBER", "", "", "", "BAD_TEXT");

    /**
     * Checks the four decimal encoders of {@code type} in {@code order} (null
     * for the forms without) against the library's {@code result} and
     * {@code bytes}.
     */
    static void check(
            SmcType type, SmcByteOrder order, String text, int result, byte[] bytes, String what) {
        SmcFormatException.Kind refused =
                switch (RESULTS.get(result)) {
                    case "NOT_A_NUMBER" -> SmcFormatException.Kind.NOT_A_NUMBER;
                    case "BAD_TEXT" -> SmcFormatException.Kind.NOT_A_DECIMAL;
                    default -> null;
                };
        for (boolean clamp : new boolean[] {false, true}) {
            if (refused != null || (!clamp && RESULTS.get(result).equals("CLAMPED"))) {
                SmcFormatException e =
                        assertThrows(
                                SmcFormatException.class,
                                () -> encode(type, order, text, clamp),
                                what);
                assertEquals(
                        refused != null ? refused : SmcFormatException.Kind.OUT_OF_RANGE,
                        e.kind(),
                        what);
            } else {
                assertArrayEquals(bytes, encode(type, order, text, clamp), what);
            }
        }
    }

    private static byte[] encode(SmcType type, SmcByteOrder order, String text, boolean clamp) {
        if (order == null) {
            return clamp ? type.encodeDecimalClamped(text) : type.encodeDecimal(text);
        }
        return clamp ? type.encodeDecimalClamped(text, order) : type.encodeDecimal(text, order);
    }

    @Test
    void theSharedTable() throws IOException {
        String name = System.getProperty("smc.decimal.cases", "");
        assumeTrue(
                !name.isEmpty() && Files.isRegularFile(Path.of(name)),
                "no table of decimal cases (set smc.decimal.cases to tests/encode_decimal_cases.txt)");
        int cases = 0;
        for (String line : Files.readAllLines(Path.of(name), StandardCharsets.UTF_8)) {
            if (line.isEmpty() || line.startsWith("#")) {
                continue;
            }
            String[] fields = line.split("\t", -1);
            assertEquals(5, fields.length, line);
            SmcType type = SmcType.parse(fields[0]);
            SmcByteOrder order =
                    switch (fields[1]) {
                        case "type" -> null;
                        case "msb" -> SmcByteOrder.MSB_FIRST;
                        case "lsb" -> SmcByteOrder.LSB_FIRST;
                        default -> throw new IllegalArgumentException("no order: " + line);
                    };
            int result = RESULTS.indexOf(fields[3]);
            assertTrue(result >= 0 && !fields[3].isEmpty(), line);
            byte[] bytes = fields[4].equals("-") ? null : HexFormat.of().parseHex(fields[4]);
            check(type, order, fields[2], result, bytes, line);
            cases++;
        }
        assertTrue(cases > 0, "no cases in " + name);
    }

    @ParameterizedTest
    @CsvSource(
            delimiter = '|',
            value = {
                "sp78|1,5|NOT_A_DECIMAL|\"1,5\" is no decimal number",
                "sp78|' 1'|NOT_A_DECIMAL|\" 1\" is no decimal number",
                "flt|''|NOT_A_DECIMAL|\"\" is no decimal number",
                "sp78|200|OUT_OF_RANGE|200 is outside the range of sp78, -128.0 to 127.99609375"
                        + " (encodeDecimalClamped stores the nearest end)",
                "ui8|-0.6|OUT_OF_RANGE|-0.6 is outside the range of ui8, 0.0 to 255.0"
                        + " (encodeDecimalClamped stores the nearest end)",
                "fpe2|NaN|NOT_A_NUMBER|NaN has no fpe2 value",
            })
    void refusalsSayWhatWasWrong(String code, String text, String kind, String message) {
        SmcFormatException e =
                assertThrows(
                        SmcFormatException.class, () -> SmcType.parse(code).encodeDecimal(text));
        assertEquals(SmcFormatException.Kind.valueOf(kind), e.kind());
        assertEquals(message, e.getMessage());
    }

    @Test
    void aDecimalIsRoundedOnceWhereADoubleIsRoundedTwice() {
        // 2^37 + 2^-17 + 2^-60 lies just above a tie of ioft's grid; as a
        // double it is the tie itself, which rounds to even, down.
        String text = "137438953472.00000762939453125000000000000000000086736173798840354720596";
        assertArrayEquals(
                HexFormat.of().parseHex("0100000000002000"), SmcType.IOFT.encodeDecimal(text));
        assertArrayEquals(
                HexFormat.of().parseHex("0000000000002000"),
                SmcType.IOFT.encode(Double.parseDouble(text)));
        assertArrayEquals(
                HexFormat.of().parseHex("7fff"), SmcType.SP78.encodeDecimalClamped("1e99999999999"));
    }
}
