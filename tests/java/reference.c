/* SPDX-License-Identifier: MIT */
/*
 * Writes the C library's answers that the Java tests compare the Java
 * library with, to the file named by the only argument. Little-endian
 * throughout; after the eight bytes "SMCJREF1", records, each led by a
 * letter:
 *
 *   T  a type's facts, in the library's order: u32 type, its four-character
 *      code, u8 size, u8 signed, u8 fixed point, u8 batch decoded to float,
 *      f64 lowest, f64 highest, f64 resolution, u8 usual order
 *   A  every raw value of a two-byte type: u32 type, u8 order, then for each
 *      raw value r from 0 to 65535, the bytes r >> 8, r & 0xFF decoded in
 *      that order, 65536 f32 (a float holds each exactly: checked)
 *   D  one decode: u32 type, u8 order, u8 size, the bytes, i32 result,
 *      f64 value
 *   E  one encode: u32 type, u8 order, f64 value, i32 result, then the type's
 *      size in bytes as stored (zeros where nothing was)
 *   X  the same value's exact decimal encoded: u32 type, u8 order, u16
 *      length, the text, i32 result, the bytes as E has them
 *
 * An order is 0 (the type's own, the forms without an order), 1 (most
 * significant byte first) or 2.
 */
#include <smc_format.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static FILE *out;

static void put_u8(unsigned value) { fputc((int)(value & 0xFFU), out); }

static void put_u32(uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        put_u8((unsigned)(value >> (8 * i)));
    }
}

static void put_u64(uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        put_u8((unsigned)(value >> (8 * i)));
    }
}

static uint64_t bits_of(double value) {
    uint64_t bits = 0;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

static double double_of(uint64_t bits) {
    double value = 0;
    memcpy(&value, &bits, sizeof value);
    return value;
}

static void put_f64(double value) { put_u64(bits_of(value)); }

/* The next double towards +infinity or -infinity, without libm; NaN and
 * the infinity it moves towards stay as they are. */
static double next_double(double value, int up) {
    const double infinity = double_of(0x7FF0000000000000ULL);
    if (value != value || value == (up ? infinity : -infinity)) {
        return value;
    }
    if (value == 0) {
        return up ? double_of(1) : -double_of(1);
    }
    const uint64_t bits = bits_of(value);
    return double_of((value > 0) == (up != 0) ? bits + 1 : bits - 1);
}

/* xorshift64*, so that the sample is the same on every run. */
static uint64_t state = 0x9E3779B97F4A7C15ULL;
static uint64_t random_bits(void) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return state * 0x2545F4914F6CDD1DULL;
}

static void put_decode(smc_value_type type, unsigned order, const uint8_t *bytes, size_t size) {
    double value = 0;
    smc_decode_result result =
        smc_value_decode_ordered(type, (smc_byte_order)order, bytes, size, &value);
    put_u8('D');
    put_u32(type);
    put_u8(order);
    put_u8((unsigned)size);
    for (size_t i = 0; i < size; ++i) {
        put_u8(bytes[i]);
    }
    put_u32((uint32_t)result);
    put_f64(value);
}

static void put_encode(smc_value_type type, unsigned order, double value) {
    uint8_t bytes[SMC_VALUE_MAX_SIZE] = {0};
    size_t size = smc_value_type_size(type);
    smc_encode_result result =
        smc_value_encode_ordered(type, (smc_byte_order)order, value, bytes, size);
    put_u8('E');
    put_u32(type);
    put_u8(order);
    put_f64(value);
    put_u32((uint32_t)result);
    for (size_t i = 0; i < size; ++i) {
        put_u8(bytes[i]);
    }
    /* %.800g writes every double's exact decimal (767 significant digits at
     * most), nan and inf as the decimal reader takes them. */
    char text[1024];
    const int length = snprintf(text, sizeof text, "%.800g", value);
    uint8_t decimal_bytes[SMC_VALUE_MAX_SIZE] = {0};
    result = smc_value_encode_decimal(type, (smc_byte_order)order, text, (size_t)length,
                                      decimal_bytes, size);
    put_u8('X');
    put_u32(type);
    put_u8(order);
    put_u8((unsigned)length);
    put_u8((unsigned)length >> 8);
    fwrite(text, 1, (size_t)length, out);
    put_u32((uint32_t)result);
    for (size_t i = 0; i < size; ++i) {
        put_u8(decimal_bytes[i]);
    }
}

/* A value in every order: the type's own, then both named ones. */
static void put_encode_orders(smc_value_type type, double value) {
    for (unsigned order = 0; order < 3; ++order) {
        put_encode(type, order, value);
    }
}

/* A value and the doubles on either side of it. */
static void put_encode_around(smc_value_type type, double value, unsigned order) {
    put_encode(type, order, next_double(value, 0));
    put_encode(type, order, value);
    put_encode(type, order, next_double(value, 1));
}

static void put_facts(smc_value_type type) {
    double lowest = 0;
    double highest = 0;
    smc_value_type_range(type, &lowest, &highest);
    put_u8('T');
    put_u32(type);
    fwrite(smc_value_type_code(type), 1, 4, out);
    put_u8((unsigned)smc_value_type_size(type));
    put_u8(smc_value_type_is_signed(type) ? 1U : 0U);
    put_u8(smc_fixed_format_parse(smc_value_type_code(type), NULL) ? 1U : 0U);
    put_u8(smc_value_decode_many_float(type, SMC_BYTE_ORDER_OF_TYPE, NULL, 0, NULL) ? 1U : 0U);
    put_f64(lowest);
    put_f64(highest);
    put_f64(smc_value_type_resolution(type));
    put_u8((unsigned)smc_value_type_byte_order(type));
}

/* Ends of the range, half a step beyond them and the doubles around each,
 * and the values no range holds. */
static void put_encode_ends(smc_value_type type) {
    double lowest = 0;
    double highest = 0;
    smc_value_type_range(type, &lowest, &highest);
    double step = smc_value_type_resolution(type);
    const double specials[] = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               1e300,
                               -1e300,
                               1.0 / 0.0,
                               -1.0 / 0.0,
                               0.0 / 0.0,
                               double_of(0x7FEFFFFFFFFFFFFFULL),
                               -double_of(0x7FEFFFFFFFFFFFFFULL),
                               double_of(1),
                               -double_of(1)};
    for (size_t i = 0; i < sizeof specials / sizeof specials[0]; ++i) {
        put_encode_orders(type, specials[i]);
    }
    for (unsigned order = 0; order < 3; ++order) {
        put_encode_around(type, lowest, order);
        put_encode_around(type, highest, order);
        if (step > 0) {
            put_encode_around(type, lowest - step / 2, order);
            put_encode_around(type, highest + step / 2, order);
        }
    }
}

/* Every raw value of a two-byte type in both orders, ties between
 * neighbours and the doubles beside them (each 29th, and each near the
 * ends and zero), and the ends. */
static void put_two_byte_type(smc_value_type type) {
    for (unsigned order = 1; order < 3; ++order) {
        put_u8('A');
        put_u32(type);
        put_u8(order);
        for (uint32_t raw = 0; raw <= 0xFFFF; ++raw) {
            const uint8_t bytes[2] = {(uint8_t)(raw >> 8), (uint8_t)raw};
            double value = 0;
            smc_value_decode_ordered(type, (smc_byte_order)order, bytes, 2, &value);
            const float single = (float)value;
            if ((double)single != value) {
                fprintf(stderr, "%s %04X decodes to %.17g, which no float holds\n",
                        smc_value_type_code(type), (unsigned)raw, value);
                exit(1);
            }
            uint32_t single_bits = 0;
            memcpy(&single_bits, &single, sizeof single_bits);
            put_u32(single_bits);
        }
    }
    for (uint32_t raw = 0; raw < 0xFFFF; ++raw) {
        const int near_end =
            raw < 64 || raw > 0xFFFF - 64 || (raw > 0x7FFF - 64 && raw < 0x8000 + 64);
        if (!near_end && raw % 29 != 0) {
            continue;
        }
        const uint8_t low_bytes[2] = {(uint8_t)(raw >> 8), (uint8_t)raw};
        const uint8_t high_bytes[2] = {(uint8_t)((raw + 1) >> 8), (uint8_t)(raw + 1)};
        double low = 0;
        double high = 0;
        smc_value_decode_ordered(type, SMC_BYTE_ORDER_MSB_FIRST, low_bytes, 2, &low);
        smc_value_decode_ordered(type, SMC_BYTE_ORDER_MSB_FIRST, high_bytes, 2, &high);
        const unsigned order = raw % 3;
        put_encode(type, order, low);
        put_encode_around(type, low + (high - low) / 2, order);
    }
    put_encode_ends(type);
}

/* Every byte of a one-byte type in every order, and its encodes. */
static void put_one_byte_type(smc_value_type type) {
    for (unsigned value = 0; value < 256; ++value) {
        const uint8_t byte = (uint8_t)value;
        double decoded = 0;
        smc_value_decode(type, &byte, 1, &decoded);
        for (unsigned order = 0; order < 3; ++order) {
            put_decode(type, order, &byte, 1);
        }
        put_encode_around(type, decoded, value % 3);
        put_encode_around(type, decoded + 0.5, value % 3);
    }
    put_encode_ends(type);
}

/* A sample of a wider type's raw values in every order, the ties beside
 * each and arbitrary doubles in its range. */
static void put_wide_type(smc_value_type type) {
    const size_t size = smc_value_type_size(type);
    double lowest = 0;
    double highest = 0;
    smc_value_type_range(type, &lowest, &highest);
    const uint64_t patterns[] = {0,
                                 1,
                                 0x7F,
                                 0x80,
                                 0xFF,
                                 0x7FFFFFFFULL,
                                 0x80000000ULL,
                                 0xFFFFFFFFULL,
                                 0x7F800000ULL,
                                 0xFF800000ULL,
                                 0x7FC00000ULL,
                                 0x7F800001ULL,
                                 0x00000001ULL,
                                 0x007FFFFFULL,
                                 0x7F7FFFFFULL,
                                 0x0000002000000001ULL,
                                 0x0000200000000000ULL,
                                 0x7FFFFFFFFFFFFFFFULL,
                                 0x8000000000000000ULL,
                                 0xFFFFFFFFFFFFFFFFULL};
    for (size_t i = 0; i < sizeof patterns / sizeof patterns[0] + 8000; ++i) {
        const uint64_t pattern =
            i < sizeof patterns / sizeof patterns[0] ? patterns[i] : random_bits();
        uint8_t bytes[SMC_VALUE_MAX_SIZE];
        for (size_t b = 0; b < size; ++b) {
            bytes[b] = (uint8_t)(pattern >> (8 * b));
        }
        for (unsigned order = 0; order < 3; ++order) {
            put_decode(type, order, bytes, size);
        }
        double value = 0;
        smc_value_decode(type, bytes, size, &value);
        if (value != value) {
            continue;
        }
        const unsigned order = (unsigned)(i % 3);
        put_encode(type, order, value);
        /* The tie with the next value up: half a step for the evenly spaced
         * types, half a float's unit in the last place for flt. */
        double step = smc_value_type_resolution(type);
        if (step == 0) {
            float single = (float)value;
            uint32_t float_bits = 0;
            memcpy(&float_bits, &single, sizeof float_bits);
            float_bits += single >= 0 ? 1U : 0xFFFFFFFFU;
            float next = 0;
            memcpy(&next, &float_bits, sizeof next);
            step = (double)next - value;
        }
        put_encode_around(type, value + step / 2, order);
        /* An arbitrary double within the range. */
        const double fraction = (double)(random_bits() >> 11) / 9007199254740992.0;
        put_encode(type, order, lowest + (highest - lowest) * fraction);
    }
    put_encode_ends(type);
}

/* Sizes that are not the type's. */
static void put_bad_sizes(smc_value_type type) {
    const uint8_t bytes[SMC_VALUE_MAX_SIZE + 1] = {0};
    const size_t sizes[] = {0, 1, 2, 3, 4, 8, 9};
    for (size_t i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        if (sizes[i] != smc_value_type_size(type)) {
            put_decode(type, i % 3, bytes, sizes[i]);
        }
    }
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: smc_java_reference FILE\n");
        return 2;
    }
    out = fopen(argv[1], "wb");
    if (out == NULL) {
        perror(argv[1]);
        return 1;
    }
    fwrite("SMCJREF1", 1, 8, out);
    for (size_t i = 0; i < SMC_VALUE_TYPE_COUNT; ++i) {
        put_facts(smc_value_type_at(i));
    }
    for (size_t i = 0; i < SMC_VALUE_TYPE_COUNT; ++i) {
        const smc_value_type type = smc_value_type_at(i);
        switch (smc_value_type_size(type)) {
        case 1:
            put_one_byte_type(type);
            break;
        case 2:
            put_two_byte_type(type);
            break;
        default:
            put_wide_type(type);
        }
        put_bad_sizes(type);
    }
    if (fclose(out) != 0) {
        perror(argv[1]);
        return 1;
    }
    return 0;
}
