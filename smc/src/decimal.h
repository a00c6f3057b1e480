// SPDX-License-Identifier: MIT
// Decimal text read and rounded once from its exact value, in integers of
// fixed size.
// A private part of smc_format.cpp, which includes it: the library is one
// translation unit, so that every helper inlines into the public functions.

#ifndef SMC_SRC_DECIMAL_H
#define SMC_SRC_DECIMAL_H

#include "byte_assembly.h"
#include "type_table.h"
#include "value_codec.h"

#include <smc_format.h>

#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

namespace {

// Decimal text, rounded from its exact value. The text's first
// decimal_kept_digits significant digits are kept as an integer, and a flag
// says whether any digit after them is nonzero. Every value a decimal is
// rounded to, and every halfway point between two of them, has fewer
// significant digits than that (flt's halfway points, the longest, have at
// most 113), so they are all multiples of the kept digits' last place: the
// kept digits compare with each of them as the whole text would, the flag
// breaking their ties. The comparisons are exact, in integers of up to
// big_words words.
inline constexpr std::size_t decimal_kept_digits = 128;
inline constexpr std::size_t big_words = 24;
inline constexpr int word_bits = 32;

// Where a remainder lies against half of its divisor.
enum class rounding_class : std::uint8_t { none, below_half, half, above_half };

// The long way's helpers below are inline, not always_inline: the compiler
// may call them, keeping one copy each (forced into every caller they took
// some 3.5 KB more of WebAssembly), and no short way passes through them.
//
// A nonnegative integer, least significant word first. Only words[0..length)
// are read, and no loop stores zeros in bulk: a compiler would make a call
// of memset of it.
struct big_integer {
    std::uint32_t words[big_words];
    std::size_t length; // no zero word at the top: 0 for zero
};

inline void big_set(big_integer &number, std::uint32_t value) {
    number.words[0] = value;
    number.length = value != 0 ? 1 : 0;
}

// number = number * factor + addend, for a nonzero factor.
inline void big_multiply_add(big_integer &number, std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; i < number.length; ++i) {
        const std::uint64_t product = std::uint64_t{number.words[i]} * factor + carry;
        number.words[i] = static_cast<std::uint32_t>(product);
        carry = product >> word_bits;
    }
    // The bounds of the values multiplied leave room for the carry.
    if (carry != 0 && number.length < big_words) {
        number.words[number.length++] = static_cast<std::uint32_t>(carry);
    }
}

// Tables at namespace scope: a local one would be copied onto the stack
// with a memcpy call in unoptimized builds.
inline constexpr std::uint32_t powers_of_five[] = {1,       5,        25,        125,       625,
                                                   3125,    15625,    78125,     390625,    1953125,
                                                   9765625, 48828125, 244140625, 1220703125};
// Up to 19 digits fit 64 bits, and most decimals have that few: they take
// the short ways below, in 64-bit integers or one exact double operation.
inline constexpr std::int64_t short_digits = 19;
inline constexpr std::uint64_t long_powers_of_ten[] = {1ULL,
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
                                                       1000000000000000000ULL,
                                                       10000000000000000000ULL};
// 2^63 / 10^e, rounded down: the largest integer whose product with 10^e is
// at most 2^63. Kept in a table, where compilers do not make a check of an
// overflowing product of it (for wasm32, a call of a 128-bit multiply).
inline constexpr auto largest_factors_of_ten = [] {
    struct factors {
        std::uint64_t of[std::size(long_powers_of_ten)];
        constexpr std::uint64_t operator[](std::int64_t exponent) const { return of[exponent]; }
    } table{};
    for (std::size_t e = 0; e < std::size(long_powers_of_ten); ++e) {
        table.of[e] = (std::uint64_t{1} << 63) / long_powers_of_ten[e];
    }
    return table;
}();
inline constexpr double double_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::uint64_t powers_of_five_long[] = {1ULL,
                                                        5ULL,
                                                        25ULL,
                                                        125ULL,
                                                        625ULL,
                                                        3125ULL,
                                                        15625ULL,
                                                        78125ULL,
                                                        390625ULL,
                                                        1953125ULL,
                                                        9765625ULL,
                                                        48828125ULL,
                                                        244140625ULL,
                                                        1220703125ULL,
                                                        6103515625ULL,
                                                        30517578125ULL,
                                                        152587890625ULL,
                                                        762939453125ULL,
                                                        3814697265625ULL,
                                                        19073486328125ULL,
                                                        95367431640625ULL,
                                                        476837158203125ULL,
                                                        2384185791015625ULL};
inline constexpr std::uint32_t powers_of_ten[] = {1,      10,      100,      1000,      10000,
                                                  100000, 1000000, 10000000, 100000000, 1000000000};

inline void big_multiply_by_power_of_five(big_integer &number, std::int64_t exponent) {
    for (; exponent >= 13; exponent -= 13) {
        big_multiply_add(number, powers_of_five[13], 0);
    }
    big_multiply_add(number, powers_of_five[exponent], 0);
}

inline void big_multiply_by_power_of_two(big_integer &number, std::int64_t exponent) {
    constexpr int widest = word_bits - 1;
    for (; exponent >= widest; exponent -= widest) {
        big_multiply_add(number, std::uint32_t{1} << widest, 0);
    }
    big_multiply_add(number, std::uint32_t{1} << exponent, 0);
}

// -1, 0 or 1 as a is below, equal to or above b.
inline int big_compare(const big_integer &a, const big_integer &b) {
    if (a.length != b.length) {
        return a.length < b.length ? -1 : 1;
    }
    for (std::size_t i = a.length; i-- > 0;) {
        if (a.words[i] != b.words[i]) {
            return a.words[i] < b.words[i] ? -1 : 1;
        }
    }
    return 0;
}

inline void big_trim(big_integer &number) {
    while (number.length > 0 && number.words[number.length - 1] == 0) {
        --number.length;
    }
}

// a -= b, for a >= b.
inline void big_subtract(big_integer &a, const big_integer &b) {
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < a.length; ++i) {
        const std::uint64_t taken = std::uint64_t{i < b.length ? b.words[i] : 0U} + borrow;
        borrow = a.words[i] < taken ? 1 : 0;
        a.words[i] = static_cast<std::uint32_t>(a.words[i] - taken);
    }
    big_trim(a);
}

inline void big_halve(big_integer &number) {
    for (std::size_t i = 0; i < number.length; ++i) {
        const std::uint32_t above = i + 1 < number.length ? number.words[i + 1] : 0U;
        number.words[i] = number.words[i] >> 1 | above << (word_bits - 1);
    }
    big_trim(number);
}

inline std::int64_t big_bit_length(const big_integer &number) {
    if (number.length == 0) {
        return 0;
    }
    return static_cast<std::int64_t>(word_bits * (number.length - 1) +
                                     std::bit_width(number.words[number.length - 1]));
}

// The quotient and what is left of numerator / denominator.
struct big_quotient {
    std::uint64_t quotient;
    bool beyond;              // the quotient is 2^64 or more; quotient is then no part of it
    bool remainder_nonzero;   // the remainder's classes, against the denominator:
    rounding_class remainder; // below, at or above half of it
};

// Long division, a quotient bit at a time: the denominator is shifted up to
// the numerator once, then halved back step by step. `numerator` becomes
// the remainder. The result's members are stored one by one: an
// initializer would clear its padding with a memset call in unoptimized
// builds.
inline void big_divide(big_integer &numerator, big_integer &denominator, big_quotient &result) {
    result.quotient = 0;
    result.beyond = false;
    result.remainder_nonzero = false;
    result.remainder = rounding_class::none;
    const std::int64_t shift = big_bit_length(numerator) - big_bit_length(denominator);
    constexpr std::int64_t quotient_bits = 64;
    if (shift > quotient_bits) { // the quotient is above 2^(shift - 1)
        result.beyond = true;
        return;
    }
    if (shift > 0) {
        big_multiply_by_power_of_two(denominator, shift);
    }
    for (std::int64_t bit = shift; bit >= 0; --bit) {
        if (big_compare(numerator, denominator) >= 0) {
            big_subtract(numerator, denominator);
            if (bit == quotient_bits) {
                result.beyond = true;
            } else {
                result.quotient |= std::uint64_t{1} << bit;
            }
        }
        if (bit > 0) {
            big_halve(denominator);
        }
    }
    if (numerator.length != 0) {
        result.remainder_nonzero = true;
        big_multiply_add(numerator, 2, 0);
        const int against_half = big_compare(numerator, denominator);
        result.remainder = against_half < 0    ? rounding_class::below_half
                           : against_half == 0 ? rounding_class::half
                                               : rounding_class::above_half;
    }
}

enum class decimal_kind : std::uint8_t { bad, not_a_number, infinity, zero, finite };

// A decimal read: finite and nonzero, 0.d1 d2 d3 ... * 10^point with d1 > 0,
// of which `digits` holds the first `kept` digits as an integer.
struct decimal {
    decimal_kind kind;
    bool negative;
    bool dropped_nonzero; // a nonzero digit after the kept ones
    std::int64_t point;
    std::int64_t kept;
    std::uint64_t leading; // the kept digits, where there are at most short_digits of them
    big_integer digits;
};

// Counts and exponents saturate here: no text is long enough to reach it,
// and an exponent beyond it puts any decimal far outside or below every
// type, as it would at its own size.
inline constexpr std::int64_t count_limit = std::int64_t{1} << 60;
inline constexpr std::int64_t exponent_limit = std::int64_t{1} << 61;

[[gnu::always_inline]] inline bool is_word_ignoring_case(const char *text, std::size_t length,
                                                         const char *lowercase,
                                                         std::size_t word_length) {
    if (length != word_length) {
        return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
        const char c =
            text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] | 0x20) : text[i];
        if (c != lowercase[i]) {
            return false;
        }
    }
    return true;
}

// The plain decimals, [+-] digits [. digits] with no exponent and at most
// short_digits digits in all (leading zeros too), which most texts are,
// read into one 64-bit integer: the digits before the point one by one
// (there are few), those after it, to the text's end, eight at a time.
// `digits` over 10^fraction_digits is the decimal's magnitude.
struct plain_decimal {
    std::uint64_t digits;
    std::int64_t fraction_digits;
    bool negative;
};

// The eight characters that end at text[end - 1], the last in the highest
// byte, with zeros for any before text[0], which is read no further back.
[[gnu::always_inline]] inline std::uint64_t last_eight_characters(const char *text,
                                                                  std::size_t end) {
    constexpr bool swapped = !machine_is_lsb_first;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text);
    if (end >= 8) {
        return load<std::uint64_t, swapped>(bytes + end - 8);
    }
    // Fewer: two loads, of the first characters and of the last, that
    // overlap where `end` is no power of two.
    if (end >= 4) {
        const std::uint64_t last = load<std::uint32_t, swapped>(bytes + end - 4);
        const std::uint64_t first = load<std::uint32_t, swapped>(bytes);
        return last << (4 * byte_bits) | first << (byte_bits * (8 - end));
    }
    if (end >= 2) {
        const std::uint64_t last = load<std::uint16_t, swapped>(bytes + end - 2);
        const std::uint64_t first = load<std::uint16_t, swapped>(bytes);
        return last << (6 * byte_bits) | first << (byte_bits * (8 - end));
    }
    return end == 1 ? std::uint64_t{bytes[0]} << (7 * byte_bits) : 0U;
}

// The number that the top `count` bytes (1 to 8) of `characters` write,
// the highest byte its last digit: false where one of them is no digit.
[[gnu::always_inline]] inline bool last_digits_value(std::uint64_t characters, std::size_t count,
                                                     std::uint64_t *value) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    const std::uint64_t taken = ~std::uint64_t{0} << (byte_bits * (8 - count));
    // A byte's top bit, once for each way it can fail to be a digit: set
    // already, the rest from ':' up, or below '0'. The rest is at most 0x7F,
    // so no sum carries into the next byte.
    const std::uint64_t rest = characters & (0x7F * ones);
    const std::uint64_t not_digit =
        (characters | (rest + (0x80 - ':') * ones) | ~(rest + (0x80 - '0') * ones)) & (0x80 * ones);
    if ((not_digit & taken) != 0) {
        return false;
    }
    // The digits' values, the first lowest, with zeros before them; then
    // pairs, fours and eights of them combined, no sum carrying into the
    // next lane.
    std::uint64_t lanes = characters & (0x0F * ones) & taken;
    lanes = (lanes * 10 + (lanes >> 8)) & 0x00FF00FF00FF00FF;
    lanes = (lanes * 100 + (lanes >> 16)) & 0x0000FFFF0000FFFF;
    lanes = (lanes * 10000 + (lanes >> 32)) & 0x00000000FFFFFFFF;
    *value = lanes;
    return true;
}

// The plain decimal in text[0..length): false for any other text (which
// the long way reads), with *read then of no meaning.
[[gnu::always_inline]] inline bool read_plain_decimal(const char *text, std::size_t length,
                                                      plain_decimal &read) {
    std::size_t at = 0;
    read.negative = false;
    if (length != 0 && (text[0] == '-' || text[0] == '+')) {
        read.negative = text[0] == '-';
        at = 1;
    }
    // Past short_digits digits the sum wraps, harmlessly: they are refused.
    std::uint64_t digits = 0;
    const std::size_t integer_start = at;
    for (; at < length; ++at) {
        const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
        if (digit > 9) {
            break;
        }
        digits = digits * 10 + digit;
    }
    const std::size_t integer_digits = at - integer_start;
    std::size_t fraction_digits = 0;
    if (at < length) {
        // A point and the rest of the text, up to sixteen digits.
        constexpr std::size_t most_fraction_digits = 16;
        fraction_digits = length - at - 1;
        if (text[at] != '.' || fraction_digits > most_fraction_digits) {
            return false;
        }
        if (fraction_digits > 8) {
            std::uint64_t first = 0;
            if (!last_digits_value(last_eight_characters(text, length - 8), fraction_digits - 8,
                                   &first)) {
                return false;
            }
            digits = digits * long_powers_of_ten[fraction_digits - 8] + first;
        }
        if (fraction_digits != 0) {
            const std::size_t last_count = fraction_digits > 8 ? 8 : fraction_digits;
            std::uint64_t last = 0;
            if (!last_digits_value(last_eight_characters(text, length), last_count, &last)) {
                return false;
            }
            digits = digits * long_powers_of_ten[last_count] + last;
        }
    }
    const std::size_t count = integer_digits + fraction_digits;
    read.digits = digits;
    read.fraction_digits = static_cast<std::int64_t>(fraction_digits);
    return count != 0 && count <= static_cast<std::size_t>(short_digits);
}

// Reads [+-] (nan | inf | infinity, in any case) or [+-] digits [. digits]
// [(e | E) [+-] digits], at least one digit before the exponent.
[[gnu::always_inline]] inline void read_decimal_text(const char *text, std::size_t length,
                                                     decimal &read) {
    read.kind = decimal_kind::bad;
    read.negative = false;
    read.dropped_nonzero = false;
    read.point = 0;
    read.kept = 0;
    read.leading = 0;
    big_set(read.digits, 0);
    if (text == nullptr) {
        return;
    }
    std::size_t i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        read.negative = text[i] == '-';
        ++i;
    }
    if (is_word_ignoring_case(text + i, length - i, "nan", 3)) {
        read.kind = decimal_kind::not_a_number;
        return;
    }
    if (is_word_ignoring_case(text + i, length - i, "inf", 3) ||
        is_word_ignoring_case(text + i, length - i, "infinity", 8)) {
        read.kind = decimal_kind::infinity;
        return;
    }

    // The digits go into `digits` nine at a time.
    constexpr int chunk_digits = 9;
    std::uint32_t chunk = 0;
    int in_chunk = 0;
    bool any_digit = false;
    bool nonzero_seen = false;
    bool after_point = false;
    std::int64_t integer_digits = 0; // from the first nonzero one on
    std::int64_t leading_zeros = 0;  // after the point, before the first nonzero digit
    for (; i < length; ++i) {
        const char c = text[i];
        if (c == '.' && !after_point) {
            after_point = true;
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        any_digit = true;
        const auto digit = static_cast<std::uint32_t>(c - '0');
        if (!nonzero_seen && digit == 0) {
            if (after_point && leading_zeros < count_limit) {
                ++leading_zeros;
            }
            continue;
        }
        nonzero_seen = true;
        if (!after_point && integer_digits < count_limit) {
            ++integer_digits;
        }
        if (read.kept < static_cast<std::int64_t>(decimal_kept_digits)) {
            chunk = chunk * 10 + digit;
            if (read.kept < short_digits) {
                read.leading = read.leading * 10 + digit;
            }
            ++read.kept;
            if (++in_chunk == chunk_digits) {
                big_multiply_add(read.digits, powers_of_ten[chunk_digits], chunk);
                chunk = 0;
                in_chunk = 0;
            }
        } else if (digit != 0) {
            read.dropped_nonzero = true;
        }
    }
    if (!any_digit) {
        return;
    }
    std::int64_t exponent = 0;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative_exponent = false;
        if (i < length && (text[i] == '+' || text[i] == '-')) {
            negative_exponent = text[i] == '-';
            ++i;
        }
        const std::size_t exponent_start = i;
        for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponent = exponent > (exponent_limit - 9) / 10 ? exponent_limit
                                                            : exponent * 10 + (text[i] - '0');
        }
        if (i == exponent_start) {
            return;
        }
        exponent = negative_exponent ? -exponent : exponent;
    }
    if (i != length) {
        return;
    }
    if (!nonzero_seen) {
        read.kind = decimal_kind::zero;
        return;
    }
    if (in_chunk != 0) {
        big_multiply_add(read.digits, powers_of_ten[in_chunk], chunk);
    }
    read.kind = decimal_kind::finite;
    read.point = (integer_digits != 0 ? integer_digits : -leading_zeros) + exponent;
}

// floor(decimal * 2^scale) and the class of what is left of it, from the
// kept digits: digits * 10^(point - kept) * 2^scale as a quotient of
// integers. The flag of dropped digits is the caller's.
inline void scaled_decimal_quotient(decimal &read, std::int64_t scale, big_quotient &scaled) {
    big_integer denominator;
    big_set(denominator, 1);
    const std::int64_t ten_exponent = read.point - read.kept;
    const std::int64_t two_exponent = ten_exponent + scale;
    if (ten_exponent >= 0) {
        big_multiply_by_power_of_five(read.digits, ten_exponent);
    } else {
        big_multiply_by_power_of_five(denominator, -ten_exponent);
    }
    if (two_exponent >= 0) {
        big_multiply_by_power_of_two(read.digits, two_exponent);
    } else {
        big_multiply_by_power_of_two(denominator, -two_exponent);
    }
    big_divide(read.digits, denominator, scaled);
}

// floor(digits * 10^ten_exponent * 2^fraction_bits) and the class of what
// is left of it, for digits below 10^short_digits, where 64 bits hold the
// arithmetic: false where they do not.
[[gnu::always_inline]] inline bool
scale_short_decimal(std::uint64_t digits, std::int64_t ten_exponent, unsigned fraction_bits,
                    std::uint64_t *magnitude, rounding_class *fraction) {
    constexpr std::int64_t most_places = 19;
    if (ten_exponent >= 0) {
        if (ten_exponent > most_places ||
            digits > largest_factors_of_ten[ten_exponent] >> fraction_bits) {
            return false;
        }
        const std::uint64_t integer = digits * long_powers_of_ten[ten_exponent];
        *magnitude = integer << fraction_bits;
        *fraction = rounding_class::none;
        return true;
    }
    if (-ten_exponent > most_places || digits > ~std::uint64_t{0} >> fraction_bits) {
        return false;
    }
    const std::uint64_t denominator = long_powers_of_ten[-ten_exponent];
    const std::uint64_t numerator = digits << fraction_bits;
    const std::uint64_t remainder = numerator % denominator;
    const std::uint64_t rest = denominator - remainder; // twice the remainder might not fit
    *magnitude = numerator / denominator;
    *fraction = remainder == 0      ? rounding_class::none
                : remainder < rest  ? rounding_class::below_half
                : remainder == rest ? rounding_class::half
                                    : rounding_class::above_half;
    return true;
}

// The nearest integer reading, ties to even, of a type that is an integer
// over 2^fraction_bits, from floor(|decimal| * 2^fraction_bits) and the
// class of what is left of it (or `beyond` every type's range), clamped.
[[gnu::always_inline]] inline smc_encode_result
round_to_reading(const value_layout &layout, bool negative, bool beyond, std::uint64_t magnitude,
                 rounding_class fraction, std::uint64_t *raw) {
    const reading_range limits = reading_range_of(layout);
    constexpr std::uint64_t two_to_63 = std::uint64_t{1} << 63;
    const bool up = fraction == rounding_class::above_half ||
                    (fraction == rounding_class::half && (magnitude & 1) != 0);
    if (magnitude > two_to_63) {
        beyond = true; // beyond every type's range
    }
    magnitude += up ? 1 : 0; // at most 2^63 + 1
    std::int64_t nearest = 0;
    smc_encode_result result =
        fraction == rounding_class::none ? SMC_ENCODE_EXACT : SMC_ENCODE_ROUNDED;
    if (beyond || magnitude > two_to_63) {
        nearest = negative ? limits.lowest : limits.highest;
        result = SMC_ENCODE_CLAMPED;
    } else if (negative) {
        // -2^63, ioft's lowest integer reading, has no positive counterpart.
        nearest = magnitude == two_to_63 ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(magnitude);
        if (nearest < limits.lowest) {
            nearest = limits.lowest;
            result = SMC_ENCODE_CLAMPED;
        }
    } else if (magnitude > static_cast<std::uint64_t>(limits.highest)) {
        nearest = limits.highest;
        result = SMC_ENCODE_CLAMPED;
    } else {
        nearest = static_cast<std::int64_t>(magnitude);
    }
    const unsigned value_bits = byte_bits * static_cast<unsigned>(layout.size);
    const std::uint64_t all_ones = ~std::uint64_t{0} >> (64 - value_bits);
    *raw = static_cast<std::uint64_t>(nearest) & all_ones;
    return result;
}

// The nearest integer reading, ties to even, of a decimal that the long way
// read: its value times 2^fraction_bits, clamped.
inline smc_encode_result encode_decimal_integer(const value_layout &layout, decimal &read,
                                                std::uint64_t *raw) {
    // Every type's range lies within 10^15 of zero; below 10^-6, times 2^16
    // or less, a value stays under a half.
    constexpr std::int64_t highest_point = 15;
    constexpr std::int64_t lowest_point = -6;
    bool beyond = read.kind == decimal_kind::infinity;
    std::uint64_t magnitude = 0;
    rounding_class fraction = rounding_class::none;
    if (read.kind == decimal_kind::finite) {
        if (read.point > highest_point) {
            beyond = true;
        } else if (read.point <= lowest_point) {
            fraction = rounding_class::below_half;
        } else if (!read.dropped_nonzero && read.kept <= short_digits &&
                   scale_short_decimal(read.leading, read.point - read.kept, layout.fraction_bits,
                                       &magnitude, &fraction)) {
            // digits * 10^(point - kept) * 2^Y in 64 bits
        } else {
            big_quotient scaled;
            scaled_decimal_quotient(read, layout.fraction_bits, scaled);
            beyond = scaled.beyond;
            magnitude = scaled.quotient;
            fraction = scaled.remainder;
            if (read.dropped_nonzero) {
                // Just above what the kept digits say: nothing but a tie or
                // a zero moves.
                fraction = fraction == rounding_class::none   ? rounding_class::below_half
                           : fraction == rounding_class::half ? rounding_class::above_half
                                                              : fraction;
            }
        }
    }
    return round_to_reading(layout, read.negative, beyond, magnitude, fraction, raw);
}

// flt's short way, for at most 2^53 as the digits and a power of ten up to
// 10^22, both exact doubles: one multiplication or division gives a double
// less than one unit in its last place from the decimal, in any rounding
// mode, and the decimal itself where a double holds it. The decimal then
// lies on the same side as the double of every midpoint between two floats
// (midpoints are doubles) and rounds to the same float, unless the double
// is a midpoint itself: that one takes the long way. Where the double is a
// float, integers tell whether the decimal is. Only where doubles are
// evaluated as such.
[[gnu::always_inline]] inline bool encode_short_binary32(std::uint64_t leading,
                                                         std::int64_t ten_exponent,
                                                         std::uint32_t sign, std::uint64_t *raw,
                                                         smc_encode_result *result) {
#if FLT_EVAL_METHOD == 0
    constexpr std::uint64_t exact_limit = std::uint64_t{1} << 53;
    constexpr std::int64_t most_power = 22;
    constexpr std::int64_t most_integer_power = 19;
    if (leading > exact_limit || ten_exponent < -most_power || ten_exponent > most_power) {
        return false;
    }
    const auto digits = static_cast<double>(static_cast<std::int64_t>(leading));
    const double product = ten_exponent < 0 ? digits / double_powers_of_ten[-ten_exponent]
                                            : digits * double_powers_of_ten[ten_exponent];
    constexpr int dropped_bits = 29; // of the double's 53, for the float's 24
    constexpr std::uint64_t dropped_mask = (std::uint64_t{1} << dropped_bits) - 1;
    constexpr std::uint64_t midpoint = std::uint64_t{1} << (dropped_bits - 1);
    const auto bits = std::bit_cast<std::uint64_t>(product);
    const std::uint64_t dropped = bits & dropped_mask;
    if (dropped == midpoint) {
        return false;
    }
    bool exact = false;
    if (dropped == 0) {
        if (ten_exponent < 0) {
            // A power of five divides the digits, or the decimal has no
            // end in binary.
            exact = leading % powers_of_five_long[-ten_exponent] == 0;
        } else {
            if (ten_exponent > most_integer_power ||
                leading > largest_factors_of_ten[ten_exponent]) {
                return false;
            }
            const std::uint64_t integer = leading * long_powers_of_ten[ten_exponent];
            constexpr std::uint64_t float_significand_limit = std::uint64_t{1} << 24;
            exact = integer >> std::countr_zero(integer) < float_significand_limit;
        }
    }
    // The nearest float, with no tie among the dropped bits; from 10^-22 to
    // below 2^53 * 10^22 a normal one. The exponent is rebiased.
    constexpr std::uint64_t rebias = std::uint64_t{1023 - 127} << 23;
    *raw = sign | static_cast<std::uint32_t>(((bits + midpoint) >> dropped_bits) - rebias);
    *result = exact ? SMC_ENCODE_EXACT : SMC_ENCODE_ROUNDED;
    return true;
#else
    (void)leading;
    (void)ten_exponent;
    (void)sign;
    (void)raw;
    (void)result;
    return false;
#endif
}

// The binary32 bits nearest to the decimal, ties to even, as encode_binary32
// rounds a double: a finite value from the largest float plus half a unit
// in its last place on takes the largest float of its sign.
inline smc_encode_result encode_decimal_binary32(decimal &read, std::uint64_t *raw) {
    constexpr std::uint32_t infinity_bits = 0x7F800000;
    constexpr std::uint32_t largest_bits = 0x7F7FFFFF;
    constexpr int float_mantissa_bits = 23;
    constexpr int float_lowest_normal_exponent = -126;
    constexpr int least_exponent = float_lowest_normal_exponent - float_mantissa_bits; // -149
    const std::uint32_t sign = read.negative ? std::uint32_t{1} << 31 : 0U;
    // From 10^39 on a decimal is beyond the largest float and half its last
    // place (3.4028236e38); below 10^-46 under half the least float
    // (7.006e-46).
    constexpr std::int64_t highest_point = 39;
    constexpr std::int64_t lowest_point = -46;
    if (read.kind == decimal_kind::infinity) {
        *raw = sign | infinity_bits;
        return SMC_ENCODE_EXACT;
    }
    if (read.kind == decimal_kind::zero) {
        *raw = sign;
        return SMC_ENCODE_EXACT;
    }
    if (read.point > highest_point) {
        *raw = sign | largest_bits;
        return SMC_ENCODE_CLAMPED;
    }
    if (read.point <= lowest_point) {
        *raw = sign;
        return SMC_ENCODE_ROUNDED;
    }
    smc_encode_result short_result = SMC_ENCODE_EXACT;
    if (!read.dropped_nonzero && read.kept <= short_digits &&
        encode_short_binary32(read.leading, read.point - read.kept, sign, raw, &short_result)) {
        return short_result;
    }
    // The decimal lies in [10^(point - 1), 10^point): 2^estimate is at most
    // it and within 2^5 of it (log2(10) is 1741647 / 2^19 to 8 digits), so
    // that scaled by 2^(27 - estimate) it has 26 to 32 bits before the point.
    constexpr int log2_of_ten_shift = 19;
    constexpr std::int64_t log2_of_ten_scaled = 1741647;
    const std::int64_t estimate = ((read.point - 1) * log2_of_ten_scaled) >> log2_of_ten_shift;
    constexpr std::int64_t scaled_bits = 27;
    const std::int64_t scale = scaled_bits - estimate;
    big_quotient scaled;
    scaled_decimal_quotient(read, scale, scaled);
    const std::uint64_t bits_before_point = scaled.quotient;
    const bool rest_nonzero = scaled.remainder_nonzero || read.dropped_nonzero;
    const auto width = static_cast<std::int64_t>(std::bit_width(bits_before_point));
    const std::int64_t exponent = width - 1 - scale; // 2^exponent <= decimal < 2^(exponent + 1)
    // The float keeps 24 bits, fewer below the normal floats, whose last
    // place is 2^-149 too.
    const std::int64_t kept_bits = exponent >= float_lowest_normal_exponent
                                       ? float_mantissa_bits + 1
                                       : exponent - least_exponent + 1;
    if (kept_bits < 0) { // below 2^-150
        *raw = sign;
        return SMC_ENCODE_ROUNDED;
    }
    const std::int64_t dropped_bits = width - kept_bits; // 2 to 32
    const std::uint64_t dropped = bits_before_point & ((std::uint64_t{1} << dropped_bits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped_bits - 1);
    std::uint64_t kept = bits_before_point >> dropped_bits;
    if (dropped > half || (dropped == half && (rest_nonzero || (kept & 1) != 0))) {
        ++kept; // a carry out of the 24 bits moves into the exponent by itself
    }
    std::uint64_t magnitude = kept;
    if (exponent >= float_lowest_normal_exponent) {
        magnitude += static_cast<std::uint64_t>(exponent - float_lowest_normal_exponent)
                     << float_mantissa_bits;
    }
    if (magnitude >= infinity_bits) {
        *raw = sign | largest_bits;
        return SMC_ENCODE_CLAMPED;
    }
    *raw = sign | static_cast<std::uint32_t>(magnitude);
    return dropped != 0 || rest_nonzero ? SMC_ENCODE_ROUNDED : SMC_ENCODE_EXACT;
}

// The long way: any text, read in full and rounded with big integers where
// 64 bits do not hold the arithmetic, for a type and order and size that
// have passed. Kept out of the public function, which ends in a call of it,
// so that the plain decimals' way needs neither its frame nor its registers;
// it finds the type's layout again for that.
[[gnu::noinline]] inline smc_encode_result encode_any_decimal(smc_value_type type,
                                                              smc_byte_order order,
                                                              const char *text, std::size_t length,
                                                              uint8_t *bytes) {
    bool good_order = false;
    const value_layout layout = ordered_layout_of(type, order, &good_order);
    decimal read;
    read_decimal_text(text, length, read);
    if (read.kind == decimal_kind::bad) {
        return SMC_ENCODE_BAD_TEXT;
    }
    if (read.kind == decimal_kind::not_a_number) {
        return SMC_ENCODE_NOT_A_NUMBER;
    }
    std::uint64_t raw = 0;
    const smc_encode_result result = layout.how == reading::binary32
                                         ? encode_decimal_binary32(read, &raw)
                                         : encode_decimal_integer(layout, read, &raw);
    if (bytes != nullptr) {
        scatter(layout, raw, bytes);
    }
    return result;
}

// A plain decimal's nearest value of the type, in 64-bit integers or one
// exact double operation: false, with nothing stored, where those do not
// hold it (the long way does).
[[gnu::always_inline]] inline bool encode_plain_decimal(const value_layout &layout,
                                                        const plain_decimal &read,
                                                        std::uint64_t *raw,
                                                        smc_encode_result *result) {
    if (layout.how == reading::binary32) {
        const std::uint32_t sign = read.negative ? std::uint32_t{1} << 31 : 0U;
        if (read.digits == 0) {
            *raw = sign;
            *result = SMC_ENCODE_EXACT;
            return true;
        }
        return encode_short_binary32(read.digits, -read.fraction_digits, sign, raw, result);
    }
    std::uint64_t magnitude = 0;
    rounding_class fraction = rounding_class::none;
    if (!scale_short_decimal(read.digits, -read.fraction_digits, layout.fraction_bits, &magnitude,
                             &fraction)) {
        return false;
    }
    *result = round_to_reading(layout, read.negative, false, magnitude, fraction, raw);
    return true;
}

[[gnu::always_inline]] inline smc_encode_result encode_decimal(smc_value_type type,
                                                               smc_byte_order order,
                                                               const char *text, std::size_t length,
                                                               uint8_t *bytes, std::size_t size) {
    bool good_order = false;
    const value_layout layout = ordered_layout_of(type, order, &good_order);
    if (const smc_encode_result refused = encode_refusal(layout, good_order, size);
        refused != SMC_ENCODE_EXACT) {
        return refused;
    }
    plain_decimal plain;
    std::uint64_t raw = 0;
    smc_encode_result result = SMC_ENCODE_EXACT;
    if (text != nullptr && read_plain_decimal(text, length, plain) &&
        encode_plain_decimal(layout, plain, &raw, &result)) {
        if (bytes != nullptr) {
            scatter(layout, raw, bytes);
        }
        return result;
    }
    return encode_any_decimal(type, order, text, length, bytes);
}

} // namespace

#endif // SMC_SRC_DECIMAL_H
