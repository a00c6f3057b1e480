// SPDX-License-Identifier: MIT
package io.github.smcformat;

import com.sun.jna.Native;
import com.sun.jna.NativeLibrary;
import com.sun.jna.Pointer;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.DoubleBuffer;
import java.nio.FloatBuffer;

/**
 * The C functions of smc_format.h, bound with JNA's direct mapping, which
 * calls them without an interface proxy. smc_value_type, smc_byte_order and
 * the results are 32-bit integers; size_t is a long, as on every platform
 * whose library the jar carries, and so is a pointer where one is passed
 * as an address.
 */
final class SmcNative {
    /** The library's name in JNA's platform folders of the jar. */
    static final String LIBRARY = "smc_format_java";

    static {
        if (Native.SIZE_T_SIZE != Long.BYTES || Native.POINTER_SIZE != Long.BYTES) {
            throw new UnsatisfiedLinkError("smc_format needs a 64-bit platform");
        }
        Native.register(
                SmcNative.class,
                NativeLibrary.getInstance(LIBRARY, SmcNative.class.getClassLoader()));
    }

    private SmcNative() {}

    /**
     * A thread's native memory for one value: its bytes at 0, up to
     * SMC_VALUE_MAX_SIZE of them, and a decoded double at 8.
     */
    static final class Scratch {
        /** The largest number of bytes any type takes. */
        static final int MAX_SIZE = 8;

        final ByteBuffer buffer = ByteBuffer.allocateDirect(16).order(ByteOrder.nativeOrder());
        final long bytes = Pointer.nativeValue(Native.getDirectBufferPointer(buffer));
        final long value = bytes + MAX_SIZE;

        private static final ThreadLocal<Scratch> OF_THREAD = ThreadLocal.withInitial(Scratch::new);

        static Scratch get() {
            return OF_THREAD.get();
        }
    }

    // The raw value goes as an int from 0 to 65535, not as a short: a
    // short would reach the uint16_t sign-extended, and compilers that
    // take the caller's extension on trust (clang on x86-64, every compiler
    // on Apple silicon) would read 0x8000 as 0xFFFF8000.
    static native float smc_sp78_to_celsius(int raw);

    static native float smc_fpe2_to_rpm(int raw);

    static native int smc_value_type_parse(byte[] code, int[] type);

    static native int smc_value_type_from_fourcc(int code, int[] type);

    static native long smc_value_type_size(int type);

    static native String smc_value_type_code(int type);

    static native int smc_value_type_at(long index);

    static native int smc_value_type_is_signed(int type);

    static native int smc_value_type_range(int type, double[] lowest, double[] highest);

    static native double smc_value_type_resolution(int type);

    static native int smc_value_type_fraction_bits(int type);

    static native int smc_value_type_is_fixed_point(int type);

    static native int smc_value_type_byte_order(int type);

    static native int smc_value_decode_ordered(
            int type, int order, byte[] bytes, long size, double[] value);

    static native int smc_value_encode_ordered(
            int type, int order, double value, byte[] bytes, long size);

    // The one-value calls through a thread's own native memory, its
    // addresses passed as the 64-bit integers they are: JNA then converts
    // no argument, where copying arrays in and out costs twice the call.
    static native int smc_value_decode_ordered(
            int type, int order, long bytes, long size, long value);

    static native int smc_value_encode_ordered(
            int type, int order, double value, long bytes, long size);

    static native int smc_value_encode_decimal(
            int type, int order, byte[] text, long length, byte[] bytes, long size);

    static native int smc_value_decode_many_float(
            int type, int order, byte[] bytes, long count, float[] values);

    static native int smc_value_decode_many_double(
            int type, int order, byte[] bytes, long count, double[] values);

    // The same two over parts of arrays, as buffers that wrap them.
    static native int smc_value_decode_many_float(
            int type, int order, ByteBuffer bytes, long count, FloatBuffer values);

    static native int smc_value_decode_many_double(
            int type, int order, ByteBuffer bytes, long count, DoubleBuffer values);
}
