/* SPDX-License-Identifier: MIT */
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
 * Its other numeric types, each with the byte order the SMC uses for it:
 *
 *   ui8 , ui16, ui32  unsigned integers, 1, 2 or 4 bytes, most significant first
 *   si8 , si16, si32  two's-complement integers, likewise
 *   flag              one byte, 0 or 1 in practice
 *   flt               IEEE 754 binary32, 4 bytes, least significant first
 *   ioft              a two's-complement 64-bit integer over 2^16, 8 bytes,
 *                     least significant first
 *
 * Every function here is pure and takes every input without undefined
 * behaviour; none depends on the floating-point environment. The header is
 * plain C (C89 onwards, or C++98 onwards) so that C, Objective-C and Swift
 * code can call it as well as C++.
 */
#ifndef SMC_FORMAT_H
#define SMC_FORMAT_H

#include <stddef.h>
#include <stdint.h>

/* The library's version, MAJOR.MINOR.PATCH. It is written here alone: the
 * CMake build reads it from this line. */
#define SMC_FORMAT_VERSION "1.5.1"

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

/* The enumerations below are 32 bits wide in C and C++ under every compiler
 * option, -fshort-enums included: with a fixed underlying type where the
 * language has one (C++11, C23), and otherwise because their last
 * enumerator needs all 32 bits. */
#if (defined(__cplusplus) && (__cplusplus >= 201103L || defined(_MSVC_LANG))) ||                   \
    (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 202311L)
#define SMC_FORMAT_FIXED_ENUMS 1
#else
#define SMC_FORMAT_FIXED_ENUMS 0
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
 * Every 32-bit value is a valid smc_fixed_format in C and in C++11 on (in
 * C++98 and C++03, every value up to 0x7FFFFFFF).
 *
 * The layout's constants are integer constant expressions in both
 * languages; in C++ they are uint32_t, so that masking a format with them
 * mixes no enumeration types.
 */
#ifdef __cplusplus
static const uint32_t SMC_FIXED_SIGNED_FLAG = 0x100;
static const uint32_t SMC_FIXED_INTEGER_SHIFT = 4;
static const uint32_t SMC_FIXED_DIGIT_MASK = 0xF;
#else
enum { SMC_FIXED_SIGNED_FLAG = 0x100, SMC_FIXED_INTEGER_SHIFT = 4, SMC_FIXED_DIGIT_MASK = 0xF };
#endif

#if SMC_FORMAT_FIXED_ENUMS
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
    SMC_FIXED_SPF0 = 0x1F0,
    SMC_FIXED_FORMAT_MAX_ENUM = 0x7FFFFFFF /* no format: keeps the type 32 bits wide */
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

/* What smc_fixed_encode, smc_value_encode and smc_value_encode_decimal did. */
#if SMC_FORMAT_FIXED_ENUMS
typedef enum smc_encode_result : int {
#else
typedef enum smc_encode_result {
#endif
    SMC_ENCODE_EXACT,        /* value is a value of the format */
    SMC_ENCODE_ROUNDED,      /* stored the nearest one, ties to even */
    SMC_ENCODE_CLAMPED,      /* out of range: stored the nearest end */
    SMC_ENCODE_NOT_A_NUMBER, /* value is NaN; nothing stored */
    SMC_ENCODE_BAD_FORMAT,   /* format or type is none the library knows; nothing stored */
    SMC_ENCODE_BAD_SIZE,     /* size is not the type's; nothing stored */
    SMC_ENCODE_BAD_ORDER,    /* order is none of smc_byte_order's; nothing stored */
    SMC_ENCODE_BAD_TEXT,     /* text is no decimal number; nothing stored */
    SMC_ENCODE_RESULT_MAX_ENUM = 0x7FFFFFFF /* no result: keeps the type 32 bits wide */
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

/* Decodes raw[0..count) of `format` into values[0..count), each exactly as
 * smc_fixed_decode gives it, in a loop that compilers vectorize. Returns 1;
 * returns 0 and writes nothing for a bad format, or for NULL pointers with a
 * nonzero count. */
SMC_FORMAT_API int smc_fixed_decode_many(smc_fixed_format format, const uint16_t *raw,
                                         float *values, size_t count);

/*
 * smc_value_type names every numeric type: each smc_fixed_format value is
 * the smc_value_type of its format, and each other type has a constant
 * below whose value is its four-character code with the first character in
 * the most significant byte (SMC_TYPE_FLT is 'flt ', 0x666C7420). Any other
 * value is no type, which every function refuses.
 */
typedef uint32_t smc_value_type;

#if SMC_FORMAT_FIXED_ENUMS
enum : uint32_t {
#else
enum {
#endif
    SMC_TYPE_UI8 = 0x75693820,  /* "ui8 " */
    SMC_TYPE_UI16 = 0x75693136, /* "ui16" */
    SMC_TYPE_UI32 = 0x75693332, /* "ui32" */
    SMC_TYPE_SI8 = 0x73693820,  /* "si8 " */
    SMC_TYPE_SI16 = 0x73693136, /* "si16" */
    SMC_TYPE_SI32 = 0x73693332, /* "si32" */
    SMC_TYPE_FLAG = 0x666C6167, /* "flag" */
    SMC_TYPE_FLT = 0x666C7420,  /* "flt " */
    SMC_TYPE_IOFT = 0x696F6674  /* "ioft" */
};

/* The largest number of bytes any type takes (ioft's eight). */
enum { SMC_VALUE_MAX_SIZE = 8 };

/* Returns 1 and sets *type for a type code as the SMC writes it ("flt ",
 * "ui8 ", "sp78"), or without its trailing blanks ("flt", "ui8"); returns 0
 * for anything else, leaving *type untouched. Case matters. With a NULL
 * `type` it only tells whether `code` is a type. */
SMC_FORMAT_API int smc_value_type_parse(const char *code, smc_value_type *type);

/* As smc_value_type_parse, from the 32-bit type code of the SMC's key
 * information, the first character in the most significant byte; all four
 * characters count, so 'flt\0' is no type. */
SMC_FORMAT_API int smc_value_type_from_fourcc(uint32_t code, smc_value_type *type);

/* Returns the number of bytes a value of `type` takes; 0 for no type. */
SMC_FORMAT_API size_t smc_value_type_size(smc_value_type type);

/* Returns the type's code, four characters as the SMC writes them ("flt ",
 * "sp78"), in static storage; NULL for no type. */
SMC_FORMAT_API const char *smc_value_type_code(smc_value_type type);

/* The number of types: the 31 formats of the family and nine others. */
enum { SMC_VALUE_TYPE_COUNT = 40 };

/* Returns the index-th type: fp1f to fpf1, sp0f to spf0, then ui8, ui16,
 * ui32, si8, si16, si32, flag, flt, ioft; 0, no type, from
 * SMC_VALUE_TYPE_COUNT on. */
SMC_FORMAT_API smc_value_type smc_value_type_at(size_t index);

/* Returns 1 for a type with negative values (the spXY formats, si8, si16,
 * si32, flt and ioft); 0 for the others and for no type. */
SMC_FORMAT_API int smc_value_type_is_signed(smc_value_type type);

/* Stores the type's lowest and highest finite values, exactly but for ioft's
 * highest, 2^47 - 2^-16: the largest double below it, 2^47 - 2^-6. Either
 * pointer may be NULL. Returns 1, or 0 storing nothing for no type. */
SMC_FORMAT_API int smc_value_type_range(smc_value_type type, double *lowest, double *highest);

/* Returns the step between neighbouring values: 2^-Y for the family, 1 for
 * the integers and flag, 2^-16 for ioft; 0 for flt, whose values are not
 * evenly spaced, and for no type. */
SMC_FORMAT_API double smc_value_type_resolution(smc_value_type type);

/* Returns Y, the number of fraction bits, for a type whose values are an
 * integer reading over 2^Y: Y of fpXY and spXY, 16 for ioft, 0 for the
 * integers and flag. Returns 0 for flt too, whose values are no such
 * reading (its resolution is 0), and for no type. */
SMC_FORMAT_API unsigned smc_value_type_fraction_bits(smc_value_type type);

/* Returns 1 for the 31 formats of the fixed-point family (fpXY and spXY),
 * the types smc_fixed_format names; 0 for every other type and no type. */
SMC_FORMAT_API int smc_value_type_is_fixed_point(smc_value_type type);

/* What smc_value_decode did. */
#if SMC_FORMAT_FIXED_ENUMS
typedef enum smc_decode_result : int {
#else
typedef enum smc_decode_result {
#endif
    SMC_DECODE_OK,        /* *value holds the value */
    SMC_DECODE_BAD_TYPE,  /* type is none the library knows; nothing stored */
    SMC_DECODE_BAD_SIZE,  /* size is not the type's, or bytes is NULL; nothing stored */
    SMC_DECODE_BAD_ORDER, /* order is none of smc_byte_order's; nothing stored */
    SMC_DECODE_RESULT_MAX_ENUM = 0x7FFFFFFF /* no result: keeps the type 32 bits wide */
} smc_decode_result;

/* Decodes the `size` bytes of a value of `type` as the SMC delivers them
 * into *value. `size` is the key's data size, which must be the type's.
 * Exact for every type, but for ioft values of magnitude 2^37 or more,
 * which give the nearest double, ties to even. A flt NaN or infinity
 * decodes to itself. With a NULL `value` the result is reported and
 * nothing stored. */
SMC_FORMAT_API smc_decode_result smc_value_decode(smc_value_type type, const uint8_t *bytes,
                                                  size_t size, double *value);

/* Stores the bytes that stand for `value` in `type` into bytes[0..size), in
 * the order the SMC takes them. The family, the integers and ioft round
 * value * 2^Y (Y = 0 for the integers, 16 for ioft) as smc_fixed_encode
 * does; flag as ui8 within 0..1; flt to the nearest float, ties to even,
 * where a finite value beyond the largest float plus half a unit in its
 * last place stores the largest float of its sign (CLAMPED) and the
 * infinities store themselves. With a NULL `bytes` the result is reported
 * and nothing stored. */
SMC_FORMAT_API smc_encode_result smc_value_encode(smc_value_type type, double value, uint8_t *bytes,
                                                  size_t size);

/* The raw bits of a value as one number: the bytes of `type` assembled in
 * its order, most significant first for the family and the integers, least
 * significant first for flt and ioft (flt 00 00 F0 41 is 0x41F00000).
 * Returns 1, or 0 with nothing stored for a bad type, size or pointer. */
SMC_FORMAT_API int smc_value_raw_from_bytes(smc_value_type type, const uint8_t *bytes, size_t size,
                                            uint64_t *raw);

/* The inverse of smc_value_raw_from_bytes. Returns 1, or 0 with nothing
 * stored for a bad type, size or pointer, or a `raw` wider than the type. */
SMC_FORMAT_API int smc_value_raw_to_bytes(smc_value_type type, uint64_t raw, uint8_t *bytes,
                                          size_t size);

/*
 * The order in which a key's bytes arrive. Each type has a usual one (see
 * the banner), but on Macs with Apple silicon some integer keys come least
 * significant first, depending on the key and the firmware, so a caller may
 * name the order of each key. Any other value is no order, which every
 * function refuses.
 */
#if SMC_FORMAT_FIXED_ENUMS
typedef enum smc_byte_order : uint32_t {
#else
typedef enum smc_byte_order {
#endif
    SMC_BYTE_ORDER_OF_TYPE,              /* the type's usual order */
    SMC_BYTE_ORDER_MSB_FIRST,            /* most significant byte first */
    SMC_BYTE_ORDER_LSB_FIRST,            /* least significant byte first */
    SMC_BYTE_ORDER_MAX_ENUM = 0x7FFFFFFF /* no order: keeps the type 32 bits wide */
} smc_byte_order;

/* Returns the usual order of `type`: SMC_BYTE_ORDER_MSB_FIRST (one-byte
 * types too) or SMC_BYTE_ORDER_LSB_FIRST; SMC_BYTE_ORDER_OF_TYPE for no
 * type. */
SMC_FORMAT_API smc_byte_order smc_value_type_byte_order(smc_value_type type);

/* smc_value_decode with the bytes in `order`; SMC_BYTE_ORDER_OF_TYPE is
 * smc_value_decode itself. Any other order gives SMC_DECODE_BAD_ORDER. */
SMC_FORMAT_API smc_decode_result smc_value_decode_ordered(smc_value_type type, smc_byte_order order,
                                                          const uint8_t *bytes, size_t size,
                                                          double *value);

/* smc_value_encode with the bytes in `order`; SMC_BYTE_ORDER_OF_TYPE is
 * smc_value_encode itself. Any other order gives SMC_ENCODE_BAD_ORDER. */
SMC_FORMAT_API smc_encode_result smc_value_encode_ordered(smc_value_type type, smc_byte_order order,
                                                          double value, uint8_t *bytes,
                                                          size_t size);

/* Stores in bytes[0..size), in `order` as smc_value_encode_ordered does,
 * the value of `type` nearest to the exact value of the decimal number
 * text[0..length): rounded once, ties to even, exactly as
 * smc_value_encode_ordered stores a double that held the decimal's exact
 * value, with the same results (EXACT, ROUNDED, CLAMPED with the nearest end
 * stored, NOT_A_NUMBER) and the same checks of the type, the order and the
 * size, in that order. So a decimal is never rounded twice: ioft's
 * 2^-16 steps beyond 2^37 and flt's halfway cases are exact too.
 *
 * The text is an optional sign (+ or -) and then either nan, inf or
 * infinity in any case, or digits with at most one point among them (at
 * least one digit), optionally followed by e or E, an optional sign and one
 * or more digits; nothing else, no blanks. It may be of any length and
 * need not end with a NUL; the locale plays no part. An exponent of any
 * size is taken: 1e-400 rounds to zero, 1e99999999999999999999 clamps.
 * A zero with a minus sign is flt's negative zero, and zero elsewhere.
 * Any other text, or a NULL `text`, gives SMC_ENCODE_BAD_TEXT (once the
 * type, the order and the size have passed) and stores nothing. With a NULL
 * `bytes` the result is reported and nothing stored. */
SMC_FORMAT_API smc_encode_result smc_value_encode_decimal(smc_value_type type, smc_byte_order order,
                                                          const char *text, size_t length,
                                                          uint8_t *bytes, size_t size);

/* smc_value_raw_from_bytes and smc_value_raw_to_bytes with the bytes in
 * `order`; they return 0, storing nothing, for any other order too. */
SMC_FORMAT_API int smc_value_raw_from_bytes_ordered(smc_value_type type, smc_byte_order order,
                                                    const uint8_t *bytes, size_t size,
                                                    uint64_t *raw);
SMC_FORMAT_API int smc_value_raw_to_bytes_ordered(smc_value_type type, smc_byte_order order,
                                                  uint64_t raw, uint8_t *bytes, size_t size);

/* smc_value_raw_from_bytes_ordered and smc_value_raw_to_bytes_ordered for
 * bytes of no particular type: `size` bytes, 1, 2, 4 or 8, in `order`,
 * SMC_BYTE_ORDER_MSB_FIRST or SMC_BYTE_ORDER_LSB_FIRST (there is no type
 * whose order SMC_BYTE_ORDER_OF_TYPE would take). For a caller that knows
 * a key's size and order once and assembles many values, without finding the
 * type again each time. They return 1; 0, storing nothing, for another size
 * or order, a NULL pointer, or a `raw` wider than the size. */
SMC_FORMAT_API int smc_raw_from_bytes_sized(smc_byte_order order, const uint8_t *bytes, size_t size,
                                            uint64_t *raw);
SMC_FORMAT_API int smc_raw_to_bytes_sized(smc_byte_order order, uint64_t raw, uint8_t *bytes,
                                          size_t size);

/* Decodes `count` values of `type` from `bytes`, each value's bytes in
 * `order` (SMC_BYTE_ORDER_OF_TYPE for the type's own), one after another:
 * count * smc_value_type_size(type) bytes. Each value is stored exactly as
 * smc_value_decode_ordered gives it, in a loop that compilers vectorize.
 * The _float function takes the types whose every value a float holds:
 * those of at most 16 bits (the family, ui8, ui16, si8, si16, flag) and
 * flt; the _double one takes every type. They return 1; 0, storing nothing,
 * for another type, a bad order, or NULL pointers with a nonzero count. With
 * a count of 0 they tell whether they take the type. The values must not
 * overlap the bytes. */
SMC_FORMAT_API int smc_value_decode_many_float(smc_value_type type, smc_byte_order order,
                                               const uint8_t *bytes, size_t count, float *values);
SMC_FORMAT_API int smc_value_decode_many_double(smc_value_type type, smc_byte_order order,
                                                const uint8_t *bytes, size_t count, double *values);

#ifdef __cplusplus
}
#endif

#endif /* SMC_FORMAT_H */
