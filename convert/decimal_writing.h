/* SPDX-License-Identifier: MIT */
// Exact decimals written: a value that is an integer over a power of two
// has a decimal of finitely many digits, which this writes in full.

#ifndef SMC_CONVERT_DECIMAL_WRITING_H
#define SMC_CONVERT_DECIMAL_WRITING_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace smc_convert {

// The decimal forms of values (this one and shortest_float's) are written
// into `out`, which has room for decimal_capacity characters, and returned
// as a view of it.
constexpr std::size_t decimal_capacity = 64;

// The exact decimal of magnitude / 2^fraction_bits, negative or not, for
// fraction_bits <= 16: a minus sign when negative (and not zero), the
// integer part, and a point and the digits needed when there is a fraction.
// No exponent, no trailing zero.
std::string_view exact_scaled_decimal(bool negative, std::uint64_t magnitude,
                                      unsigned fraction_bits, char *out);

} // namespace smc_convert

#endif // SMC_CONVERT_DECIMAL_WRITING_H
