// SPDX-License-Identifier: MIT
// The fixed-point family and the SMC's other numeric types, both ways.
//
// Decoding converts the integer reading of the bits to float or double
// (exact: at most 32 significant bits, but for ioft's 64) and multiplies by
// 2^-Y (exact as well), so no result is rounded but the widest ioft values,
// which are rounded with integer arithmetic. Encoding scales by 2^Y (exact,
// short of overflow) and rounds with integer arithmetic and comparisons only,
// so the rounding mode never enters; no value reaches a float-to-integer
// conversion outside the integer's range. flt is rounded from the double's
// bits the same way.

#include <smc_format.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <type_traits>

namespace {

constexpr int raw_bits = 16;
constexpr std::uint32_t sign_bit = 1U << (raw_bits - 1);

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

constexpr layout sp78 = {true, true, SMC_SP78_FRACTION_BITS};
constexpr layout fpe2 = {true, false, SMC_FPE2_FRACTION_BITS};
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
std::uint32_t format_of_code(const char *code) {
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

float smc_sp78_to_celsius(uint16_t raw) { return decode(sp78, raw); }

float smc_fpe2_to_rpm(uint16_t raw) { return decode(fpe2, raw); }

int smc_fixed_format_parse(const char *type, smc_fixed_format *format) {
    if (type == nullptr) {
        return 0;
    }
    const std::uint32_t found = format_of_code(type);
    if (found == 0) {
        return 0;
    }
    if (format != nullptr) {
        *format = static_cast<smc_fixed_format>(found);
    }
    return 1;
}

int smc_fixed_format_from_fourcc(uint32_t code, smc_fixed_format *format) {
    constexpr int char_bits = 8;
    const char type[] = {static_cast<char>(code >> (3 * char_bits)),
                         static_cast<char>(code >> (2 * char_bits)),
                         static_cast<char>(code >> char_bits), static_cast<char>(code), '\0'};
    return smc_fixed_format_parse(type, format);
}

float smc_fixed_decode(smc_fixed_format format, uint16_t raw) {
    const layout found = layout_of(format);
    if (!found.valid) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return decode(found, raw);
}

smc_encode_result smc_fixed_encode(smc_fixed_format format, double value, uint16_t *raw) {
    const layout found = layout_of(format);
    if (!found.valid) {
        return SMC_ENCODE_BAD_FORMAT;
    }
    return encode(found, value, raw);
}

smc_encode_result smc_celsius_to_sp78(double celsius, uint16_t *raw) {
    return encode(sp78, celsius, raw);
}

smc_encode_result smc_rpm_to_fpe2(double rpm, uint16_t *raw) { return encode(fpe2, rpm, raw); }

uint16_t smc_raw_from_bytes(const uint8_t bytes[2]) {
    if (bytes == nullptr) {
        return 0;
    }
    constexpr int byte_bits = 8;
    return static_cast<uint16_t>(bytes[0] << byte_bits | bytes[1]);
}

void smc_raw_to_bytes(uint16_t raw, uint8_t bytes[2]) {
    if (bytes == nullptr) {
        return;
    }
    constexpr int byte_bits = 8;
    bytes[0] = static_cast<uint8_t>(raw >> byte_bits);
    bytes[1] = static_cast<uint8_t>(raw);
}

int smc_fixed_decode_many(smc_fixed_format format, const uint16_t *raw, float *values,
                          size_t count) {
    const layout found = layout_of(format);
    if (!found.valid || (count != 0 && (raw == nullptr || values == nullptr))) {
        return 0;
    }
    // The same conversion as decode(), with the sign chosen once, so that
    // each loop is a straight line the compiler can vectorize.
    const float scale = float_power_of_two(-static_cast<int>(found.fraction_bits));
    if (found.is_signed) {
        for (size_t i = 0; i < count; ++i) {
            values[i] = static_cast<float>(static_cast<std::int16_t>(raw[i])) * scale;
        }
    } else {
        for (size_t i = 0; i < count; ++i) {
            values[i] = static_cast<float>(raw[i]) * scale;
        }
    }
    return 1;
}

namespace {

// The value types' helpers are inlined into every function that uses them,
// the unordered and the ordered alike, so that no function of the library
// calls another.
constexpr int byte_bits = 8;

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

constexpr std::size_t order_count = SMC_BYTE_ORDER_LSB_FIRST + 1;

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

constexpr value_layout no_type = make_layout(reading::integer, 0, false, false, 0);
constexpr std::uint8_t ioft_fraction_bits = 16;
constexpr double ioft_scale = double_power_of_two(-ioft_fraction_bits);

struct named_type {
    smc_value_type type;
    char code[5];
    value_layout layout;
};

// The types outside the family, in the order the formats table lists them.
constexpr named_type named_types[] = {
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
constexpr char family_codes[][5] = {"fp1f", "fp2e", "fp3d", "fp4c", "fp5b", "fp6a", "fp79", "fp88",
                                    "fp97", "fpa6", "fpb5", "fpc4", "fpd3", "fpe2", "fpf1", "sp0f",
                                    "sp1e", "sp2d", "sp3c", "sp4b", "sp5a", "sp69", "sp78", "sp87",
                                    "sp96", "spa5", "spb4", "spc3", "spd2", "spe1", "spf0"};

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
constexpr std::uint32_t type_multiplier = 0x51FB9AD5;
constexpr unsigned type_slot_bits = 6;
constexpr std::size_t type_slot_count = std::size_t{1} << type_slot_bits;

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

constexpr type_table types_by_slot = make_type_table();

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

constexpr bool machine_is_lsb_first = std::endian::native == std::endian::little;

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
    // The float's last place: 2^(exponent - 23) for normals, 2^-149 below.
    const bool normal = exponent >= float_lowest_normal_exponent;
    const int last_place = normal ? exponent - float_mantissa_bits
                                  : float_lowest_normal_exponent - float_mantissa_bits;
    const int shift = last_place - (exponent - double_mantissa_bits); // 29 to 53 and beyond
    constexpr int widest_shift = double_mantissa_bits + 1;
    if (shift > widest_shift) { // below half the least float
        *bits = sign;
        return SMC_ENCODE_ROUNDED;
    }
    const std::uint64_t dropped = significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    std::uint64_t kept = significand >> shift;
    if (dropped > half || (dropped == half && (kept & 1) != 0)) {
        ++kept;
    }
    // A carry out of the significand moves into the exponent by itself.
    std::uint32_t magnitude = static_cast<std::uint32_t>(kept);
    if (normal) {
        magnitude += static_cast<std::uint32_t>(exponent + float_bias - 1) << float_mantissa_bits;
    }
    if (magnitude >= infinity_bits) {
        *bits = sign | largest_bits;
        return SMC_ENCODE_CLAMPED;
    }
    *bits = sign | magnitude;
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

[[gnu::always_inline]] inline bool fits(const value_layout &layout, std::uint64_t raw) {
    return layout.size >= sizeof raw || raw >> (byte_bits * layout.size) == 0;
}

} // namespace

namespace {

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

} // namespace

[[gnu::flatten]] int smc_value_type_parse(const char *code, smc_value_type *type) {
    return parse_value_type(code, type);
}

[[gnu::flatten]] int smc_value_type_from_fourcc(uint32_t code, smc_value_type *type) {
    const char characters[] = {static_cast<char>(code >> (3 * byte_bits)),
                               static_cast<char>(code >> (2 * byte_bits)),
                               static_cast<char>(code >> byte_bits), static_cast<char>(code), '\0'};
    for (int i = 0; i < 4; ++i) {
        if (characters[i] == '\0') {
            return 0;
        }
    }
    return parse_value_type(characters, type);
}

size_t smc_value_type_size(smc_value_type type) { return value_layout_of(type).size; }

const char *smc_value_type_code(smc_value_type type) {
    const std::size_t slot = slot_of(type);
    if (slot == type_slot_count) {
        return nullptr;
    }
    constexpr std::size_t family_count = std::size(family_codes);
    const std::size_t index = types_by_slot.facts[slot].index;
    return index < family_count ? family_codes[index] : named_types[index - family_count].code;
}

smc_value_type smc_value_type_at(size_t index) { return type_at(index); }

int smc_value_type_is_signed(smc_value_type type) {
    return value_layout_of(type).is_signed ? 1 : 0;
}

int smc_value_type_range(smc_value_type type, double *lowest, double *highest) {
    const value_layout layout = value_layout_of(type);
    if (layout.size == 0) {
        return 0;
    }
    double low = 0;
    double high = 0;
    if (layout.how == reading::binary32) {
        high = std::numeric_limits<float>::max();
        low = -high;
    } else {
        // The ends' readings convert exactly, but ioft's highest, 2^63 - 1:
        // the doubles below 2^63 are 2^10 apart, so the largest of them that
        // is no more is 2^63 - 2^10.
        constexpr std::int64_t ioft_double_gap = 1024;
        const reading_range limits = reading_range_of(layout);
        const std::int64_t top =
            layout.how == reading::ioft ? limits.highest - (ioft_double_gap - 1) : limits.highest;
        const double scale = double_power_of_two(-static_cast<int>(layout.fraction_bits));
        low = static_cast<double>(limits.lowest) * scale;
        high = static_cast<double>(top) * scale;
    }
    if (lowest != nullptr) {
        *lowest = low;
    }
    if (highest != nullptr) {
        *highest = high;
    }
    return 1;
}

double smc_value_type_resolution(smc_value_type type) {
    const value_layout layout = value_layout_of(type);
    if (layout.size == 0 || layout.how == reading::binary32) {
        return 0;
    }
    return double_power_of_two(-static_cast<int>(layout.fraction_bits));
}

unsigned smc_value_type_fraction_bits(smc_value_type type) {
    // flt's table entry holds 0 as well, and so does no type's.
    return value_layout_of(type).fraction_bits;
}

int smc_value_type_is_fixed_point(smc_value_type type) {
    const value_layout layout = value_layout_of(type);
    return layout.size != 0 && layout.how == reading::fixed ? 1 : 0;
}

namespace {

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

smc_byte_order smc_value_type_byte_order(smc_value_type type) {
    const value_layout layout = value_layout_of(type);
    if (layout.size == 0) {
        return SMC_BYTE_ORDER_OF_TYPE;
    }
    return layout.least_significant_first ? SMC_BYTE_ORDER_LSB_FIRST : SMC_BYTE_ORDER_MSB_FIRST;
}

namespace {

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

[[gnu::always_inline]] inline smc_encode_result encode_bytes(const value_layout &layout,
                                                             bool good_order, double value,
                                                             uint8_t *bytes, size_t size) {
    if (layout.size == 0) {
        return SMC_ENCODE_BAD_FORMAT;
    }
    if (!good_order) {
        return SMC_ENCODE_BAD_ORDER;
    }
    if (size != layout.size) {
        return SMC_ENCODE_BAD_SIZE;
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

} // namespace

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
constexpr std::size_t decimal_kept_digits = 128;
constexpr std::size_t big_words = 24;
constexpr int word_bits = 32;

// Where a remainder lies against half of its divisor.
enum class rounding_class : std::uint8_t { none, below_half, half, above_half };

// A nonnegative integer, least significant word first. Only words[0..length)
// are read, and no loop stores zeros in bulk: a compiler would make a call
// of memset of it.
struct big_integer {
    std::uint32_t words[big_words];
    std::size_t length; // no zero word at the top: 0 for zero
};

[[gnu::always_inline]] inline void big_set(big_integer &number, std::uint32_t value) {
    number.words[0] = value;
    number.length = value != 0 ? 1 : 0;
}

// number = number * factor + addend, for a nonzero factor.
[[gnu::always_inline]] inline void big_multiply_add(big_integer &number, std::uint32_t factor,
                                                    std::uint32_t addend) {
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
constexpr std::uint32_t powers_of_five[] = {1,       5,        25,        125,       625,
                                            3125,    15625,    78125,     390625,    1953125,
                                            9765625, 48828125, 244140625, 1220703125};
constexpr std::uint32_t powers_of_ten[] = {1,      10,      100,      1000,      10000,
                                           100000, 1000000, 10000000, 100000000, 1000000000};

[[gnu::always_inline]] inline void big_multiply_by_power_of_five(big_integer &number,
                                                                 std::int64_t exponent) {
    for (; exponent >= 13; exponent -= 13) {
        big_multiply_add(number, powers_of_five[13], 0);
    }
    big_multiply_add(number, powers_of_five[exponent], 0);
}

[[gnu::always_inline]] inline void big_multiply_by_power_of_two(big_integer &number,
                                                                std::int64_t exponent) {
    constexpr int widest = word_bits - 1;
    for (; exponent >= widest; exponent -= widest) {
        big_multiply_add(number, std::uint32_t{1} << widest, 0);
    }
    big_multiply_add(number, std::uint32_t{1} << exponent, 0);
}

// -1, 0 or 1 as a is below, equal to or above b.
[[gnu::always_inline]] inline int big_compare(const big_integer &a, const big_integer &b) {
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

[[gnu::always_inline]] inline void big_trim(big_integer &number) {
    while (number.length > 0 && number.words[number.length - 1] == 0) {
        --number.length;
    }
}

// a -= b, for a >= b.
[[gnu::always_inline]] inline void big_subtract(big_integer &a, const big_integer &b) {
    std::uint32_t borrow = 0;
    for (std::size_t i = 0; i < a.length; ++i) {
        const std::uint64_t taken = std::uint64_t{i < b.length ? b.words[i] : 0U} + borrow;
        borrow = a.words[i] < taken ? 1 : 0;
        a.words[i] = static_cast<std::uint32_t>(a.words[i] - taken);
    }
    big_trim(a);
}

[[gnu::always_inline]] inline void big_halve(big_integer &number) {
    for (std::size_t i = 0; i < number.length; ++i) {
        const std::uint32_t above = i + 1 < number.length ? number.words[i + 1] : 0U;
        number.words[i] = number.words[i] >> 1 | above << (word_bits - 1);
    }
    big_trim(number);
}

[[gnu::always_inline]] inline std::int64_t big_bit_length(const big_integer &number) {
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
[[gnu::always_inline]] inline void big_divide(big_integer &numerator, big_integer &denominator,
                                              big_quotient &result) {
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
    big_integer digits;
};

// Counts and exponents saturate here: no text is long enough to reach it,
// and an exponent beyond it puts any decimal far outside or below every
// type, as it would at its own size.
constexpr std::int64_t count_limit = std::int64_t{1} << 60;
constexpr std::int64_t exponent_limit = std::int64_t{1} << 61;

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

// Reads [+-] (nan | inf | infinity, in any case) or [+-] digits [. digits]
// [(e | E) [+-] digits], at least one digit before the exponent.
[[gnu::always_inline]] inline void read_decimal_text(const char *text, std::size_t length,
                                                     decimal &read) {
    read.kind = decimal_kind::bad;
    read.negative = false;
    read.dropped_nonzero = false;
    read.point = 0;
    read.kept = 0;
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
[[gnu::always_inline]] inline void scaled_decimal_quotient(decimal &read, std::int64_t scale,
                                                           big_quotient &scaled) {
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

// The nearest integer reading, ties to even, of a type that is an integer
// over 2^fraction_bits: the decimal's value times 2^fraction_bits, clamped.
[[gnu::always_inline]] inline smc_encode_result
encode_decimal_integer(const value_layout &layout, decimal &read, std::uint64_t *raw) {
    const reading_range limits = reading_range_of(layout);
    // Every type's range lies within 10^15 of zero; below 10^-6, times 2^16
    // or less, a value stays under a half.
    constexpr std::int64_t highest_point = 15;
    constexpr std::int64_t lowest_point = -6;
    constexpr std::uint64_t two_to_63 = std::uint64_t{1} << 63;
    bool beyond = read.kind == decimal_kind::infinity;
    std::uint64_t magnitude = 0;
    rounding_class fraction = rounding_class::none;
    if (read.kind == decimal_kind::finite) {
        if (read.point > highest_point) {
            beyond = true;
        } else if (read.point <= lowest_point) {
            fraction = rounding_class::below_half;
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
        nearest = read.negative ? limits.lowest : limits.highest;
        result = SMC_ENCODE_CLAMPED;
    } else if (read.negative) {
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

// The binary32 bits nearest to the decimal, ties to even, as encode_binary32
// rounds a double: a finite value from the largest float plus half a unit
// in its last place on takes the largest float of its sign.
[[gnu::always_inline]] inline smc_encode_result encode_decimal_binary32(decimal &read,
                                                                        std::uint64_t *raw) {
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
    const std::int64_t width = std::bit_width(bits_before_point);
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

[[gnu::always_inline]] inline smc_encode_result encode_decimal(const value_layout &layout,
                                                               bool good_order, const char *text,
                                                               std::size_t length, uint8_t *bytes,
                                                               std::size_t size) {
    if (layout.size == 0) {
        return SMC_ENCODE_BAD_FORMAT;
    }
    if (!good_order) {
        return SMC_ENCODE_BAD_ORDER;
    }
    if (size != layout.size) {
        return SMC_ENCODE_BAD_SIZE;
    }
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

} // namespace

smc_decode_result smc_value_decode_ordered(smc_value_type type, smc_byte_order order,
                                           const uint8_t *bytes, size_t size, double *value) {
    return decode_bytes(type, order, bytes, size, value);
}

smc_encode_result smc_value_encode_ordered(smc_value_type type, smc_byte_order order, double value,
                                           uint8_t *bytes, size_t size) {
    bool good_order = false;
    const value_layout layout = ordered_layout_of(type, order, &good_order);
    return encode_bytes(layout, good_order, value, bytes, size);
}

smc_encode_result smc_value_encode_decimal(smc_value_type type, smc_byte_order order,
                                           const char *text, size_t length, uint8_t *bytes,
                                           size_t size) {
    bool good_order = false;
    const value_layout layout = ordered_layout_of(type, order, &good_order);
    return encode_decimal(layout, good_order, text, length, bytes, size);
}

int smc_value_raw_from_bytes_ordered(smc_value_type type, smc_byte_order order,
                                     const uint8_t *bytes, size_t size, uint64_t *raw) {
    bool good_order = false;
    const value_layout layout = ordered_layout_of(type, order, &good_order);
    return raw_from_bytes(layout, good_order, bytes, size, raw);
}

int smc_value_raw_to_bytes_ordered(smc_value_type type, smc_byte_order order, uint64_t raw,
                                   uint8_t *bytes, size_t size) {
    bool good_order = false;
    const value_layout layout = ordered_layout_of(type, order, &good_order);
    return raw_to_bytes(layout, good_order, raw, bytes, size);
}

smc_decode_result smc_value_decode(smc_value_type type, const uint8_t *bytes, size_t size,
                                   double *value) {
    return decode_bytes(type, SMC_BYTE_ORDER_OF_TYPE, bytes, size, value);
}

smc_encode_result smc_value_encode(smc_value_type type, double value, uint8_t *bytes, size_t size) {
    return encode_bytes(value_layout_of(type), true, value, bytes, size);
}

int smc_value_raw_from_bytes(smc_value_type type, const uint8_t *bytes, size_t size,
                             uint64_t *raw) {
    return raw_from_bytes(value_layout_of(type), true, bytes, size, raw);
}

int smc_value_raw_to_bytes(smc_value_type type, uint64_t raw, uint8_t *bytes, size_t size) {
    return raw_to_bytes(value_layout_of(type), true, raw, bytes, size);
}

namespace {

// values[i] = the i-th value of `bytes`, each read as decode_value reads
// one, in one straight loop for the decoder, which compilers vectorize.
template <typename Value, typename Integer, bool Swapped>
[[gnu::always_inline]] inline void decode_integers(const uint8_t *bytes, std::size_t count,
                                                   Value *values, double scale) {
    const auto scale_of_value = static_cast<Value>(scale); // a power of two: exact
    for (std::size_t i = 0; i < count; ++i) {
        const Integer integer = load<Integer, Swapped>(bytes + i * sizeof(Integer));
        if constexpr (sizeof(Integer) == sizeof(std::int64_t)) {
            values[i] = nearest_double(integer) * scale;
        } else {
            values[i] = static_cast<Value>(integer) * scale_of_value;
        }
    }
}

template <typename Value, bool Swapped>
[[gnu::always_inline]] inline void decode_binary32s(const uint8_t *bytes, std::size_t count,
                                                    Value *values) {
    for (std::size_t i = 0; i < count; ++i) {
        values[i] = std::bit_cast<float>(load<std::uint32_t, Swapped>(bytes + i * 4));
    }
}

// Whether a float holds every value of a type that `decoder` reads.
constexpr bool fits_float(decoding decoder) {
    return decoder != decoding::unsigned32 && decoder != decoding::unsigned32_swapped &&
           decoder != decoding::signed32 && decoder != decoding::signed32_swapped &&
           decoder != decoding::ioft && decoder != decoding::ioft_swapped;
}

template <typename Value>
[[gnu::always_inline]] inline int decode_many(smc_value_type type, smc_byte_order order,
                                              const uint8_t *bytes, std::size_t count,
                                              Value *values) {
    const std::size_t slot = type_slot(type);
    if (types_by_slot.keys[slot].type != type || order >= order_count ||
        (count != 0 && (bytes == nullptr || values == nullptr))) {
        return 0;
    }
    const decoding decoder = types_by_slot.keys[slot].decoder[order];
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

int smc_value_decode_many_float(smc_value_type type, smc_byte_order order, const uint8_t *bytes,
                                size_t count, float *values) {
    return decode_many(type, order, bytes, count, values);
}

int smc_value_decode_many_double(smc_value_type type, smc_byte_order order, const uint8_t *bytes,
                                 size_t count, double *values) {
    return decode_many(type, order, bytes, count, values);
}
