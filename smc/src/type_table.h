// SPDX-License-Identifier: MIT
// Every value type's facts: the layouts, the codes, the list of types and
// the perfect hash that finds a type's facts from its value, and the type
// code parser.
// A private part of smc_format.cpp, which includes it: the library is one
// translation unit, so that every helper inlines into the public functions.

#ifndef SMC_SRC_TYPE_TABLE_H
#define SMC_SRC_TYPE_TABLE_H

#include "fixed_point.h"

#include <smc_format.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace {

// The value types' helpers are inlined into every function that uses them,
// the unordered and the ordered alike, so that no function of the library
// calls another.
inline constexpr int byte_bits = 8;

// How a value type lays out its bytes and reads them.
enum class reading : std::uint8_t { fixed, integer, flag, binary32, ioft };

// How a value's bytes become a double: one case a size and reading, each
// in the machine's order and swapped, so that decoding takes one branch to
// a straight line with no test of the order.
enum class decoding : std::uint8_t {
    unsigned8,
    signed8,
    unsigned16,
    unsigned16_swapped,
    signed16,
    signed16_swapped,
    unsigned32,
    unsigned32_swapped,
    signed32,
    signed32_swapped,
    binary32,
    binary32_swapped,
    ioft,
    ioft_swapped
};

inline constexpr std::size_t order_count = SMC_BYTE_ORDER_LSB_FIRST + 1;

// The size and the scale first, where the decoder compares and loads them
// straight from memory.
struct value_layout {
    std::size_t size;              // bytes; 0 for no type
    double scale;                  // 2^-fraction_bits
    decoding decoder[order_count]; // indexed by smc_byte_order
    reading how;
    bool least_significant_first;
    bool is_signed;
    std::uint8_t fraction_bits; // the value is the integer reading over 2^fraction_bits
};

constexpr decoding decoder_of(reading how, std::uint8_t size, bool is_signed,
                              bool least_significant_first) {
    const bool swapped = least_significant_first != (std::endian::native == std::endian::little);
    const auto in_order = [swapped](decoding native) {
        return swapped ? static_cast<decoding>(static_cast<int>(native) + 1) : native;
    };
    if (how == reading::binary32) {
        return in_order(decoding::binary32);
    }
    if (how == reading::ioft) {
        return in_order(decoding::ioft);
    }
    switch (size) {
    case 1:
        return is_signed ? decoding::signed8 : decoding::unsigned8;
    case 2:
        return in_order(is_signed ? decoding::signed16 : decoding::unsigned16);
    default:
        return in_order(is_signed ? decoding::signed32 : decoding::unsigned32);
    }
}

constexpr value_layout make_layout(reading how, std::uint8_t size, bool least_significant_first,
                                   bool is_signed, std::uint8_t fraction_bits) {
    return {size,
            double_power_of_two(-static_cast<int>(fraction_bits)),
            {decoder_of(how, size, is_signed, least_significant_first),
             decoder_of(how, size, is_signed, false), decoder_of(how, size, is_signed, true)},
            how,
            least_significant_first,
            is_signed,
            fraction_bits};
}
static_assert(SMC_BYTE_ORDER_OF_TYPE == 0 && SMC_BYTE_ORDER_MSB_FIRST == 1,
              "value_layout::decoder is indexed by the order");

inline constexpr value_layout no_type = make_layout(reading::integer, 0, false, false, 0);
inline constexpr std::uint8_t ioft_fraction_bits = 16;
inline constexpr double ioft_scale = double_power_of_two(-ioft_fraction_bits);

struct named_type {
    smc_value_type type;
    char code[5];
    value_layout layout;
};

// The types outside the family, in the order the formats table lists them.
inline constexpr named_type named_types[] = {
    {SMC_TYPE_UI8, "ui8 ", make_layout(reading::integer, 1, false, false, 0)},
    {SMC_TYPE_UI16, "ui16", make_layout(reading::integer, 2, false, false, 0)},
    {SMC_TYPE_UI32, "ui32", make_layout(reading::integer, 4, false, false, 0)},
    {SMC_TYPE_SI8, "si8 ", make_layout(reading::integer, 1, false, true, 0)},
    {SMC_TYPE_SI16, "si16", make_layout(reading::integer, 2, false, true, 0)},
    {SMC_TYPE_SI32, "si32", make_layout(reading::integer, 4, false, true, 0)},
    {SMC_TYPE_FLAG, "flag", make_layout(reading::flag, 1, false, false, 0)},
    {SMC_TYPE_FLT, "flt ", make_layout(reading::binary32, 4, true, true, 0)},
    {SMC_TYPE_IOFT, "ioft", make_layout(reading::ioft, 8, true, true, ioft_fraction_bits)},
};

constexpr std::uint32_t fourcc_of(const char (&code)[5]) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << byte_bits | static_cast<unsigned char>(code[i]);
    }
    return value;
}

constexpr bool constants_spell_their_codes() {
    for (const named_type &named : named_types) {
        if (named.type != fourcc_of(named.code)) {
            return false;
        }
    }
    return true;
}
static_assert(constants_spell_their_codes(), "a type's constant must be its code");

// The 31 codes of the family, indexed as family_index() gives.
inline constexpr char family_codes[][5] = {
    "fp1f", "fp2e", "fp3d", "fp4c", "fp5b", "fp6a", "fp79", "fp88", "fp97", "fpa6", "fpb5",
    "fpc4", "fpd3", "fpe2", "fpf1", "sp0f", "sp1e", "sp2d", "sp3c", "sp4b", "sp5a", "sp69",
    "sp78", "sp87", "sp96", "spa5", "spb4", "spc3", "spd2", "spe1", "spf0"};

// fp1f..fpf1 are 0..14 (X - 1), sp0f..spf0 15..30 (15 + X).
constexpr std::size_t family_index(std::uint32_t format) {
    const std::uint32_t integer_bits = (format >> SMC_FIXED_INTEGER_SHIFT) & SMC_FIXED_DIGIT_MASK;
    return (format & SMC_FIXED_SIGNED_FLAG) != 0 ? 15 + integer_bits : integer_bits - 1;
}

// The index-th type, as smc_value_type_at gives it: fp1f..fpf1 (X = index
// + 1), sp0f..spf0 (X = index - 15), then the others in their table's order.
[[gnu::always_inline]] constexpr smc_value_type type_at(std::size_t index) {
    constexpr std::size_t unsigned_count = 15;
    constexpr std::size_t family_count = std::size(family_codes);
    if (index < family_count) {
        const bool is_signed = index >= unsigned_count;
        const auto integer_bits =
            static_cast<std::uint32_t>(is_signed ? index - unsigned_count : index + 1);
        const std::uint32_t fraction_bits = (is_signed ? raw_bits - 1 : raw_bits) - integer_bits;
        return (is_signed ? SMC_FIXED_SIGNED_FLAG : 0U) | integer_bits << SMC_FIXED_INTEGER_SHIFT |
               fraction_bits;
    }
    if (index - family_count < std::size(named_types)) {
        return named_types[index - family_count].type;
    }
    return 0;
}

static_assert(SMC_VALUE_TYPE_COUNT == std::size(family_codes) + std::size(named_types));

constexpr bool family_comes_in_index_order() {
    for (std::size_t i = 0; i < std::size(family_codes); ++i) {
        if (!layout_of(type_at(i)).valid || family_index(type_at(i)) != i) {
            return false;
        }
    }
    return type_at(SMC_VALUE_TYPE_COUNT) == 0;
}
static_assert(family_comes_in_index_order(), "type_at must list the family as family_codes");

// Every type's facts, found by the type's value alone: a perfect hash,
// (type * type_multiplier) >> 26 in 32 bits, gives each of the types a slot
// of its own among 64, and the slot's entry confirms the type. A multiply, a
// shift, a load and a compare for every value function, whichever the type.
inline constexpr std::uint32_t type_multiplier = 0x51FB9AD5;
inline constexpr unsigned type_slot_bits = 6;
inline constexpr std::size_t type_slot_count = std::size_t{1} << type_slot_bits;

constexpr std::size_t type_slot(smc_value_type type) {
    return static_cast<std::uint32_t>(type * type_multiplier) >> (32 - type_slot_bits);
}

// A slot's facts in arrays of 8-byte items, so that each is a scaled index
// away from one base: the key the decoder reads first, the size it compares
// (a size_t, compared straight from memory), the scale, the rest.
struct type_key {
    smc_value_type type; // in an empty slot, a value that is no type
    decoding decoder[order_count];
};
static_assert(sizeof(type_key) == 8);

struct type_facts {
    reading how;
    bool least_significant_first;
    bool is_signed;
    std::uint8_t fraction_bits;
    std::uint8_t index; // as smc_value_type_at gives it
};

struct type_table {
    type_key keys[type_slot_count];
    std::size_t sizes[type_slot_count];
    double scales[type_slot_count];
    double value_scales[type_slot_count]; // decode_value's: scales over 2^16 for two bytes
    type_facts facts[type_slot_count];
};

// The layout of the index-th type, worked out once while compiling.
constexpr value_layout layout_at(std::size_t index) {
    const layout fixed = layout_of(type_at(index));
    if (fixed.valid) {
        return make_layout(reading::fixed, 2, false, fixed.is_signed,
                           static_cast<std::uint8_t>(fixed.fraction_bits));
    }
    return named_types[index - std::size(family_codes)].layout;
}

constexpr type_table make_type_table() {
    type_table table{};
    // An empty slot holds a value that is no type and hashes to another
    // slot, so that no lookup finds it: 0, or 1 in 0's own slot.
    for (std::size_t slot = 0; slot < type_slot_count; ++slot) {
        table.keys[slot] = {slot == type_slot(0) ? 1U : 0U, {}};
    }
    for (std::size_t i = 0; i < SMC_VALUE_TYPE_COUNT; ++i) {
        const std::size_t slot = type_slot(type_at(i));
        const value_layout found = layout_at(i);
        table.keys[slot] = {type_at(i), {found.decoder[0], found.decoder[1], found.decoder[2]}};
        table.sizes[slot] = found.size;
        table.scales[slot] = found.scale;
        table.value_scales[slot] =
            found.size == 2 ? found.scale * double_power_of_two(-raw_bits) : found.scale;
        table.facts[slot] = {found.how, found.least_significant_first, found.is_signed,
                             found.fraction_bits, static_cast<std::uint8_t>(i)};
    }
    return table;
}

inline constexpr type_table types_by_slot = make_type_table();

constexpr bool every_type_has_its_slot() {
    for (std::size_t i = 0; i < SMC_VALUE_TYPE_COUNT; ++i) {
        if (types_by_slot.keys[type_slot(type_at(i))].type != type_at(i)) {
            return false;
        }
    }
    return true;
}
static_assert(every_type_has_its_slot(), "two types share a slot: choose another multiplier");
static_assert(!layout_of(0).valid && !layout_of(1).valid && type_slot(0) != type_slot(1),
              "the empty slots' values must be no type, hashing to other slots");

// The slot of `type`, or type_slot_count for a value that is no type.
[[gnu::always_inline]] inline std::size_t slot_of(smc_value_type type) {
    const std::size_t slot = type_slot(type);
    return types_by_slot.keys[slot].type == type ? slot : type_slot_count;
}

[[gnu::always_inline]] inline value_layout value_layout_of(smc_value_type type) {
    const std::size_t slot = slot_of(type);
    if (slot == type_slot_count) {
        return no_type;
    }
    const type_key &key = types_by_slot.keys[slot];
    const type_facts &facts = types_by_slot.facts[slot];
    return {types_by_slot.sizes[slot],
            types_by_slot.scales[slot],
            {key.decoder[0], key.decoder[1], key.decoder[2]},
            facts.how,
            facts.least_significant_first,
            facts.is_signed,
            facts.fraction_bits};
}

// smc_value_type_parse, inlined into both parsers (flattened, with what it
// calls) so that neither calls a function: the library calls none at all.
[[gnu::always_inline]] inline int parse_value_type(const char *code, smc_value_type *type) {
    if (code == nullptr) {
        return 0;
    }
    // Four characters, or fewer standing for a code padded with blanks; the
    // string is never read past its terminator.
    constexpr std::size_t code_length = 4;
    std::size_t length = 0;
    while (length <= code_length && code[length] != '\0') {
        ++length;
    }
    if (length == 0 || length > code_length) {
        return 0;
    }
    // Chosen character by character, so that no compiler makes a memcpy call
    // of it: the library calls nothing.
    char padded[code_length];
    for (std::size_t i = 0; i < code_length; ++i) {
        padded[i] = i < length ? code[i] : ' ';
    }
    for (const named_type &named : named_types) {
        bool same = true;
        for (std::size_t i = 0; i < code_length; ++i) {
            same = same && named.code[i] == padded[i];
        }
        if (same) {
            if (type != nullptr) {
                *type = named.type;
            }
            return 1;
        }
    }
    const std::uint32_t format = format_of_code(code);
    if (format == 0) {
        return 0;
    }
    if (type != nullptr) {
        *type = format;
    }
    return 1;
}

// The layout of `type` with its bytes in `order`. A bad order leaves the
// layout valid and is reported through *good_order, so that each caller
// refuses a bad type before a bad order.
[[gnu::always_inline]] inline value_layout
ordered_layout_of(smc_value_type type, smc_byte_order order, bool *good_order) {
    value_layout layout = value_layout_of(type);
    *good_order = true;
    if (order == SMC_BYTE_ORDER_MSB_FIRST) {
        layout.least_significant_first = false;
    } else if (order == SMC_BYTE_ORDER_LSB_FIRST) {
        layout.least_significant_first = true;
    } else if (order != SMC_BYTE_ORDER_OF_TYPE) {
        *good_order = false;
    }
    return layout;
}

} // namespace

#endif // SMC_SRC_TYPE_TABLE_H
