/* SPDX-License-Identifier: MIT */
// A raw value's value as decode prints it: a float's shortest decimal, any
// other type's exact one.

#ifndef SMC_CONVERT_VALUE_TEXT_H
#define SMC_CONVERT_VALUE_TEXT_H

#include "decimal_writing.h"
#include "float_writing.h"
#include "type_facts.h"

#include <bit>
#include <cstdint>
#include <string_view>

namespace smc_convert {

// The exact decimal of a raw value of any type but flt: its integer
// reading, two's complement in the type's width for a signed type, over
// 2^Y. ioft's widest values too, which no double holds.
inline std::string_view exact_reading(const type_facts &facts, std::uint64_t raw, char *text) {
    const unsigned value_bits = 8 * static_cast<unsigned>(facts.size);
    const std::uint64_t sign = std::uint64_t{1} << (value_bits - 1);
    const bool negative = facts.is_signed && (raw & sign) != 0;
    const std::uint64_t width_mask = ~std::uint64_t{0} >> (64 - value_bits);
    const std::uint64_t magnitude = negative ? (~raw + 1) & width_mask : raw;
    return exact_scaled_decimal(negative, magnitude, facts.fraction_bits, text);
}

inline float float_of_raw(std::uint64_t raw) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(raw));
}

// The value's text into `text`, which has room for decimal_capacity
// characters.
inline std::string_view value_text(const type_facts &facts, std::uint64_t raw, char *text) {
    return is_float(facts) ? shortest_float(float_of_raw(raw), text)
                           : exact_reading(facts, raw, text);
}

} // namespace smc_convert

#endif // SMC_CONVERT_VALUE_TEXT_H
