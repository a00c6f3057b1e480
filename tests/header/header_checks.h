/* SPDX-License-Identifier: MIT */
/* What the header must be in every language and standard that includes it,
 * checked as the compiler reads it. A check that fails stops the build: as
 * a static assertion where the language has one, and before that as an
 * array of negative size, whose size must be an integer constant
 * expression as well. */
#ifndef HEADER_CHECKS_H
#define HEADER_CHECKS_H

#if defined(__cplusplus) && __cplusplus >= 201103L
#define HEADER_CHECK(name, condition) static_assert(condition, #name)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define HEADER_CHECK(name, condition) _Static_assert(condition, #name)
#else
/* `name` is the declarator, which takes no parentheses. */
#define HEADER_CHECK(name, condition)                                                              \
    typedef char name[(condition) ? 1 : -1] /* NOLINT(bugprone-macro-parentheses) */
#endif

/* Every enumeration of the interface is 4 bytes, as the library built
 * without any option takes and returns them; -fshort-enums must not
 * shrink them. */
HEADER_CHECK(fixed_format_is_4_bytes, sizeof(smc_fixed_format) == 4);
HEADER_CHECK(encode_result_is_4_bytes, sizeof(smc_encode_result) == 4);
HEADER_CHECK(decode_result_is_4_bytes, sizeof(smc_decode_result) == 4);
HEADER_CHECK(value_type_is_4_bytes, sizeof(smc_value_type) == 4);
HEADER_CHECK(byte_order_is_4_bytes, sizeof(smc_byte_order) == 4);
HEADER_CHECK(type_constants_are_4_bytes, sizeof(SMC_TYPE_FLT) == 4);

/* The values the library takes, the same in C and C++: a format spells its
 * code through the layout's constants, a type its four characters. */
HEADER_CHECK(sp78_spells_its_code,
             SMC_FIXED_SP78 == (SMC_FIXED_SIGNED_FLAG | (7 << SMC_FIXED_INTEGER_SHIFT) | 8));
HEADER_CHECK(fpe2_spells_its_code, SMC_FIXED_FPE2 == ((0xE << SMC_FIXED_INTEGER_SHIFT) | 2));
HEADER_CHECK(digit_mask_takes_one_digit,
             SMC_FIXED_DIGIT_MASK == (1 << SMC_FIXED_INTEGER_SHIFT) - 1);
HEADER_CHECK(flt_spells_its_code, SMC_TYPE_FLT == 0x666C7420);
HEADER_CHECK(forty_types, SMC_VALUE_TYPE_COUNT == 40);

#endif
