/* SPDX-License-Identifier: MIT */
/* The header as a C caller uses it, compiled under each C standard from C89
 * on with -pedantic-errors, and as Objective-C: the layout's constants are
 * integer constant expressions, so they serve as case labels, as an array's
 * size and in an initializer at file scope. */

#include <smc_format.h>

#include "header_checks.h"

#if defined(HEADER_OBJC) && !defined(__OBJC__)
#error "compiled as C, not as Objective-C"
#endif

/* The layout, initialized at file scope. */
static const struct {
    uint32_t signed_flag, integer_shift, digit_mask;
} layout = {SMC_FIXED_SIGNED_FLAG, SMC_FIXED_INTEGER_SHIFT, SMC_FIXED_DIGIT_MASK};

/* One character for each value of a digit. */
static const char digits[SMC_FIXED_DIGIT_MASK + 1] = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                      '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

/* Writes the code of `format` into code[0..4], "sp78" for SMC_FIXED_SP78. */
void header_c_spell(smc_fixed_format format, char code[5]);

void header_c_spell(smc_fixed_format format, char code[5]) {
    const uint32_t bits = (uint32_t)format;
    switch (bits & layout.signed_flag) {
    case 0:
        code[0] = 'f';
        break;
    case SMC_FIXED_SIGNED_FLAG:
        code[0] = 's';
        break;
    default:
        code[0] = '?';
        break;
    }
    code[1] = 'p';
    code[2] = digits[(bits >> layout.integer_shift) & layout.digit_mask];
    code[3] = digits[bits & SMC_FIXED_DIGIT_MASK];
    code[4] = '\0';
}
