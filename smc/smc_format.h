/*
 * smc_format.h: raw System Management Controller values in physical units.
 *
 * The SMC delivers temperatures and fan speeds as 16-bit fixed-point
 * numbers. Each function here takes the sixteen bits as delivered, already
 * assembled into one number, and returns the value it stands for. Both are
 * pure, accept every input and are exact: every result is representable in
 * single precision.
 *
 * The header is plain C so that C, Objective-C and Swift code can call the
 * functions as well as C++.
 */
#ifndef SMC_FORMAT_H
#define SMC_FORMAT_H

#include <stdint.h>

/* Marks the functions that a shared build of the library exports; it is
 * built with every other symbol hidden. */
#if defined(__GNUC__) || defined(__clang__)
#define SMC_FORMAT_API __attribute__((visibility("default")))
#else
#define SMC_FORMAT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Fraction bits of each format: a raw value is its integer reading scaled
 * by 2^-fraction_bits, which is also the format's resolution.
 *
 * sp78, temperatures: two's-complement signed, 1 sign, 7 integer and 8
 * fraction bits; -128.0 (0x8000) to 127.99609375 (0x7FFF) in steps of
 * 1/256 degree Celsius.
 *
 * fpe2, fan speeds: unsigned, 14 integer and 2 fraction bits; 0.0 (0x0000)
 * to 16383.75 (0xFFFF) in steps of 0.25 RPM. The top bit is magnitude,
 * never a sign.
 */
enum { SMC_SP78_FRACTION_BITS = 8, SMC_FPE2_FRACTION_BITS = 2 };

/* Returns the sp78 value `raw` in degrees Celsius. */
SMC_FORMAT_API float smc_sp78_to_celsius(uint16_t raw);

/* Returns the fpe2 value `raw` in revolutions per minute; never negative. */
SMC_FORMAT_API float smc_fpe2_to_rpm(uint16_t raw);

#ifdef __cplusplus
}
#endif

#endif /* SMC_FORMAT_H */
