/* SPDX-License-Identifier: MIT */
/* The C side of package cref: loops over the library's functions, as a C
 * caller writes them. */
#ifndef SMC_FORMAT_CREF_LOOPS_H
#define SMC_FORMAT_CREF_LOOPS_H

#include <stddef.h>
#include <stdint.h>

#include "smc_format.h"

void cref_decode_each(smc_value_type type, smc_byte_order order, const uint8_t *bytes, size_t size,
                      size_t count, double *values, int *results);
void cref_encode_each(smc_value_type type, smc_byte_order order, const double *values, size_t count,
                      uint8_t *bytes, size_t size, int *results);
void cref_nothing(void);

/* A call of the shape of the Go package's decode: four arguments in, a
 * value and a result out, and nothing done. */
typedef struct {
    double value;
    int result;
} cref_pair;
cref_pair cref_same_shape(uint32_t type, uint32_t order, uint64_t bytes, size_t size);
double cref_decode_loop(smc_value_type type, smc_byte_order order, const uint8_t *bytes,
                        size_t size, size_t distinct, size_t count);
double cref_sp78_loop(const uint16_t *raw, size_t distinct, size_t count);
void cref_fixed_loop(smc_fixed_format format, const uint8_t *bytes, float *values, size_t count);
void cref_fixed_many(smc_fixed_format format, const uint8_t *bytes, float *values, size_t count);

#endif
