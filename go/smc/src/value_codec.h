// SPDX-License-Identifier: MIT
// Decoding a value's bytes and rounding a double to a type: integer
// arithmetic and comparisons only, so that the rounding mode never enters.
// A private part of smc_format.cpp, which includes it: the library is one
// translation unit, so that every helper inlines into the public functions.

#ifndef SMC_SRC_VALUE_CODEC_H
#define SMC_SRC_VALUE_CODEC_H

#include "byte_assembly.h"
#include "fixed_point.h"
#include "type_table.h"

#include <smc_format.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

// The nearest double to `integer`, ties to even, whatever the rounding mode:
// above 2^53 the low bits are rounded off with integer arithmetic, so that
// the conversion itself is exact.
[[gnu::always_inline]] inline double nearest_double(std::int64_t integer) {
    constexpr int significand_bits = 53;
    const bool negative = integer < 0;
    std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(integer) : static_cast<std::uint64_t>(integer);
    int shift = static_cast<int>(std::bit_width(magnitude)) - significand_bits;
    if (shift > 0) {
        const std::uint64_t dropped = magnitude & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        magnitude >>= shift;
        if (dropped > half || (dropped == half && (magnitude & 1) != 0)) {
            ++magnitude; // at most 2^53, still exact
        }
    } else {
        shift = 0;
    }
    // Converted from a signed integer: clang converts unsigned ones with a
    // subtraction, which gives -0 for 0 when rounding downwards.
    const double value =
        static_cast<double>(static_cast<std::int64_t>(magnitude)) * double_power_of_two(shift);
    return negative ? -value : value;
}

// Every integer reading of at most 32 bits converts exactly, and its product
// with the scale (a power of two) is exact too; ioft's 64 bits are rounded
// by nearest_double.
template <typename Integer, bool Swapped>
[[gnu::always_inline]] inline double decode_integer(const uint8_t *bytes, double scale) {
    if constexpr (sizeof(Integer) == sizeof(std::int64_t)) {
        return nearest_double(load<Integer, Swapped>(bytes)) * scale;
    } else {
        return static_cast<double>(load<Integer, Swapped>(bytes)) * scale;
    }
}

// Two bytes as the upper half of 32 bits, read as Integer: swapped, that is
// one byte swap of the zero-extended load, with no extension after it. The
// reading is 2^16 times the sixteen bits' own, which the scale makes up for.
template <typename Integer, bool Swapped>
[[gnu::always_inline]] inline double decode_upper_half(const uint8_t *bytes, double scale) {
    const std::uint32_t bits = load<std::uint16_t, false>(bytes);
    const std::uint32_t upper = Swapped ? __builtin_bswap32(bits) : bits << raw_bits;
    return static_cast<double>(static_cast<Integer>(upper)) * scale;
}

// `scale` is the slot's value_scales entry: two-byte types read their bits
// as decode_upper_half does.
[[gnu::always_inline]] inline double decode_value(decoding decoder, const double &scale,
                                                  const uint8_t *bytes) {
    switch (decoder) {
    case decoding::unsigned8:
        return decode_integer<std::uint8_t, false>(bytes, scale);
    case decoding::signed8:
        return decode_integer<std::int8_t, false>(bytes, scale);
    case decoding::unsigned16:
        return decode_upper_half<std::uint32_t, false>(bytes, scale);
    case decoding::unsigned16_swapped:
        return decode_upper_half<std::uint32_t, true>(bytes, scale);
    case decoding::signed16:
        return decode_upper_half<std::int32_t, false>(bytes, scale);
    case decoding::signed16_swapped:
        return decode_upper_half<std::int32_t, true>(bytes, scale);
    case decoding::unsigned32:
        return decode_integer<std::uint32_t, false>(bytes, scale);
    case decoding::unsigned32_swapped:
        return decode_integer<std::uint32_t, true>(bytes, scale);
    case decoding::signed32:
        return decode_integer<std::int32_t, false>(bytes, scale);
    case decoding::signed32_swapped:
        return decode_integer<std::int32_t, true>(bytes, scale);
    case decoding::binary32:
        return std::bit_cast<float>(load<std::uint32_t, false>(bytes));
    case decoding::binary32_swapped:
        return std::bit_cast<float>(load<std::uint32_t, true>(bytes));
    // ioft is the one type these decoders read, and its scale is known: the
    // table's is not loaded, which leaves the rounding registers enough.
    case decoding::ioft:
        return decode_integer<std::int64_t, false>(bytes, ioft_scale);
    case decoding::ioft_swapped:
        return decode_integer<std::int64_t, true>(bytes, ioft_scale);
    }
    // Every decoder comes from the table of types, one of the cases above:
    // no bounds check for a value that never comes.
    __builtin_unreachable();
}

// value * 2^fraction_bits rounded to the nearest integer, ties to even, then
// clamped to [lowest, highest].
[[gnu::always_inline]] inline smc_encode_result encode_integer(double value, unsigned fraction_bits,
                                                               std::int64_t lowest,
                                                               std::int64_t highest,
                                                               std::int64_t *nearest) {
    constexpr double two_to_63 = 0x1p63;
    const double scaled = value * double_power_of_two(static_cast<int>(fraction_bits));
    // Outside [-2^63, 2^63) the nearest integer is outside every range; the
    // doubles next to -2^63 are 2048 apart. Inside, truncation fits, and the
    // fraction is exact (0 from 2^52 on, where every double is an integer).
    if (!(scaled < two_to_63)) {
        *nearest = highest;
        return SMC_ENCODE_CLAMPED;
    }
    if (scaled < -two_to_63) {
        *nearest = lowest;
        return SMC_ENCODE_CLAMPED;
    }
    const auto truncated = static_cast<std::int64_t>(scaled);
    const double fraction = scaled - static_cast<double>(truncated);
    *nearest = nearest_integer(truncated, fraction);
    if (*nearest < lowest) {
        *nearest = lowest;
        return SMC_ENCODE_CLAMPED;
    }
    if (*nearest > highest) {
        *nearest = highest;
        return SMC_ENCODE_CLAMPED;
    }
    return fraction != 0 ? SMC_ENCODE_ROUNDED : SMC_ENCODE_EXACT;
}

// The binary32 bits nearest to `value` (not NaN), ties to even, from the
// double's own bits. A finite value never becomes an infinity: from the
// largest float plus half a unit in its last place on, it takes the largest
// float of its sign.
[[gnu::always_inline]] inline smc_encode_result encode_binary32(double value, std::uint32_t *bits) {
    constexpr std::uint32_t infinity_bits = 0x7F800000;
    constexpr std::uint32_t largest_bits = 0x7F7FFFFF;
    constexpr int double_mantissa_bits = 52;
    constexpr int float_mantissa_bits = 23;
    constexpr int float_bias = 127;
    constexpr int float_lowest_normal_exponent = -126;
    constexpr int double_bias = 1023;
    constexpr std::uint32_t exponent_all_ones = 0x7FF;

    const auto double_bits = std::bit_cast<std::uint64_t>(value);
    const auto sign = static_cast<std::uint32_t>(double_bits >> 63) << 31;
    const auto biased =
        static_cast<std::uint32_t>(double_bits >> double_mantissa_bits) & exponent_all_ones;
    const std::uint64_t mantissa = double_bits & ((std::uint64_t{1} << double_mantissa_bits) - 1);

    if (biased == exponent_all_ones) { // an infinity
        *bits = sign | infinity_bits;
        return SMC_ENCODE_EXACT;
    }
    if (biased == 0) { // zero, or a double subnormal: far below half the least float
        *bits = sign;
        return mantissa == 0 ? SMC_ENCODE_EXACT : SMC_ENCODE_ROUNDED;
    }
    // value = significand * 2^(exponent - 52), 2^52 <= significand < 2^53.
    const int exponent = static_cast<int>(biased) - double_bias;
    const std::uint64_t significand = mantissa | (std::uint64_t{1} << double_mantissa_bits);
    if (exponent > float_bias) {
        *bits = sign | largest_bits;
        return SMC_ENCODE_CLAMPED;
    }
    if (exponent >= float_lowest_normal_exponent) {
        // A normal float: the double's bits but the lowest 29, rounded by one
        // addition (half a last place less the least bit, plus the kept last
        // bit, for ties to even), whose carry moves into the exponent by
        // itself; then the exponent rebiased. From 127 on, a carry reaches
        // the infinity's bits, which clamp below.
        constexpr int dropped_bits = double_mantissa_bits - float_mantissa_bits;
        constexpr std::uint64_t dropped_mask = (std::uint64_t{1} << dropped_bits) - 1;
        constexpr std::uint64_t rebias = std::uint64_t{double_bias - float_bias}
                                         << float_mantissa_bits;
        const std::uint64_t magnitude_bits = double_bits & (~std::uint64_t{0} >> 1);
        const std::uint64_t rounded =
            (magnitude_bits + (dropped_mask >> 1) + ((magnitude_bits >> dropped_bits) & 1)) >>
            dropped_bits;
        const auto magnitude = static_cast<std::uint32_t>(rounded - rebias);
        if (magnitude >= infinity_bits) {
            *bits = sign | largest_bits;
            return SMC_ENCODE_CLAMPED;
        }
        *bits = sign | magnitude;
        return (magnitude_bits & dropped_mask) != 0 ? SMC_ENCODE_ROUNDED : SMC_ENCODE_EXACT;
    }
    // Below the normal floats, whose last place is 2^-149 too: the
    // significand shifted right by 30 bits or more.
    constexpr int least_exponent = float_lowest_normal_exponent - float_mantissa_bits;
    const int shift = least_exponent - (exponent - double_mantissa_bits);
    constexpr int widest_shift = double_mantissa_bits + 1;
    if (shift > widest_shift) { // below half the least float
        *bits = sign;
        return SMC_ENCODE_ROUNDED;
    }
    const std::uint64_t dropped = significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    std::uint64_t kept = significand >> shift;
    if (dropped > half || (dropped == half && (kept & 1) != 0)) {
        ++kept; // at most 2^23: the least normal float's bits
    }
    *bits = sign | static_cast<std::uint32_t>(kept);
    return dropped != 0 ? SMC_ENCODE_ROUNDED : SMC_ENCODE_EXACT;
}

// The lowest and highest integer readings of a type that is an integer over
// 2^fraction_bits (every type but flt): all of its bits, but flag's 0 and 1.
struct reading_range {
    std::int64_t lowest;
    std::int64_t highest;
};

[[gnu::always_inline]] inline reading_range reading_range_of(const value_layout &layout) {
    if (layout.how == reading::ioft) {
        return {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()};
    }
    if (layout.how == reading::integer || layout.how == reading::fixed) {
        const unsigned value_bits = byte_bits * static_cast<unsigned>(layout.size);
        return {layout.is_signed ? -(std::int64_t{1} << (value_bits - 1)) : 0,
                layout.is_signed ? (std::int64_t{1} << (value_bits - 1)) - 1
                                 : (std::int64_t{1} << value_bits) - 1};
    }
    return {0, 1}; // flag
}

[[gnu::always_inline]] inline smc_encode_result encode_value(const value_layout &layout,
                                                             double value, std::uint64_t *raw) {
    if (layout.how == reading::binary32) {
        std::uint32_t bits = 0;
        const smc_encode_result result = encode_binary32(value, &bits);
        *raw = bits;
        return result;
    }
    if (layout.how == reading::fixed) {
        std::uint16_t bits = 0;
        const smc_encode_result result =
            encode({true, layout.is_signed, layout.fraction_bits}, value, &bits);
        *raw = bits;
        return result;
    }
    const reading_range limits = reading_range_of(layout);
    std::int64_t nearest = 0;
    const smc_encode_result result =
        encode_integer(value, layout.fraction_bits, limits.lowest, limits.highest, &nearest);
    // Negative integers keep their two's-complement bits.
    const unsigned value_bits = byte_bits * static_cast<unsigned>(layout.size);
    const std::uint64_t all_ones = ~std::uint64_t{0} >> (64 - value_bits);
    *raw = static_cast<std::uint64_t>(nearest) & all_ones;
    return result;
}

// The value functions' bodies, each shared by the function with an order and
// the one without (whose order is always good), and inlined into both.
[[gnu::always_inline]] inline smc_decode_result decode_bytes(smc_value_type type,
                                                             smc_byte_order order,
                                                             const uint8_t *bytes, size_t size,
                                                             double *value) {
    const std::size_t slot = type_slot(type);
    const type_key &key = types_by_slot.keys[slot];
    if (key.type != type) [[unlikely]] {
        return SMC_DECODE_BAD_TYPE;
    }
    if (order >= order_count) [[unlikely]] {
        return SMC_DECODE_BAD_ORDER;
    }
    if (size != types_by_slot.sizes[slot] || bytes == nullptr) [[unlikely]] {
        return SMC_DECODE_BAD_SIZE;
    }
    if (value != nullptr) {
        *value = decode_value(key.decoder[order], types_by_slot.value_scales[slot], bytes);
    }
    return SMC_DECODE_OK;
}

// Why an encoder refuses a type, order and size before looking at the
// value, in the order every encoder checks them; SMC_ENCODE_EXACT where
// none is wrong.
[[gnu::always_inline]] inline smc_encode_result encode_refusal(const value_layout &layout,
                                                               bool good_order, size_t size) {
    if (layout.size == 0) {
        return SMC_ENCODE_BAD_FORMAT;
    }
    if (!good_order) {
        return SMC_ENCODE_BAD_ORDER;
    }
    if (size != layout.size) {
        return SMC_ENCODE_BAD_SIZE;
    }
    return SMC_ENCODE_EXACT;
}

[[gnu::always_inline]] inline smc_encode_result encode_bytes(const value_layout &layout,
                                                             bool good_order, double value,
                                                             uint8_t *bytes, size_t size) {
    if (const smc_encode_result refused = encode_refusal(layout, good_order, size);
        refused != SMC_ENCODE_EXACT) {
        return refused;
    }
    if (std::isnan(value)) {
        return SMC_ENCODE_NOT_A_NUMBER;
    }
    std::uint64_t raw = 0;
    const smc_encode_result result = encode_value(layout, value, &raw);
    if (bytes != nullptr) {
        scatter(layout, raw, bytes);
    }
    return result;
}

} // namespace

#endif // SMC_SRC_VALUE_CODEC_H
