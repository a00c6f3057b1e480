// SPDX-License-Identifier: MIT
/**
 * Raw values of a Mac's System Management Controller (SMC) in numbers and
 * back, exactly as the smc_format C library converts them, since it is that
 * library: the jar carries it for each platform, and JNA loads it.
 *
 * <p>{@link io.github.smcformat.SmcType} is every numeric type the SMC uses,
 * with its facts and its decoders and encoders; {@link
 * io.github.smcformat.SmcByteOrder} the order of a value's bytes; {@link
 * io.github.smcformat.SmcFormat} the two named conversions; {@link
 * io.github.smcformat.SmcFormatException} what the library refuses.
 */
package io.github.smcformat;
