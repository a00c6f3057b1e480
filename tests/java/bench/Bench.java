// SPDX-License-Identifier: MIT

import io.github.smcformat.SmcByteOrder;
import io.github.smcformat.SmcFormat;
import io.github.smcformat.SmcType;
import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.util.LinkedHashMap;
import java.util.Map;

/**
 * The Java library's decode, batch decode, encode and sp78 conversion against the same library
 * calls from C, side by side: 4,096 sp78 values, the best of seven runs after
 * a warm-up, nanoseconds a value. Runs the C side (smc_java_bench_c) itself
 * and prints a table with the ratios.
 *
 * <pre>java -cp smc-format.jar:jna.jar:. Bench C_PROGRAM [ROUNDS]</pre>
 */
public final class Bench {
    private static final int VALUES = 4096;
    private static final int RUNS = 7;
    private static final byte[] BYTES = new byte[2 * VALUES];
    private static final byte[][] EACH = new byte[VALUES][];
    private static final float[] FLOATS = new float[VALUES];
    private static double sink;

    private Bench() {}

    private static void decodeOne(long rounds) {
        double sum = 0;
        for (long round = 0; round < rounds; round++) {
            for (int i = 0; i < VALUES; i++) {
                sum += SmcType.SP78.decode(EACH[i]);
            }
        }
        sink += sum;
    }

    private static void decodeMany(long rounds) {
        double sum = 0;
        for (long round = 0; round < rounds; round++) {
            SmcType.SP78.decodeFloats(BYTES, 0, FLOATS, 0, VALUES, SmcByteOrder.MSB_FIRST);
            sum += FLOATS[(int) (round % VALUES)];
        }
        sink += sum;
    }

    private static void encodeOne(long rounds) {
        double sum = 0;
        for (long round = 0; round < rounds; round++) {
            for (int i = 0; i < VALUES; i++) {
                sum += SmcType.SP78.encode(i / 64.0)[1];
            }
        }
        sink += sum;
    }

    private static void celsiusOne(long rounds) {
        double sum = 0;
        for (long round = 0; round < rounds; round++) {
            for (int i = 0; i < VALUES; i++) {
                sum += SmcFormat.sp78ToCelsius((EACH[i][0] & 0xFF) << 8 | (EACH[i][1] & 0xFF));
            }
        }
        sink += sum;
    }

    private interface Run {
        void run(long rounds);
    }

    private static double best(Run run, long rounds) {
        run.run(rounds); // the warm-up, for the JIT compiler
        double fastest = Double.MAX_VALUE;
        for (int i = 0; i < RUNS; i++) {
            long start = System.nanoTime();
            run.run(rounds);
            fastest = Math.min(fastest, (System.nanoTime() - start) / ((double) rounds * VALUES));
        }
        return fastest;
    }

    /**
     * Runs the cases in Java, then in C, and prints both and their ratio.
     *
     * @param arguments the C program, and the number of rounds (1000 by default)
     * @throws IOException if the C program cannot be run
     * @throws InterruptedException if interrupted while waiting for it
     */
    public static void main(String[] arguments) throws IOException, InterruptedException {
        long rounds = arguments.length > 1 ? Long.parseLong(arguments[1]) : 1000;
        for (int i = 0; i < BYTES.length; i++) {
            BYTES[i] = (byte) (i * 37 + 11);
        }
        for (int i = 0; i < VALUES; i++) {
            EACH[i] = new byte[] {BYTES[2 * i], BYTES[2 * i + 1]};
        }
        Map<String, Double> java = new LinkedHashMap<>();
        java.put("decode", best(Bench::decodeOne, rounds));
        java.put("decodeFloats", best(Bench::decodeMany, rounds * 64));
        java.put("encode", best(Bench::encodeOne, rounds));
        java.put("sp78ToCelsius", best(Bench::celsiusOne, rounds));
        Map<String, Double> c = new LinkedHashMap<>();
        Process process = new ProcessBuilder(arguments[0], Long.toString(rounds)).start();
        try (BufferedReader out =
                new BufferedReader(
                        new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line = out.readLine(); line != null; line = out.readLine()) {
                String[] fields = line.split(" ");
                c.put(fields[0], Double.parseDouble(fields[1]));
            }
        }
        if (process.waitFor() != 0 || !c.keySet().equals(java.keySet())) {
            throw new IllegalStateException(arguments[0] + " failed or printed other cases");
        }
        System.out.println("case                Java ns  C ns    ratio");
        for (Map.Entry<String, Double> entry : java.entrySet()) {
            double theirs = c.get(entry.getKey());
            System.out.printf(
                    "%-18s  %7.3f  %6.3f  %5.1f%n",
                    (entry.getKey().startsWith("sp78") ? "SmcFormat." : "SmcType.SP78.")
                            + entry.getKey(), entry.getValue(), theirs, entry.getValue() / theirs);
        }
        if (sink == 42) {
            System.out.println();
        }
    }
}
