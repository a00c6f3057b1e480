// SPDX-License-Identifier: MIT
package io.github.smcformat;

import static org.junit.jupiter.api.Assumptions.assumeTrue;

import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * The C library's answers, as tests/java/reference.c writes them: read once,
 * from the file that the system property smc.reference.fixture names.
 */
final class Reference {
    /** A type's facts. */
    record Facts(
            int id,
            String code,
            int size,
            boolean signed,
            boolean fixedPoint,
            boolean fitsFloat,
            double lowest,
            double highest,
            double resolution,
            int order) {}

    /** Every raw value of a two-byte type decoded in one order. */
    record AllValues(int id, int order, double[] values) {}

    /** One decode: the library's result (0 for a value) and the value. */
    record Decode(int id, int order, byte[] bytes, int result, double value) {}

    /** One encode: the library's result and the bytes it stored. */
    record Encode(int id, int order, double value, int result, byte[] bytes) {}

    /** One decimal's encode. */
    record EncodeDecimal(int id, int order, String text, int result, byte[] bytes) {}

    final List<Facts> facts = new ArrayList<>();
    final List<AllValues> allValues = new ArrayList<>();
    final List<Decode> decodes = new ArrayList<>();
    final List<Encode> encodes = new ArrayList<>();
    final List<EncodeDecimal> decimals = new ArrayList<>();

    private static Reference loaded;

    /** The answers, or the test skipped where the file is missing. */
    static synchronized Reference get() {
        if (loaded == null) {
            String name = System.getProperty("smc.reference.fixture", "");
            assumeTrue(
                    !name.isEmpty() && Files.isRegularFile(Path.of(name)),
                    "no reference file (set smc.reference.fixture to what smc_java_reference writes)");
            try {
                loaded = new Reference(Files.readAllBytes(Path.of(name)));
            } catch (IOException e) {
                throw new UncheckedIOException(e);
            }
        }
        return loaded;
    }

    private Reference(byte[] file) {
        ByteBuffer in = ByteBuffer.wrap(file).order(ByteOrder.LITTLE_ENDIAN);
        byte[] magic = new byte[8];
        in.get(magic);
        if (!new String(magic, StandardCharsets.US_ASCII).equals("SMCJREF1")) {
            throw new IllegalStateException("not a reference file");
        }
        while (in.hasRemaining()) {
            char kind = (char) in.get();
            switch (kind) {
                case 'T' -> {
                    int id = in.getInt();
                    byte[] code = new byte[4];
                    in.get(code);
                    facts.add(
                            new Facts(
                                    id,
                                    new String(code, StandardCharsets.US_ASCII),
                                    in.get(),
                                    in.get() != 0,
                                    in.get() != 0,
                                    in.get() != 0,
                                    in.getDouble(),
                                    in.getDouble(),
                                    in.getDouble(),
                                    in.get()));
                }
                case 'A' -> {
                    int id = in.getInt();
                    int order = in.get();
                    double[] values = new double[0x10000];
                    for (int raw = 0; raw < values.length; raw++) {
                        values[raw] = in.getFloat();
                    }
                    allValues.add(new AllValues(id, order, values));
                }
                case 'D' -> {
                    int id = in.getInt();
                    int order = in.get();
                    byte[] bytes = new byte[in.get()];
                    in.get(bytes);
                    decodes.add(new Decode(id, order, bytes, in.getInt(), in.getDouble()));
                }
                case 'E' -> {
                    int id = in.getInt();
                    int order = in.get();
                    double value = in.getDouble();
                    int result = in.getInt();
                    byte[] bytes = new byte[sizeOf(id)];
                    in.get(bytes);
                    encodes.add(new Encode(id, order, value, result, bytes));
                }
                case 'X' -> {
                    int id = in.getInt();
                    int order = in.get();
                    byte[] text = new byte[Short.toUnsignedInt(in.getShort())];
                    in.get(text);
                    int result = in.getInt();
                    byte[] bytes = new byte[sizeOf(id)];
                    in.get(bytes);
                    decimals.add(
                            new EncodeDecimal(
                                    id,
                                    order,
                                    new String(text, StandardCharsets.ISO_8859_1),
                                    result,
                                    bytes));
                }
                default -> throw new IllegalStateException("unknown record " + kind);
            }
        }
    }

    private int sizeOf(int id) {
        for (Facts type : facts) {
            if (type.id() == id) {
                return type.size();
            }
        }
        throw new IllegalStateException("no facts of type " + id);
    }

    /** The Java constant of the library's type {@code id}: the one of the same index. */
    SmcType typeOf(int id) {
        for (int i = 0; i < facts.size(); i++) {
            if (facts.get(i).id() == id) {
                return SmcType.values()[i];
            }
        }
        throw new IllegalStateException("no facts of type " + id);
    }

    /** The library's order 1 or 2 as the Java one; null for 0, the type's own. */
    static SmcByteOrder orderOf(int order) {
        return order == 0 ? null : order == 1 ? SmcByteOrder.MSB_FIRST : SmcByteOrder.LSB_FIRST;
    }
}
