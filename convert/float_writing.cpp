// SPDX-License-Identifier: MIT
// Floats written as their shortest decimal: see float_writing.h.

#include "float_writing.h"

#include "characters.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace smc_convert {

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

std::string_view shortest_float_the_long_way(float value, char *out) {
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

} // namespace smc_convert
