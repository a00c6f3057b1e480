// SPDX-License-Identifier: MIT
// Decimal numbers read exactly: see decimal_reading.h.

#include "decimal_reading.h"

#include "characters.h"

#include <bit>
#include <cstdint>
#include <string_view>

namespace smc_convert {

namespace {

bool equals_ignoring_case(std::string_view text, std::string_view lowercase) {
    if (text.size() != lowercase.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c =
            text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] | 0x20) : text[i];
        if (c != lowercase[i]) {
            return false;
        }
    }
    return true;
}

std::string_view without_sign(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        text.remove_prefix(1);
    }
    return text;
}

} // namespace

bool is_nan_text(std::string_view text) { return equals_ignoring_case(without_sign(text), "nan"); }

bool is_infinity_text(std::string_view text) {
    const std::string_view unsigned_text = without_sign(text);
    return equals_ignoring_case(unsigned_text, "inf") ||
           equals_ignoring_case(unsigned_text, "infinity");
}

bool is_decimal_number(std::string_view text) {
    if (is_nan_text(text) || is_infinity_text(text)) {
        return true;
    }
    text = without_sign(text);
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t exponent_start = i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
        }
        if (i == exponent_start) {
            return false;
        }
    }
    return i == text.size();
}

namespace {

// Exponents beyond this put every nonzero decimal far outside or far below
// every type; it keeps the arithmetic small.
constexpr long exponent_limit = 100000;

constexpr std::uint64_t two_to_63 = std::uint64_t{1} << 63;

} // namespace

scaled_decimal scale_decimal(std::string_view text, unsigned fraction_bits) {
    scaled_decimal result{!text.empty() && text[0] == '-', false, 0, fraction_class::none};
    text = without_sign(text);

    // The digits, without the point, stand for 0.d1d2...dn * 10^point.
    std::size_t end = 0;
    while (end < text.size() && (is_digit(text[end]) || text[end] == '.')) {
        ++end;
    }
    const std::string_view mantissa(text.data(), end); // end <= size: no check needed
    long exponent = 0;
    if (end < text.size()) { // e or E, a sign, digits
        std::size_t i = end + 1;
        const bool negative_exponent = text[i] == '-';
        if (text[i] == '+' || text[i] == '-') {
            ++i;
        }
        for (; i < text.size(); ++i) {
            if (exponent < exponent_limit) {
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        exponent = negative_exponent ? -exponent : exponent;
    }
    const std::size_t point_at = mantissa.find('.');
    const std::size_t integer_digits =
        point_at == std::string_view::npos ? mantissa.size() : point_at;
    const long point = static_cast<long>(integer_digits) + exponent;

    // Digit i of the digits, the point skipped.
    const auto digit = [&](std::size_t i) {
        return mantissa[i < integer_digits ? i : i + 1] - '0';
    };
    const std::size_t digit_count =
        point_at == std::string_view::npos ? mantissa.size() : mantissa.size() - 1;

    // The integer part, saturated once it passes 2^63 (-2^63 is ioft's
    // lowest integer).
    std::uint64_t integer = 0;
    bool saturated = false;
    const auto append_digit = [&](int d) {
        if (integer > (two_to_63 - static_cast<std::uint64_t>(d)) / 10) {
            saturated = true;
        } else {
            integer = integer * 10 + static_cast<std::uint64_t>(d);
        }
    };
    for (long i = 0; i < point && !saturated; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at < digit_count) {
            append_digit(digit(at));
        } else if (integer == 0) {
            break; // zeros after nothing but zeros
        } else {
            append_digit(0);
        }
    }

    // The fraction's digits, with the zeros a negative point puts in front.
    const std::size_t first_fraction_digit = point > 0 ? static_cast<std::size_t>(point) : 0;
    const std::size_t leading_zeros = point < 0 ? static_cast<std::size_t>(-point) : 0;
    std::size_t fraction_end = digit_count;
    while (fraction_end > first_fraction_digit && digit(fraction_end - 1) == 0) {
        --fraction_end; // trailing zeros change nothing
    }
    std::uint64_t carry = 0;
    if (fraction_end > first_fraction_digit) {
        // Below 10^-6, times 2^16 or less, the fraction stays under a half.
        constexpr std::size_t negligible_zeros = 6;
        if (leading_zeros >= negligible_zeros) {
            result.fraction = fraction_class::below_half;
        } else {
            // Multiply the fraction's digits by 2^fraction_bits, last digit
            // first: what carries out of the first is the integer part.
            static_assert(max_decimal_length + negligible_zeros < 8192);
            std::uint8_t digits[max_decimal_length + negligible_zeros];
            std::size_t count = 0;
            for (std::size_t i = 0; i < leading_zeros; ++i) {
                digits[count++] = 0;
            }
            bool dropped_nonzero = false;
            for (std::size_t i = first_fraction_digit; i < fraction_end; ++i) {
                if (count < sizeof digits) {
                    digits[count++] = static_cast<std::uint8_t>(digit(i));
                } else {
                    dropped_nonzero = true; // fraction_end's digit is nonzero
                }
            }
            for (std::size_t i = count; i-- > 0;) {
                const std::uint64_t product = (std::uint64_t{digits[i]} << fraction_bits) + carry;
                digits[i] = static_cast<std::uint8_t>(product % 10);
                carry = product / 10;
            }
            std::size_t nonzero = count;
            for (std::size_t i = 0; i < count; ++i) {
                if (digits[i] != 0) {
                    nonzero = i;
                    break;
                }
            }
            bool rest_nonzero = dropped_nonzero;
            for (std::size_t i = 1; i < count && !rest_nonzero; ++i) {
                rest_nonzero = digits[i] != 0;
            }
            if (nonzero == count && !dropped_nonzero) {
                result.fraction = fraction_class::none;
            } else if (count == 0 || digits[0] < 5) {
                result.fraction = fraction_class::below_half;
            } else if (digits[0] == 5 && !rest_nonzero) {
                result.fraction = fraction_class::half;
            } else {
                result.fraction = fraction_class::above_half;
            }
        }
    }

    // integer * 2^fraction_bits + carry, saturated beyond 2^63.
    if (saturated || integer > (two_to_63 >> fraction_bits)) {
        result.saturated = true;
        result.integer = two_to_63;
        return result;
    }
    result.integer = (integer << fraction_bits) + carry; // at most 2^63 + 2^16
    if (result.integer > two_to_63) {
        result.saturated = true;
        result.integer = two_to_63;
    }
    return result;
}

namespace {

// scale_short_decimal, inlined into read_decimal, where most decimals go.
[[gnu::always_inline]] inline bool scale_short(std::string_view text, unsigned fraction_bits,
                                               scaled_decimal *scaled) {
    // At most 14 significant digits, so that digits * 2^16 stays below
    // 2^63, and at most 18 after the point, so that 10^places fits too.
    constexpr std::size_t max_significant_digits = 14;
    constexpr std::size_t max_places = 18;
    static constexpr std::uint64_t powers_of_ten[max_places + 1] = {1ULL,
                                                                    10ULL,
                                                                    100ULL,
                                                                    1000ULL,
                                                                    10000ULL,
                                                                    100000ULL,
                                                                    1000000ULL,
                                                                    10000000ULL,
                                                                    100000000ULL,
                                                                    1000000000ULL,
                                                                    10000000000ULL,
                                                                    100000000000ULL,
                                                                    1000000000000ULL,
                                                                    10000000000000ULL,
                                                                    100000000000000ULL,
                                                                    1000000000000000ULL,
                                                                    10000000000000000ULL,
                                                                    100000000000000000ULL,
                                                                    1000000000000000000ULL};
    const significand read = read_significand(text.data(), text.data() + text.size());
    if (read.rest != text.data() + text.size() || !read.any_digit ||
        read.significant > max_significant_digits || read.places > max_places) {
        return false; // an exponent, no decimal at all, or more digits than fit
    }
    const bool negative = read.negative;
    const std::uint64_t digits = read.digits;
    const std::size_t places = read.places;
    // digits / 10^places * 2^fraction_bits: the quotient and what is left.
    const std::uint64_t numerator = digits << fraction_bits;
    const std::uint64_t denominator = powers_of_ten[places];
    const std::uint64_t remainder = numerator % denominator;
    fraction_class fraction = fraction_class::none;
    if (remainder != 0) {
        fraction = 2 * remainder < denominator    ? fraction_class::below_half
                   : 2 * remainder == denominator ? fraction_class::half
                                                  : fraction_class::above_half;
    }
    *scaled = {negative, false, numerator / denominator, fraction};
    return true;
}

} // namespace

bool scale_short_decimal(std::string_view text, unsigned fraction_bits, scaled_decimal *scaled) {
    return scale_short(text, fraction_bits, scaled);
}

double representative(const scaled_decimal &scaled, unsigned fraction_bits) {
    constexpr std::uint64_t quarters_limit = std::uint64_t{1} << 51;
    constexpr double offsets[] = {0, 0.25, 0.5, 0.75}; // by fraction_class
    // Integers are converted from signed ones: clang converts unsigned ones
    // with a subtraction, which gives -0 for 0 when rounding downwards.
    const auto to_double = [](std::uint64_t integer) {
        return integer >= two_to_63 ? 0x1p63
                                    : static_cast<double>(static_cast<std::int64_t>(integer));
    };
    double magnitude = 0;
    if (scaled.saturated) {
        magnitude = __builtin_inf();
    } else if (scaled.integer < quarters_limit) {
        // A quarter below or above the half, or the half itself: the
        // library rounds it as the decimal.
        magnitude = to_double(scaled.integer) + offsets[static_cast<int>(scaled.fraction)];
    } else {
        // From 2^51 on a double holds no quarters, so the nearest integer,
        // ties to even, is taken here: exact up to 2^53, and beyond that
        // (ioft values from 2^37 on) the nearest double to it.
        const bool up = scaled.fraction == fraction_class::above_half ||
                        (scaled.fraction == fraction_class::half && (scaled.integer & 1) != 0);
        magnitude = to_double(scaled.integer + (up ? 1 : 0));
    }
    // Multiplying by 2^-fraction_bits, built from its exponent's bits, is
    // exact here: nothing comes near underflow.
    constexpr std::uint64_t double_bias = 1023;
    constexpr int mantissa_bits = 52;
    magnitude *= std::bit_cast<double>((double_bias - fraction_bits) << mantissa_bits);
    return scaled.negative ? -magnitude : magnitude;
}

bool read_special_decimal(std::string_view text, double *value) {
    if (is_nan_text(text)) {
        *value = __builtin_nan("");
        return true;
    }
    if (is_infinity_text(text)) {
        *value = text[0] == '-' ? -__builtin_inf() : __builtin_inf();
        return true;
    }
    return false;
}

bool read_decimal(std::string_view text, unsigned fraction_bits, double *value) {
    scaled_decimal scaled{};
    if (scale_short(text, fraction_bits, &scaled)) {
        *value = representative(scaled, fraction_bits);
        return true;
    }
    if (!is_decimal_number(text)) {
        return false;
    }
    if (!read_special_decimal(text, value)) {
        *value = representative(scale_decimal(text, fraction_bits), fraction_bits);
    }
    return true;
}

} // namespace smc_convert
