// SPDX-License-Identifier: MIT
// Decimal numbers read for flt: see float_reading.h.

#include "float_reading.h"

#include "characters.h"
#include "decimal_reading.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace smc_convert {

namespace {

// The nearest float to `text` when a double's arithmetic gives it
// exactly: at most 19 significant digits making an integer w of at most
// 2^53, times or over a power of ten of at most 10^22, both exact doubles.
// One multiplication or division then gives the double nearest to the
// decimal, and every midpoint between two floats is a double, so the
// double and the decimal lie between the same two midpoints, and round to
// the same float, unless the double is a midpoint itself. Returns false for
// that case, for any other text, and where floats are not evaluated as
// such; strtof takes those.
bool read_float_quickly(std::string_view text, float *nearest) {
#if FLT_EVAL_METHOD == 0
    static constexpr double powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr int max_power = 22;
    constexpr std::size_t max_significant_digits = 19;
    constexpr std::uint64_t exact_limit = std::uint64_t{1} << 53;
    const significand read = read_significand(text.data(), text.data() + text.size());
    if (!read.any_digit || read.significant > max_significant_digits) {
        return false;
    }
    const bool negative = read.negative;
    const std::uint64_t digits = read.digits;
    auto i = static_cast<std::size_t>(read.rest - text.data());
    int exponent = -static_cast<int>(read.places); // of ten
    if (i < text.size()) { // only an exponent may follow: e or E, a sign, digits
        if (text[i] != 'e' && text[i] != 'E') {
            return false;
        }
        ++i;
        const bool negative_exponent = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        constexpr int exponent_digits = 4;
        int written = 0;
        int count = 0;
        for (; i < text.size() && is_digit(text[i]); ++i) {
            if (++count > exponent_digits) {
                return false;
            }
            written = written * 10 + (text[i] - '0');
        }
        if (count == 0 || i != text.size()) {
            return false;
        }
        exponent += negative_exponent ? -written : written;
    }
    if (digits == 0) {
        *nearest = negative ? -0.0F : 0.0F;
        return true;
    }
    if (digits > exact_limit || exponent < -max_power || exponent > max_power) {
        return false;
    }
    double product = static_cast<double>(static_cast<std::int64_t>(digits));
    product = exponent < 0 ? product / powers_of_ten[-exponent] : product * powers_of_ten[exponent];
    // From 1e-22 to below 2^53 * 1e22: a normal float's range. A midpoint
    // has a one followed by zeros in the 29 bits below the float's 24.
    constexpr std::uint64_t dropped_bits = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t midpoint_bits = std::uint64_t{1} << 28;
    if ((std::bit_cast<std::uint64_t>(product) & dropped_bits) == midpoint_bits) {
        return false;
    }
    const auto rounded = static_cast<float>(product);
    *nearest = negative ? -rounded : rounded;
    return true;
#else
    (void)text;
    (void)nearest;
    return false;
#endif
}

} // namespace

bool read_float_decimal(std::string_view text, double *value) {
    float nearest = 0;
    if (read_float_quickly(text, &nearest)) {
        *value = nearest;
        return true;
    }
    if (!is_decimal_number(text) || text.size() > max_decimal_length) {
        return false;
    }
    if (read_special_decimal(text, value)) {
        return true;
    }
    // The program never sets a locale, so strtof reads a point.
    char terminated[max_decimal_length + 1];
    std::memcpy(terminated, text.data(), text.size());
    terminated[text.size()] = '\0';
    nearest = std::strtof(terminated, nullptr);
    if (nearest == __builtin_inff() || nearest == -__builtin_inff()) {
        *value = nearest < 0 ? -DBL_MAX : DBL_MAX;
    } else {
        *value = nearest;
    }
    return true;
}

} // namespace smc_convert
