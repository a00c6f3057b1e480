// SPDX-License-Identifier: MIT
// The batch decoders' loops, one straight loop a decoder, which compilers
// vectorize.
// A private part of smc_format.cpp, which includes it: the library is one
// translation unit, so that every helper inlines into the public functions.

#ifndef SMC_SRC_BATCH_H
#define SMC_SRC_BATCH_H

#include "byte_assembly.h"
#include "type_table.h"
#include "value_codec.h"

#include <smc_format.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

// values[i] = the i-th value of `bytes`, each read as decode_value reads
// one, in one straight loop for the decoder, which compilers vectorize.
template <typename Value, typename Integer, bool Swapped>
[[gnu::always_inline]] inline void decode_integers(const uint8_t *bytes, std::size_t count,
                                                   Value *values, double scale) {
    // Narrowed once, outside the loop, so that a float batch multiplies in float throughout
    // instead of widening each element to double.
    const auto scale_of_value = static_cast<Value>(scale); // a power of two: exact
    for (std::size_t i = 0; i < count; ++i) {
        // The load copies bytes, so `bytes` needs no alignment for Integer.
        const Integer integer = load<Integer, Swapped>(bytes + i * sizeof(Integer));
        // A 64-bit integer can need more than a double's 53 significant bits, so its conversion
        // may round and has a helper of its own. Only double batches get here: decode_many refuses
        // the 64-bit decoders for float.
        if constexpr (sizeof(Integer) == sizeof(std::int64_t)) {
            values[i] = nearest_double(integer) * scale;
        } else {
            // This conversion is exact: 8 and 16 bits fit a float's 24-bit significand, and the
            // 32-bit integers come here only with a double. With a scale of 2^-8, for example, the
            // integer 6528 gives 25.5.
            values[i] = static_cast<Value>(integer) * scale_of_value;
        }
    }
}

// The bits already are the value, so no scale is taken. Any swap is done on the integer, before
// the bits become a float; widening to a double then loses nothing.
template <typename Value, bool Swapped>
[[gnu::always_inline]] inline void decode_binary32s(const uint8_t *bytes, std::size_t count,
                                                    Value *values) {
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = std::bit_cast<float>(load<std::uint32_t, Swapped>(bytes + i * 4));
    }
}

// Whether a float holds every value of a type that `decoder` reads.
constexpr bool fits_float(decoding decoder) {
    // A float's significand has 24 bits, so 2^24 + 1 = 16777217 is the first whole number it
    // misses; the 32-bit and 64-bit integers go past that.
    return decoder != decoding::unsigned32 && decoder != decoding::unsigned32_swapped &&
           decoder != decoding::signed32 && decoder != decoding::signed32_swapped &&
           decoder != decoding::ioft && decoder != decoding::ioft_swapped;
}

// Returns 1 once the batch is decoded, or 0 with `values` untouched, as every check comes before
// the first store. The decoder is chosen once a call, which keeps the branch out of the loops.
template <typename Value>
[[gnu::always_inline]] inline int decode_many(smc_value_type type, smc_byte_order order,
                                              const uint8_t *bytes, std::size_t count,
                                              Value *values) {
    const std::size_t slot = type_slot(type);
    // The slot's key must name this very type, or another type's decoder would be used. The order
    // is checked before it indexes decoder[] below. Null pointers pass when count is 0.
    if (types_by_slot.keys[slot].type != type || order >= order_count ||
        (count != 0 && (bytes == nullptr || values == nullptr))) {
        return 0;
    }
    const decoding decoder = types_by_slot.keys[slot].decoder[order];
    // Decided by the type alone: a float batch is refused even if its values would all fit, or if
    // it is empty.
    if (!std::is_same_v<Value, double> && !fits_float(decoder)) {
        return 0;
    }
    const double scale = types_by_slot.scales[slot];
    switch (decoder) {
    case decoding::unsigned8:
        decode_integers<Value, std::uint8_t, false>(bytes, count, values, scale);
        break;
    case decoding::signed8:
        decode_integers<Value, std::int8_t, false>(bytes, count, values, scale);
        break;
    case decoding::unsigned16:
        decode_integers<Value, std::uint16_t, false>(bytes, count, values, scale);
        break;
    case decoding::unsigned16_swapped:
        decode_integers<Value, std::uint16_t, true>(bytes, count, values, scale);
        break;
    case decoding::signed16:
        decode_integers<Value, std::int16_t, false>(bytes, count, values, scale);
        break;
    case decoding::signed16_swapped:
        decode_integers<Value, std::int16_t, true>(bytes, count, values, scale);
        break;
    case decoding::binary32:
        decode_binary32s<Value, false>(bytes, count, values);
        break;
    case decoding::binary32_swapped:
        decode_binary32s<Value, true>(bytes, count, values);
        break;
    case decoding::unsigned32:
    case decoding::unsigned32_swapped:
    case decoding::signed32:
    case decoding::signed32_swapped:
    case decoding::ioft:
    case decoding::ioft_swapped:
        // For float the check above has already returned, so this branch only keeps the wide loops
        // from being instantiated for it.
        if constexpr (std::is_same_v<Value, double>) {
            switch (decoder) {
            case decoding::unsigned32:
                decode_integers<Value, std::uint32_t, false>(bytes, count, values, scale);
                break;
            case decoding::unsigned32_swapped:
                decode_integers<Value, std::uint32_t, true>(bytes, count, values, scale);
                break;
            case decoding::signed32:
                decode_integers<Value, std::int32_t, false>(bytes, count, values, scale);
                break;
            case decoding::signed32_swapped:
                decode_integers<Value, std::int32_t, true>(bytes, count, values, scale);
                break;
            case decoding::ioft:
                decode_integers<Value, std::int64_t, false>(bytes, count, values, scale);
                break;
            // Only ioft_swapped is left of the six cases that lead here.
            default:
                decode_integers<Value, std::int64_t, true>(bytes, count, values, scale);
                break;
            }
        }
        break;
    }
    return 1;
}

} // namespace

#endif // SMC_SRC_BATCH_H
