// SPDX-License-Identifier: MIT
// Reading and writing the texts of smc_convert; see text.h.

#include "text.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace smc_convert {

namespace {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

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

constexpr char upper_digits[] = "0123456789ABCDEF";

} // namespace

bool parse_hex_number(std::string_view text, std::size_t max_digits, std::uint64_t *number) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > max_digits || max_digits > 16) {
        return false;
    }
    std::uint64_t value = 0;
    int any_bad = 0; // negative once a character is no digit
    for (const char c : text) {
        const int digit = hex_value(c);
        any_bad |= digit;
        value = value << 4 | static_cast<std::uint64_t>(digit & 0xF);
    }
    if (any_bad < 0) {
        return false;
    }
    *number = value;
    return true;
}

long parse_bytes(std::string_view text, std::uint8_t *bytes, std::size_t capacity) {
    long count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        // A group of pairs, up to the next blank.
        while (i < text.size() && !is_blank(text[i])) {
            const int high = hex_value(text[i]);
            const int low = i + 1 < text.size() ? hex_value(text[i + 1]) : -1;
            if (high < 0 || low < 0) {
                return -1;
            }
            if (static_cast<std::size_t>(count) < capacity) {
                bytes[count] = static_cast<std::uint8_t>(high << 4 | low);
            }
            ++count;
            i += 2;
        }
    }
    return count == 0 ? -1 : count;
}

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

// The longest decimal smc_convert accepts: scale_decimal keeps that many
// fraction digits one by one (further ones only tell whether there are
// any), and read_float_decimal copies no longer text.
constexpr std::size_t max_decimal_length = 4096;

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
    result.any_digit = c != integer_start;
    if (c != end && *c == '.') {
        const char *const fraction_start = ++c;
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
        result.any_digit = result.any_digit || result.places > 0;
    }
    result.digits = digits;
    result.significant = significant;
    result.rest = c;
    return result;
}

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
    // Dividing by a power of two is exact here: nothing comes near underflow.
    magnitude /= static_cast<double>(std::uint64_t{1} << fraction_bits);
    return scaled.negative ? -magnitude : magnitude;
}

namespace {

// nan and the infinities, which every type reads the same way.
bool read_special(std::string_view text, double *value) {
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

} // namespace

bool read_decimal(std::string_view text, unsigned fraction_bits, double *value) {
    scaled_decimal scaled{};
    if (scale_short(text, fraction_bits, &scaled)) {
        *value = representative(scaled, fraction_bits);
        return true;
    }
    if (!is_decimal_number(text)) {
        return false;
    }
    if (!read_special(text, value)) {
        *value = representative(scale_decimal(text, fraction_bits), fraction_bits);
    }
    return true;
}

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
    if (read_special(text, value)) {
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

namespace {

// The digit pairs 00 to 99.
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes the `count` lowest decimal digits of `number`, leading zeros and
// all, ending just before `end`: two at a time, in 32-bit arithmetic once
// the number fits. `count` is at least the number's digits.
void put_digits(std::uint64_t number, std::size_t count, char *end) {
    for (; number > UINT32_MAX; count -= 2) { // ten digits or more
        end -= 2;
        std::memcpy(end, &digit_pairs[2 * static_cast<std::size_t>(number % 100)], 2);
        number /= 100;
    }
    auto rest = static_cast<std::uint32_t>(number);
    for (; count >= 2; count -= 2) {
        end -= 2;
        std::memcpy(end, &digit_pairs[2 * static_cast<std::size_t>(rest % 100)], 2);
        rest /= 100;
    }
    if (count == 1) {
        end[-1] = static_cast<char>('0' + rest % 10);
    }
}

std::size_t decimal_digits(std::uint64_t number) {
    std::size_t count = 1;
    for (; number >= 100; number /= 100) {
        count += 2;
    }
    return count + (number >= 10 ? 1 : 0);
}

// Writes `number` at `out`; returns its number of digits. Kept out of
// line: exact_scaled_decimal's values mostly need none of it.
[[gnu::noinline]] std::size_t put_integer(std::uint64_t number, char *out) {
    const std::size_t count = decimal_digits(number);
    put_digits(number, count, out + count);
    return count;
}

} // namespace

std::string_view exact_scaled_decimal(bool negative, std::uint64_t magnitude,
                                      unsigned fraction_bits, char *out) {
    const std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
    const std::uint64_t integer = magnitude >> fraction_bits;
    const std::uint64_t fraction = magnitude & fraction_mask;

    std::size_t length = 0;
    if (negative && magnitude != 0) {
        out[length++] = '-';
    }
    if (integer < 10) { // most values: no loop
        out[length++] = static_cast<char>('0' + integer);
    } else if (integer < 100) {
        std::memcpy(out + length, &digit_pairs[2 * integer], 2);
        length += 2;
    } else {
        length += put_integer(integer, out + length);
    }
    if (fraction != 0) {
        // fraction / 2^Y = odd / 2^(Y - zeros), for the trailing zero bits
        // of the fraction, has exactly Y - zeros decimals, the last no zero.
        // They are the integer parts of the fraction times 100, taken two
        // at a time (within 32 bits: the fraction is below 2^16).
        out[length++] = '.';
        const auto places = fraction_bits - static_cast<unsigned>(std::countr_zero(fraction));
        auto rest = static_cast<std::uint32_t>(fraction);
        const auto mask = static_cast<std::uint32_t>(fraction_mask);
        char *digit = out + length;
        const char *const end = digit + places;
        do {
            rest *= 100;
            std::memcpy(digit, &digit_pairs[std::size_t{2} * (rest >> fraction_bits)], 2);
            rest &= mask;
            digit += 2;
        } while (digit < end);
        length += places;
    }
    return {out, length};
}

// Where the standard library prints floats' shortest decimals. Apple's
// libc++ has the function from macOS 13.3 and iOS 16.3 on, and older
// standard libraries none; there the shortest decimal is searched for with
// printf and strtof.
// A build may set SMC_CONVERT_FLOAT_TO_CHARS to 0 to use the search.
#ifndef SMC_CONVERT_FLOAT_TO_CHARS
#if defined(__cpp_lib_to_chars) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 14000)
#define SMC_CONVERT_FLOAT_TO_CHARS 1
#else
#define SMC_CONVERT_FLOAT_TO_CHARS 0
#endif
#endif

namespace {

#if !SMC_CONVERT_FLOAT_TO_CHARS || defined(__APPLE__)
// Whether `count` significant digits and an exponent (d.ddd * 10^exponent)
// read back as `value` with strtof. The digits printf rounds to are tried
// first, then their neighbours a unit in the last digit down and up: next
// to a power of two the float's interval is twice as wide above as below,
// and the nearest decimal can miss it where a neighbour does not. The
// program never sets a locale, so printf writes a point and strtof reads
// one.
bool reads_back(float value, std::size_t count, char *digits, long *exponent) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*e", static_cast<int>(count - 1),
                  static_cast<double>(value));
    std::size_t found = 0;
    const char *c = text;
    for (; *c != 'e'; ++c) {
        if (*c != '.') {
            digits[found++] = *c;
        }
    }
    *exponent = std::strtol(c + 1, nullptr, 10);
    const auto matches = [value, count](const char *candidate, long candidate_exponent) {
        char written[40];
        std::snprintf(written, sizeof written, "%c.%.*se%ld", candidate[0],
                      static_cast<int>(count - 1), candidate + 1, candidate_exponent);
        return std::strtof(written, nullptr) == value;
    };
    if (matches(digits, *exponent)) {
        return true;
    }
    for (const int step : {-1, 1}) {
        char neighbour[16];
        std::memcpy(neighbour, digits, count);
        long neighbour_exponent = *exponent;
        std::size_t i = count;
        // Add or take a unit in the last digit, carrying or borrowing.
        while (i-- > 0) {
            const int digit = neighbour[i] - '0' + step;
            if (digit >= 0 && digit <= 9) {
                neighbour[i] = static_cast<char>('0' + digit);
                break;
            }
            neighbour[i] = step > 0 ? '0' : '9';
        }
        if (neighbour[0] == '0') { // 1000 down to 0999: one digit fewer
            if (count == 1) {
                continue;
            }
            std::memmove(neighbour, neighbour + 1, count - 1);
            neighbour[count - 1] = '9';
            --neighbour_exponent;
        } else if (i == static_cast<std::size_t>(-1)) { // 999 up to 000: 1000
            neighbour[0] = '1';
            ++neighbour_exponent;
        }
        if (matches(neighbour, neighbour_exponent)) {
            std::memcpy(digits, neighbour, count);
            *exponent = neighbour_exponent;
            return true;
        }
    }
    return false;
}

// The fewest significant digits of `value`, a positive finite float, that
// read back as it, by trying each count in turn; written as std::to_chars
// writes them (see shortest_scientific). Returns the end of the text.
char *search_shortest(float value, char *text) {
    char digits[16];
    long exponent_value = 0;
    long *const exponent = &exponent_value;
    // A float needs at most nine.
    constexpr std::size_t max_digits = 9;
    std::size_t count = 1;
    for (; count < max_digits; ++count) {
        if (reads_back(value, count, digits, exponent)) {
            break;
        }
    }
    if (count == max_digits) {
        reads_back(value, count, digits, exponent);
    }
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    char *end = text;
    *end++ = digits[0];
    if (count > 1) {
        *end++ = '.';
        for (std::size_t i = 1; i < count; ++i) {
            *end++ = digits[i];
        }
    }
    // Floats' exponents have two digits.
    const long shown = exponent_value < 0 ? -exponent_value : exponent_value;
    *end++ = 'e';
    *end++ = exponent_value < 0 ? '-' : '+';
    *end++ = static_cast<char>('0' + shown / 10);
    *end++ = static_cast<char>('0' + shown % 10);
    return end;
}
#endif

// The shortest decimal of `value`, a positive finite float, in scientific
// form, d[.ddd]e+XX with two exponent digits (floats' exponents are -45 to
// 38): std::to_chars's, the nearest of the shortest decimals that read back
// as the float, without trailing zeros. Returns the end of the text.
char *shortest_scientific(float value, char *text, char *text_end) {
#if SMC_CONVERT_FLOAT_TO_CHARS && defined(__APPLE__)
    if (__builtin_available(macOS 13.3, iOS 16.3, tvOS 16.3, watchOS 9.3, *)) {
        return std::to_chars(text, text_end, value, std::chars_format::scientific).ptr;
    }
    return search_shortest(value, text);
#elif SMC_CONVERT_FLOAT_TO_CHARS
    return std::to_chars(text, text_end, value, std::chars_format::scientific).ptr;
#else
    (void)text_end;
    return search_shortest(value, text);
#endif
}

} // namespace

std::string_view shortest_float(float value, char *out) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const bool negative = (bits >> 31) != 0;
    std::size_t length = 0;
    if (negative) {
        out[length++] = '-';
    }
    const float magnitude = negative ? -value : value;
    if (!(magnitude <= FLT_MAX)) { // NaN or infinity
        if (std::isnan(magnitude)) {
            copy_characters(out, "nan"); // the sign of a NaN means nothing
            return {out, 3};
        }
        copy_characters(out + length, "inf");
        return {out, length + 3};
    }
    if (magnitude == 0) {
        out[length++] = '0';
        return {out, length};
    }
    // The text is copied in fixed-size pieces, which compilers turn into a
    // move or two each, and then cut to its length: `out` has room for
    // decimal_capacity characters, and `text` for more than any piece
    // reads.
    constexpr std::size_t piece = 16;
    char text[48];
    const char *const end = shortest_scientific(magnitude, text, text + 32);
    const long shown = (end[-2] - '0') * 10 + (end[-1] - '0');
    const long exponent = end[-3] == '-' ? -shown : shown;
    constexpr long lowest_positional = -6;
    constexpr long highest_positional = 20;
    if (exponent < lowest_positional || exponent > highest_positional) {
        std::memcpy(out + length, text, piece); // as it is
        return {out, length + static_cast<std::size_t>(end - text)};
    }
    // The digits side by side from text[1] on: d.ddd becomes dd.ddd.
    const auto count = static_cast<std::size_t>(end - 4 - text) - (end - 4 - text > 1 ? 1 : 0);
    text[1] = text[0];
    const char *const digits = text + 1;
    if (exponent < 0) { // 0.000ddd
        copy_characters(out + length, "0.000000");
        length += static_cast<std::size_t>(1 - exponent);
        std::memcpy(out + length, digits, piece);
        return {out, length + count};
    }
    const auto integer_digits = static_cast<std::size_t>(exponent) + 1;
    std::memcpy(out + length, digits, piece);
    if (count <= integer_digits) { // ddd000
        std::memset(out + length + count, '0', 24);
        return {out, length + integer_digits};
    }
    // ddd.ddd
    length += integer_digits;
    out[length++] = '.';
    std::memcpy(out + length, digits + integer_digits, piece);
    return {out, length + count - integer_digits};
}

namespace {

// 0x and the eight digits of a 32-bit raw value, unrolled.
[[gnu::noinline]] std::string_view hex_word(std::uint32_t raw, char *out) {
    for (std::size_t i = 0; i < 4; ++i) {
        std::memcpy(out + 2 + 2 * i,
                    &upper_digit_pairs[2 * std::size_t{(raw >> (24 - 8 * i)) & 0xFFU}], 2);
    }
    return {out, 10};
}

} // namespace

std::string_view hex_number(std::uint64_t raw, std::size_t count, char *out) {
    copy_characters(out, "0x");
    if (count == 2) { // the family's, which most values are: no loop
        std::memcpy(out + 2, &upper_digit_pairs[2 * ((raw >> 8) & 0xFF)], 2);
        std::memcpy(out + 4, &upper_digit_pairs[2 * (raw & 0xFF)], 2);
        return {out, 6};
    }
    if (count == 4) { // flt's and the 32-bit integers'
        return hex_word(static_cast<std::uint32_t>(raw), out);
    }
    // From the last byte to the first, each as its pair of digits.
    char *digits = out + 2 + 2 * count;
    for (std::size_t i = 0; i < count; ++i) {
        digits -= 2;
        std::memcpy(digits, &upper_digit_pairs[2 * (raw & 0xFF)], 2);
        raw >>= 8;
    }
    return {out, 2 + 2 * count};
}

std::string_view hex_bytes(const std::uint8_t *bytes, std::size_t count, char *out) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            out[length++] = ' ';
        }
        out[length++] = upper_digits[bytes[i] >> 4];
        out[length++] = upper_digits[bytes[i] & 0xF];
    }
    return {out, length};
}

bool is_key(std::string_view text) {
    constexpr std::size_t key_length = 4;
    if (text.size() != key_length) {
        return false;
    }
    for (const char c : text) {
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

bool parse_byte_order(std::string_view word, smc_byte_order *order) {
    if (word == "msb") {
        *order = SMC_BYTE_ORDER_MSB_FIRST;
        return true;
    }
    if (word == "lsb") {
        *order = SMC_BYTE_ORDER_LSB_FIRST;
        return true;
    }
    return false;
}

std::string_view byte_order_word(smc_byte_order order) {
    switch (order) {
    case SMC_BYTE_ORDER_MSB_FIRST:
        return "msb";
    case SMC_BYTE_ORDER_LSB_FIRST:
        return "lsb";
    case SMC_BYTE_ORDER_OF_TYPE:
    case SMC_BYTE_ORDER_MAX_ENUM:
        break;
    }
    return {};
}

key_order_status parse_key_order(std::string_view text, key_order *parsed) {
    const std::size_t equals = text.rfind('=');
    if (equals == std::string_view::npos) {
        return key_order_status::no_equals;
    }
    parsed->key = std::string_view(text.data(), equals);
    parsed->word = std::string_view(text.data() + equals + 1, text.size() - equals - 1);
    if (!is_key(parsed->key)) {
        return key_order_status::bad_key;
    }
    return parse_byte_order(parsed->word, &parsed->order) ? key_order_status::ok
                                                          : key_order_status::bad_order;
}

std::string_view c_text(const std::uint8_t *bytes, std::size_t count, char *out) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < count && bytes[i] != 0; ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte == '\\') {
            out[length++] = '\\';
            out[length++] = '\\';
        } else if (byte >= 0x20 && byte < 0x7F) {
            out[length++] = static_cast<char>(byte);
        } else {
            out[length++] = '\\';
            out[length++] = 'x';
            out[length++] = upper_digits[byte >> 4];
            out[length++] = upper_digits[byte & 0xF];
        }
    }
    return {out, length};
}

std::string_view json_escape(std::string_view text, char *out) {
    std::size_t length = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out[length++] = '\\';
            out[length++] = c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out[length++] = c;
        } else {
            for (const char e : {'\\', 'u', '0', '0'}) {
                out[length++] = e;
            }
            out[length++] = upper_digits[byte >> 4];
            out[length++] = upper_digits[byte & 0xF];
        }
    }
    return {out, length};
}

} // namespace smc_convert
