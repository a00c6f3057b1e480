/* SPDX-License-Identifier: MIT */
// Floats written as their shortest decimal.

#ifndef SMC_CONVERT_FLOAT_WRITING_H
#define SMC_CONVERT_FLOAT_WRITING_H

#include "decimal_writing.h"

#include <string_view>

namespace smc_convert {

// The shortest decimal that reads back as the same float, into `out`
// (room for decimal_capacity characters): positional from 1e-6 to below
// 1e21 (30, 0.1, 16777216), otherwise d.ddde+XX with at least two exponent
// digits (1e-45, 3.4028235e+38); inf, -inf, nan and -0 as such.
std::string_view shortest_float(float value, char *out);

} // namespace smc_convert

#endif // SMC_CONVERT_FLOAT_WRITING_H
