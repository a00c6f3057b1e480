/* SPDX-License-Identifier: MIT */
// Decimal numbers read exactly: what a decimal is, and its value times a
// power of two as an integer and the class of what is left over, whatever
// its number of digits; and the double the library rounds as the decimal.

#ifndef SMC_CONVERT_DECIMAL_READING_H
#define SMC_CONVERT_DECIMAL_READING_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace smc_convert {

// A decimal number as C writes it: an optional sign, digits with an
// optional point (at least one digit), an optional exponent; or nan, inf or
// infinity in any case. Hexadecimal floats, nan(...) and blanks are not.
bool is_decimal_number(std::string_view text);

// Whether `text`, a decimal number, is nan, inf or infinity.
bool is_nan_text(std::string_view text);
bool is_infinity_text(std::string_view text);

// nan and the infinities, which every type reads the same way, into
// *value; false for any other text.
bool read_special_decimal(std::string_view text, double *value);

// The longest decimal smc_convert accepts: scale_decimal keeps that many
// fraction digits one by one (further ones only tell whether there are
// any), and read_float_decimal copies no longer text.
constexpr std::size_t max_decimal_length = 4096;

// Where a decimal lies between two neighbouring integers.
enum class fraction_class { none, below_half, half, above_half };

// The exact value of a decimal number times 2^fraction_bits, as its
// integer part and the class of its fraction. `saturated` says that the
// integer part is beyond 2^63, which no type holds.
struct scaled_decimal {
    bool negative;
    bool saturated;
    std::uint64_t integer;
    fraction_class fraction;
};

// Scales the finite decimal `text` (is_decimal_number accepted it, and it is
// no nan or infinity) by 2^fraction_bits, for fraction_bits <= 16, exactly,
// whatever its number of digits.
scaled_decimal scale_decimal(std::string_view text, unsigned fraction_bits);

// As scale_decimal, with integer arithmetic alone, for the decimals people
// write: an optional sign, digits and an optional point, with at most 14
// significant digits and 18 after the point. Returns false for any other
// text, which is_decimal_number and scale_decimal then take.
bool scale_short_decimal(std::string_view text, unsigned fraction_bits, scaled_decimal *scaled);

// A double that rounds as `scaled` does: the same nearest integer, ties to
// even, and exact when it is, divided by 2^fraction_bits. Exact while the
// integer part is below 2^53; beyond (ioft values of magnitude 2^37 or
// more) the nearest double to the nearest integer, as ioft's decoding
// gives such values.
double representative(const scaled_decimal &scaled, unsigned fraction_bits);

// Reads the decimal number `text` for a type whose values are integers over
// 2^fraction_bits (every type but flt): *value becomes a double that the
// library rounds to the same value, ties to even, as the decimal as written
// (see representative). Returns false when `text` is no decimal number.
bool read_decimal(std::string_view text, unsigned fraction_bits, double *value);

// The significand of a decimal, [sign] digits [. digits], read in one pass:
// the leading zeros (after the point too, where only zeros come before it)
// skipped, then the digits added up before they are counted. Past 19
// significant digits the sum wraps around, harmlessly, as unsigned integers
// do; the readers refuse so many.
struct significand {
    bool negative;
    bool any_digit;
    std::uint64_t digits;
    std::size_t significant; // digits from the first nonzero one on
    std::size_t places;      // digits after the point, zeros and all
    const char *rest;        // the first character after the digits
};

[[gnu::always_inline]] inline significand read_significand(const char *c, const char *end) {
    significand result{};
    result.negative = c != end && *c == '-';
    if (c != end && (*c == '-' || *c == '+')) {
        ++c;
    }
    // The value of the digit at `at`, or more than 9 for another character.
    const auto digit = [](const char *at) { return static_cast<unsigned char>(*at) - 48U; };
    std::uint64_t digits = 0;
    const char *const integer_start = c;
    while (c != end && *c == '0') {
        ++c;
    }
    const char *significant_start = c;
    for (; c != end && digit(c) <= 9; ++c) {
        digits = digits * 10 + digit(c);
    }
    auto significant = static_cast<std::size_t>(c - significant_start);
    std::ptrdiff_t point = 0;
    if (c != end && *c == '.') {
        const char *const fraction_start = ++c;
        point = 1;
        if (significant == 0) { // zeros after the point are not significant either
            while (c != end && *c == '0') {
                ++c;
            }
        }
        significant_start = c;
        for (; c != end && digit(c) <= 9; ++c) {
            digits = digits * 10 + digit(c);
        }
        significant += static_cast<std::size_t>(c - significant_start);
        result.places = static_cast<std::size_t>(c - fraction_start);
    }
    // Digits and at most one point lie between the sign and `c`.
    result.any_digit = c - integer_start > point;
    result.digits = digits;
    result.significant = significant;
    result.rest = c;
    return result;
}

} // namespace smc_convert

#endif // SMC_CONVERT_DECIMAL_READING_H
