/* SPDX-License-Identifier: MIT */
#include "loops.h"

/* Loops that put arrays through the library's conversions one value per call, or a block at a time
   in cref_fixed_many, beside two functions that call nothing. The decode and encode pair keeps a
   result code per element; the summing loops cycle over `distinct` inputs and return a total. No
   state outlives a call, and the caller owns the arrays. */
void cref_decode_each(smc_value_type type, smc_byte_order order, const uint8_t *bytes, size_t size,
                      size_t count, double *values, int *results) {
    for (size_t i = 0; i < count; ++i) {
        /* A refused decode stores nothing, so this zero is what its element then holds. */
        values[i] = 0;
        results[i] = (int)smc_value_decode_ordered(type, order, bytes + i * size, size, &values[i]);
    }
}

void cref_encode_each(smc_value_type type, smc_byte_order order, const double *values, size_t count,
                      uint8_t *bytes, size_t size, int *results) {
    for (size_t i = 0; i < count; ++i) {
        /* NULL goes through as it is, never offset: each call then reports its result and stores
           nothing. */
        results[i] = (int)smc_value_encode_ordered(type, order, values[i],
                                                   bytes ? bytes + i * size : NULL, size);
    }
}

void cref_nothing(void) {}

cref_pair cref_same_shape(uint32_t type, uint32_t order, uint64_t bytes, size_t size) {
    (void)type;
    (void)order;
    (void)bytes;
    cref_pair pair = {0, (int)size};
    return pair;
}

double cref_decode_loop(smc_value_type type, smc_byte_order order, const uint8_t *bytes,
                        size_t size, size_t distinct, size_t count) {
    double sum = 0;
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        double value;
        /* `value` is set only on SMC_DECODE_OK, so a refused decode must not reach the sum. */
        if (smc_value_decode_ordered(type, order, bytes + next * size, size, &value) ==
            SMC_DECODE_OK) {
            sum += value;
        }
        /* Wraps without a division: with `distinct` 3, next runs 0, 1, 2, 0. `distinct` must be at
           least 1. */
        next = next + 1 == distinct ? 0 : next + 1;
    }
    return sum;
}

double cref_sp78_loop(const uint16_t *raw, size_t distinct, size_t count) {
    double sum = 0;
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += smc_sp78_to_celsius(raw[next]);
        next = next + 1 == distinct ? 0 : next + 1;
    }
    return sum;
}

void cref_fixed_loop(smc_fixed_format format, const uint8_t *bytes, float *values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        values[i] = smc_fixed_decode(format, smc_raw_from_bytes(bytes + 2 * i));
    }
}

void cref_fixed_many(smc_fixed_format format, const uint8_t *bytes, float *values, size_t count) {
    enum { block = 1024 };
    uint16_t raw[block];
    for (size_t done = 0; done < count;) {
        /* The last block may be short: a count of 2500 goes as 1024, 1024 and 452. */
        size_t n = count - done < block ? count - done : block;
        for (size_t i = 0; i < n; ++i) {
            raw[i] = smc_raw_from_bytes(bytes + 2 * (done + i));
        }
        smc_fixed_decode_many(format, raw, values + done, n);
        done += n;
    }
}
