/* SPDX-License-Identifier: MIT */
// The four rounding modes of the floating-point environment, with names for
// messages: the library's results must be the same under each.

#ifndef SMC_TESTS_ROUNDING_MODES_H
#define SMC_TESTS_ROUNDING_MODES_H

#include <cfenv>

struct rounding_mode {
    int mode;
    const char *name;
};

inline constexpr rounding_mode rounding_modes[] = {{FE_TONEAREST, "to nearest"},
                                                   {FE_UPWARD, "upward"},
                                                   {FE_DOWNWARD, "downward"},
                                                   {FE_TOWARDZERO, "toward zero"}};

#endif // SMC_TESTS_ROUNDING_MODES_H
