// SPDX-License-Identifier: MIT
// A value's bytes as one number in either order, and back, each in one load
// or store.
// A private part of smc_format.cpp, which includes it: the library is one
// translation unit, so that every helper inlines into the public functions.

#ifndef SMC_SRC_BYTE_ASSEMBLY_H
#define SMC_SRC_BYTE_ASSEMBLY_H

#include "type_table.h"

#include <smc_format.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace {

template <typename Unsigned> [[gnu::always_inline]] inline Unsigned swap_bytes(Unsigned raw) {
    if constexpr (sizeof raw == 1) {
        return raw;
    } else if constexpr (sizeof raw == 2) {
        return __builtin_bswap16(raw);
    } else if constexpr (sizeof raw == 4) {
        return __builtin_bswap32(raw);
    } else {
        return __builtin_bswap64(raw);
    }
}

// The Integer in the bytes at `bytes`, swapped or in the machine's order:
// one load (the built-in memcpy of a fixed size is that load, never a call).
template <typename Integer, bool Swapped>
[[gnu::always_inline]] inline Integer load(const uint8_t *bytes) {
    std::make_unsigned_t<Integer> raw = 0;
    __builtin_memcpy(&raw, bytes, sizeof raw);
    if constexpr (Swapped) {
        raw = swap_bytes(raw);
    }
    return static_cast<Integer>(raw); // wraps to the two's-complement reading since C++20
}

inline constexpr bool machine_is_lsb_first = std::endian::native == std::endian::little;

// The sizeof(Unsigned) bytes at `bytes` as one number, least significant
// first or most.
template <typename Unsigned>
[[gnu::always_inline]] inline std::uint64_t assemble_sized(const uint8_t *bytes,
                                                           bool least_significant_first) {
    return least_significant_first != machine_is_lsb_first ? load<Unsigned, true>(bytes)
                                                           : load<Unsigned, false>(bytes);
}

// The bytes assembled into one number in the type's order.
[[gnu::always_inline]] inline std::uint64_t assemble(const value_layout &layout,
                                                     const uint8_t *bytes) {
    switch (layout.size) {
    case 1:
        return bytes[0];
    case 2:
        return assemble_sized<std::uint16_t>(bytes, layout.least_significant_first);
    case 4:
        return assemble_sized<std::uint32_t>(bytes, layout.least_significant_first);
    case sizeof(std::uint64_t):
        return assemble_sized<std::uint64_t>(bytes, layout.least_significant_first);
    default:
        return 0;
    }
}

template <typename Unsigned>
[[gnu::always_inline]] inline void scatter_sized(std::uint64_t raw, uint8_t *bytes,
                                                 bool least_significant_first) {
    const auto value = static_cast<Unsigned>(raw);
    const Unsigned stored =
        least_significant_first != machine_is_lsb_first ? swap_bytes(value) : value;
    __builtin_memcpy(bytes, &stored, sizeof stored);
}

[[gnu::always_inline]] inline void scatter(const value_layout &layout, std::uint64_t raw,
                                           uint8_t *bytes) {
    switch (layout.size) {
    case 1:
        bytes[0] = static_cast<uint8_t>(raw);
        break;
    case 2:
        scatter_sized<std::uint16_t>(raw, bytes, layout.least_significant_first);
        break;
    case 4:
        scatter_sized<std::uint32_t>(raw, bytes, layout.least_significant_first);
        break;
    case sizeof(std::uint64_t):
        scatter_sized<std::uint64_t>(raw, bytes, layout.least_significant_first);
        break;
    default:
        break;
    }
}

[[gnu::always_inline]] inline bool fits(const value_layout &layout, std::uint64_t raw) {
    return layout.size >= sizeof raw || raw >> (byte_bits * layout.size) == 0;
}

// The raw functions' bodies, each shared by the function with an order and
// the one without (whose order is always good), and inlined into both.
[[gnu::always_inline]] inline int raw_from_bytes(const value_layout &layout, bool good_order,
                                                 const uint8_t *bytes, size_t size, uint64_t *raw) {
    if (layout.size == 0 || !good_order || size != layout.size || bytes == nullptr ||
        raw == nullptr) {
        return 0;
    }
    *raw = assemble(layout, bytes);
    return 1;
}

[[gnu::always_inline]] inline int raw_to_bytes(const value_layout &layout, bool good_order,
                                               uint64_t raw, uint8_t *bytes, size_t size) {
    if (layout.size == 0 || !good_order || size != layout.size || bytes == nullptr ||
        !fits(layout, raw)) {
        return 0;
    }
    scatter(layout, raw, bytes);
    return 1;
}

// The layout of bytes with no type: `size` of them, 1, 2, 4 or 8, in
// `order`, which must name one (there is no type whose order to take). A bad
// size leaves no layout (size 0), a bad order is reported through
// *good_order.
[[gnu::always_inline]] inline value_layout sized_layout_of(smc_byte_order order, size_t size,
                                                           bool *good_order) {
    value_layout layout = no_type;
    if (size == 1 || size == 2 || size == 4 || size == sizeof(std::uint64_t)) {
        layout.size = size;
    }
    layout.least_significant_first = order == SMC_BYTE_ORDER_LSB_FIRST;
    *good_order = order == SMC_BYTE_ORDER_MSB_FIRST || order == SMC_BYTE_ORDER_LSB_FIRST;
    return layout;
}

} // namespace

#endif // SMC_SRC_BYTE_ASSEMBLY_H
