/*
 * smc_format.h: raw System Management Controller values in physical units,
 * and back.
 *
 * The SMC holds temperatures, fan speeds, light levels and more as 16-bit
 * fixed-point numbers of one family, named by four-character type codes:
 *
 *   fpXY  unsigned: X integer and Y fraction bits, X + Y = 16
 *         (fp1f, fp2e, ..., fpe2, fpf1: 15 formats)
 *   spXY  two's complement: a sign bit, X integer and Y fraction bits,
 *         X + Y = 15 (sp0f, sp1e, ..., sp78, ..., spf0: 16 formats)
 *
 * X and Y are single lowercase hexadecimal digits. A value is the sixteen
 * bits' integer reading (unsigned or signed) divided by 2^Y; its resolution
 * is 2^-Y. The SMC delivers the two bytes most significant first.
 *
 * Every function here is pure, takes every input, and is exact: each value
 * of the family is representable in single precision. The header is plain C
 * so that C, Objective-C and Swift code can call it as well as C++.
 */
#ifndef SMC_FORMAT_H
#define SMC_FORMAT_H

#include <stdint.h>

/* Marks the functions that a shared build of the library exports; it is
 * built with every other symbol hidden. The build defines SMC_FORMAT_SHARED
 * for the shared library and for its users; a static library exports
 * nothing, so a shared library that links it in does not re-export it. A
 * user may define SMC_FORMAT_API before including this header. */
#ifndef SMC_FORMAT_API
#if defined(SMC_FORMAT_SHARED) && (defined(__GNUC__) || defined(__clang__))
#define SMC_FORMAT_API __attribute__((visibility("default")))
#else
#define SMC_FORMAT_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Fraction bits of the two formats with conversions of their own:
 *
 * sp78, temperatures: -128.0 (0x8000) to 127.99609375 (0x7FFF) in steps of
 * 1/256 degree Celsius.
 *
 * fpe2, fan speeds: 0.0 (0x0000) to 16383.75 (0xFFFF) in steps of 0.25 RPM.
 * The top bit is magnitude, never a sign.
 */
enum { SMC_SP78_FRACTION_BITS = 8, SMC_FPE2_FRACTION_BITS = 2 };

/* Returns the sp78 value `raw` in degrees Celsius. */
SMC_FORMAT_API float smc_sp78_to_celsius(uint16_t raw);

/* Returns the fpe2 value `raw` in revolutions per minute; never negative. */
SMC_FORMAT_API float smc_fpe2_to_rpm(uint16_t raw);

/*
 * smc_fixed_format names one format of the family. An enumerator's value
 * spells its code in hexadecimal: SMC_FIXED_SIGNED_FLAG (0x100) for sp,
 * then X << SMC_FIXED_INTEGER_SHIFT, then Y, so SMC_FIXED_SP78 is 0x178 and
 * SMC_FIXED_FPE2 is 0x0E2. Any other value is no format: the functions below
 * refuse it, and decoding it gives NaN.
 *
 * In C++ the type has a fixed underlying type, so that every 32-bit value
 * is a valid smc_fixed_format; in C every value of its integer type is.
 */
static const uint32_t SMC_FIXED_SIGNED_FLAG = 0x100;
static const uint32_t SMC_FIXED_INTEGER_SHIFT = 4;
static const uint32_t SMC_FIXED_DIGIT_MASK = 0xF;

#ifdef __cplusplus
enum smc_fixed_format : uint32_t {
#else
enum smc_fixed_format {
#endif
    SMC_FIXED_FP1F = 0x01F,
    SMC_FIXED_FP2E = 0x02E,
    SMC_FIXED_FP3D = 0x03D,
    SMC_FIXED_FP4C = 0x04C,
    SMC_FIXED_FP5B = 0x05B,
    SMC_FIXED_FP6A = 0x06A,
    SMC_FIXED_FP79 = 0x079,
    SMC_FIXED_FP88 = 0x088,
    SMC_FIXED_FP97 = 0x097,
    SMC_FIXED_FPA6 = 0x0A6,
    SMC_FIXED_FPB5 = 0x0B5,
    SMC_FIXED_FPC4 = 0x0C4,
    SMC_FIXED_FPD3 = 0x0D3,
    SMC_FIXED_FPE2 = 0x0E2,
    SMC_FIXED_FPF1 = 0x0F1,
    SMC_FIXED_SP0F = 0x10F,
    SMC_FIXED_SP1E = 0x11E,
    SMC_FIXED_SP2D = 0x12D,
    SMC_FIXED_SP3C = 0x13C,
    SMC_FIXED_SP4B = 0x14B,
    SMC_FIXED_SP5A = 0x15A,
    SMC_FIXED_SP69 = 0x169,
    SMC_FIXED_SP78 = 0x178,
    SMC_FIXED_SP87 = 0x187,
    SMC_FIXED_SP96 = 0x196,
    SMC_FIXED_SPA5 = 0x1A5,
    SMC_FIXED_SPB4 = 0x1B4,
    SMC_FIXED_SPC3 = 0x1C3,
    SMC_FIXED_SPD2 = 0x1D2,
    SMC_FIXED_SPE1 = 0x1E1,
    SMC_FIXED_SPF0 = 0x1F0
};
typedef enum smc_fixed_format smc_fixed_format;

/* Returns 1 and sets *format when `type` is exactly one of the 31 codes, as
 * the SMC writes them ("sp78", "fpe2"); returns 0 for anything else (NULL,
 * other lengths or types, uppercase, "sp88"), leaving *format untouched.
 * With a NULL `format` it only tells whether `type` is a code. */
SMC_FORMAT_API int smc_fixed_format_parse(const char *type, smc_fixed_format *format);

/* As smc_fixed_format_parse, from the 32-bit type code of the SMC's key
 * information: the first character in the most significant byte. */
SMC_FORMAT_API int smc_fixed_format_from_fourcc(uint32_t code, smc_fixed_format *format);

/* Returns the value that `raw` stands for in `format`, exactly; NaN when
 * `format` is no format of the family. */
SMC_FORMAT_API float smc_fixed_decode(smc_fixed_format format, uint16_t raw);

/* What smc_fixed_encode did. */
typedef enum smc_encode_result {
    SMC_ENCODE_EXACT,        /* value is a value of the format */
    SMC_ENCODE_ROUNDED,      /* stored the nearest one, ties to even */
    SMC_ENCODE_CLAMPED,      /* out of range: stored the nearest end */
    SMC_ENCODE_NOT_A_NUMBER, /* value is NaN; nothing stored */
    SMC_ENCODE_BAD_FORMAT    /* format is none of the family; nothing stored */
} smc_encode_result;

/* Stores in *raw the sixteen bits that stand for `value` in `format`:
 * value * 2^Y rounded to the nearest integer, ties to even, then clamped to
 * the format's range (so are the infinities). The result says which of these
 * applied; it does not depend on the floating-point environment. With a NULL
 * `raw` the result is reported and nothing stored. */
SMC_FORMAT_API smc_encode_result smc_fixed_encode(smc_fixed_format format, double value,
                                                  uint16_t *raw);

/* The inverses of smc_sp78_to_celsius and smc_fpe2_to_rpm, for writes:
 * smc_fixed_encode with SMC_FIXED_SP78 and SMC_FIXED_FPE2. */
SMC_FORMAT_API smc_encode_result smc_celsius_to_sp78(double celsius, uint16_t *raw);
SMC_FORMAT_API smc_encode_result smc_rpm_to_fpe2(double rpm, uint16_t *raw);

/* The sixteen bits of two bytes as the SMC delivers them, most significant
 * first; 0 for a NULL `bytes`. */
SMC_FORMAT_API uint16_t smc_raw_from_bytes(const uint8_t bytes[2]);

/* Writes `raw` into two bytes, most significant first, as the SMC takes
 * them; does nothing for a NULL `bytes`. */
SMC_FORMAT_API void smc_raw_to_bytes(uint16_t raw, uint8_t bytes[2]);

#ifdef __cplusplus
}
#endif

#endif /* SMC_FORMAT_H */
