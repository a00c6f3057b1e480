// SPDX-License-Identifier: MIT
/* The header as a C++ caller uses it, compiled under each C++ standard from
 * C++98 on with -pedantic-errors: a format masked with the layout's
 * constants needs no cast and draws no warning, where C++20 deprecates
 * arithmetic that mixes two enumeration types. */

#include <smc_format.h>

#include "header_checks.h"

#if __cplusplus >= 201103L
#define HEADER_CONSTEXPR constexpr
#else
#define HEADER_CONSTEXPR inline
#endif

// The three fields of a format, as a C++ caller reads them.
HEADER_CONSTEXPR uint32_t sign_of(smc_fixed_format format) {
    return format & SMC_FIXED_SIGNED_FLAG;
}
HEADER_CONSTEXPR uint32_t integer_bits_of(smc_fixed_format format) {
    return (format >> SMC_FIXED_INTEGER_SHIFT) & SMC_FIXED_DIGIT_MASK;
}
HEADER_CONSTEXPR uint32_t fraction_bits_of(smc_fixed_format format) {
    return format & SMC_FIXED_DIGIT_MASK;
}

#if __cplusplus >= 201103L
static_assert(sign_of(SMC_FIXED_SP78) == SMC_FIXED_SIGNED_FLAG &&
                  integer_bits_of(SMC_FIXED_SP78) == 7 && fraction_bits_of(SMC_FIXED_SP78) == 8,
              "sp78 reads as signed, 7 integer bits, 8 fraction bits");
static_assert(sign_of(SMC_FIXED_FPE2) == 0 && integer_bits_of(SMC_FIXED_FPE2) == 14 &&
                  fraction_bits_of(SMC_FIXED_FPE2) == 2,
              "fpe2 reads as unsigned, 14 integer bits, 2 fraction bits");
#endif
