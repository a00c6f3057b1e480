// SPDX-License-Identifier: MIT
// The fixed-point family: a format's layout read off its value, powers of
// two from their bits, decoding, the family's encoder and its codes.
// A private part of smc_format.cpp, which includes it: the library is one
// translation unit, so that every helper inlines into the public functions.

#ifndef SMC_SRC_FIXED_POINT_H
#define SMC_SRC_FIXED_POINT_H

#include <smc_format.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

inline constexpr int raw_bits = 16;
inline constexpr std::uint32_t sign_bit = 1U << (raw_bits - 1);

// The layout of one format, read off its smc_fixed_format value.
struct layout {
    bool valid;
    bool is_signed;
    unsigned fraction_bits;
};

constexpr layout layout_of(std::uint32_t format) {
    const bool is_signed = (format & SMC_FIXED_SIGNED_FLAG) != 0;
    const unsigned integer_bits = (format >> SMC_FIXED_INTEGER_SHIFT) & SMC_FIXED_DIGIT_MASK;
    const unsigned fraction_bits = format & SMC_FIXED_DIGIT_MASK;
    // Nothing but the flag and the two digits, which fill what the sign
    // leaves of the sixteen bits.
    constexpr std::uint32_t digits =
        (SMC_FIXED_DIGIT_MASK << SMC_FIXED_INTEGER_SHIFT) | SMC_FIXED_DIGIT_MASK;
    const bool valid = (format & ~(SMC_FIXED_SIGNED_FLAG | digits)) == 0 &&
                       integer_bits + fraction_bits == raw_bits - (is_signed ? 1U : 0U);
    return {valid, is_signed, fraction_bits};
}

inline constexpr layout sp78 = {true, true, SMC_SP78_FRACTION_BITS};
inline constexpr layout fpe2 = {true, false, SMC_FPE2_FRACTION_BITS};
static_assert(layout_of(SMC_FIXED_SP78).valid && layout_of(SMC_FIXED_SP78).is_signed &&
              layout_of(SMC_FIXED_SP78).fraction_bits == SMC_SP78_FRACTION_BITS);
static_assert(layout_of(SMC_FIXED_FPE2).valid && !layout_of(SMC_FIXED_FPE2).is_signed &&
              layout_of(SMC_FIXED_FPE2).fraction_bits == SMC_FPE2_FRACTION_BITS);

// 2^exponent for -15 <= exponent <= 15, built from its bits (the biased
// exponent over a zero mantissa): exact, and no libm call.
constexpr float float_power_of_two(int exponent) {
    constexpr int bias = 127;
    constexpr int mantissa_bits = 23;
    return std::bit_cast<float>(static_cast<std::uint32_t>(bias + exponent) << mantissa_bits);
}

constexpr double double_power_of_two(int exponent) {
    constexpr int bias = 1023;
    constexpr int mantissa_bits = 52;
    return std::bit_cast<double>(static_cast<std::uint64_t>(bias + exponent) << mantissa_bits);
}

// The integer reading of the sixteen bits: two's complement for sp, where
// 0x8000..0xFFFF stand for raw - 65536 (a narrowing conversion that wraps
// exactly so since C++20); zero-extended for fp.
constexpr std::int32_t integer_reading(std::uint16_t raw, bool is_signed) {
    return is_signed ? static_cast<std::int16_t>(raw) : static_cast<std::int32_t>(raw);
}

constexpr float decode(layout format, std::uint16_t raw) {
    return static_cast<float>(integer_reading(raw, format.is_signed)) *
           float_power_of_two(-static_cast<int>(format.fraction_bits));
}

// The integer nearest to truncated + fraction, where the fraction lies in
// (-1, 1) and has the integer's sign: ties go to the even neighbour. The
// wider types' encoder uses it; encode() below spells out the same rule.
template <typename Integer>
[[gnu::always_inline]] inline Integer nearest_integer(Integer truncated, double fraction) {
    const double magnitude = fraction < 0 ? -fraction : fraction;
    const Integer away = fraction < 0 ? -1 : 1;
    const bool odd = (truncated & 1) != 0;
    Integer nearest = truncated;
    if (magnitude > 0.5 || (magnitude == 0.5 && odd)) {
        nearest += away;
    }
    return nearest;
}

// Inlined into each encoder, so that none of them calls another function,
// whatever the optimization level's inlining heuristics decide.
[[gnu::always_inline]] inline smc_encode_result encode(layout format, double value,
                                                       std::uint16_t *raw) {
    if (std::isnan(value)) {
        return SMC_ENCODE_NOT_A_NUMBER;
    }
    const std::int32_t lowest = format.is_signed ? -static_cast<std::int32_t>(sign_bit) : 0;
    const std::int32_t highest =
        format.is_signed ? static_cast<std::int32_t>(sign_bit) - 1 : (1 << raw_bits) - 1;

    // Exact unless it overflows to infinity (or, rounding towards zero, to
    // the largest double); both lie far outside the range.
    const double scaled = value * double_power_of_two(static_cast<int>(format.fraction_bits));

    // Beyond one step outside the range, the nearest integer is outside too.
    // Within it, truncation fits an int32_t and the fraction is exact.
    std::int32_t nearest = 0;
    bool rounded = false;
    if (scaled < lowest - 1.0) {
        nearest = lowest - 1;
    } else if (scaled > highest + 1.0) {
        nearest = highest + 1;
    } else {
        const auto truncated = static_cast<std::int32_t>(scaled);
        const double fraction = scaled - truncated;
        // nearest_integer's rule, written out: inlined from a template,
        // clang orders its tests differently, and the family's encoders keep
        // the machine code they had.
        const double magnitude = fraction < 0 ? -fraction : fraction;
        const std::int32_t away = fraction < 0 ? -1 : 1;
        const bool odd = (truncated & 1) != 0;
        nearest = truncated;
        if (magnitude > 0.5 || (magnitude == 0.5 && odd)) {
            nearest += away;
        }
        rounded = fraction != 0;
    }

    smc_encode_result result = rounded ? SMC_ENCODE_ROUNDED : SMC_ENCODE_EXACT;
    if (nearest < lowest) {
        nearest = lowest;
        result = SMC_ENCODE_CLAMPED;
    } else if (nearest > highest) {
        nearest = highest;
        result = SMC_ENCODE_CLAMPED;
    }
    if (raw != nullptr) {
        // Negative readings wrap to their two's-complement bits.
        *raw = static_cast<std::uint16_t>(nearest);
    }
    return result;
}

constexpr int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The format that four characters name, or an invalid layout's value. The
// characters are looked at in order and the first mismatch ends the look, so
// a shorter string is never read past its terminator.
inline std::uint32_t format_of_code(const char *code) {
    constexpr std::uint32_t none = 0;
    std::uint32_t format = 0;
    if (code[0] == 's') {
        format = SMC_FIXED_SIGNED_FLAG;
    } else if (code[0] != 'f') {
        return none;
    }
    if (code[1] != 'p') {
        return none;
    }
    const int integer_bits = hex_digit(code[2]);
    if (integer_bits < 0) {
        return none;
    }
    const int fraction_bits = hex_digit(code[3]);
    if (fraction_bits < 0 || code[4] != '\0') {
        return none;
    }
    format |= static_cast<std::uint32_t>(integer_bits) << SMC_FIXED_INTEGER_SHIFT;
    format |= static_cast<std::uint32_t>(fraction_bits);
    return layout_of(format).valid ? format : none;
}

static_assert(!layout_of(0).valid, "0 must stand for no format");

} // namespace

#endif // SMC_SRC_FIXED_POINT_H
