/* SPDX-License-Identifier: MIT */
// Decimal numbers read for flt: the nearest float, by a single rounding.

#ifndef SMC_CONVERT_FLOAT_READING_H
#define SMC_CONVERT_FLOAT_READING_H

#include <string_view>

namespace smc_convert {

// Reads the decimal number `text` for flt: *value becomes the nearest float,
// ties to even, by a single rounding; a finite decimal beyond the floats
// becomes the largest double of its sign, which the library clamps. Returns
// false when `text` is no decimal number.
bool read_float_decimal(std::string_view text, double *value);

} // namespace smc_convert

#endif // SMC_CONVERT_FLOAT_READING_H
