/* SPDX-License-Identifier: MIT */
/*
 * What the Go package calls besides the library's own functions: the same
 * functions with the bytes passed by value, so that Go hands C no pointer
 * into its memory (and nothing escapes to the heap) for one value. Up to
 * eight bytes travel in a uint64_t, byte i in bits 8i to 8i + 7, whatever
 * the machine's order: the raw value of the bytes least significant first,
 * which the library's byte helpers take apart and put together.
 */
#ifndef SMC_FORMAT_GO_BRIDGE_H
#define SMC_FORMAT_GO_BRIDGE_H

#include <stddef.h>
#include <stdint.h>

#include "smc_format.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    double value;
    smc_decode_result result;
} smcgo_decoded;

typedef struct {
    uint64_t bytes;
    size_t size;
    smc_encode_result result;
} smcgo_encoded;

/* smc_value_type_parse over the first `length` bytes of `text`; 0, no type,
 * for more than eight bytes or a NUL among them. */
smc_value_type smcgo_parse_type(uint64_t text, size_t length);

/* smc_value_decode_ordered over the first `size` bytes of `bytes`; a size
 * beyond eight bytes is wrong for every type. */
smcgo_decoded smcgo_decode(smc_value_type type, smc_byte_order order, uint64_t bytes, size_t size);

/* smc_value_encode_ordered into the type's own number of bytes. */
smcgo_encoded smcgo_encode(smc_value_type type, smc_byte_order order, double value);

/* smc_value_encode_decimal of text[0..length) into the type's own number of
 * bytes. */
smcgo_encoded smcgo_encode_decimal(smc_value_type type, smc_byte_order order, const char *text,
                                   size_t length);

#ifdef __cplusplus
}
#endif

#endif /* SMC_FORMAT_GO_BRIDGE_H */
