// SPDX-License-Identifier: MIT
// The facts the library gives of each type: the list of types in order, and
// each one's sign, range, resolution and fraction bits, and whether it is
// of the fixed-point family, against a table written out by
// hand; then against the codec itself, whose clamping must agree with the
// range. Which values are types at all, over a wide sweep; the no-type
// refusals of every function are checked in value_type_test.cpp.

#include "check.h"
#include "rounding_modes.h"

#include <smc_format.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

struct type_facts {
    const char *code;
    bool is_signed;
    double lowest;
    double highest;
    double resolution;
    unsigned fraction_bits;
    bool is_fixed_point;
};

constexpr double largest_float = 0x1.fffffep127;

// Every type in the order smc_value_type_at gives them.
// clang-format off
constexpr type_facts facts[] = {
    {"fp1f", false,      0.0,     0x1p1 - 0x1p-15, 0x1p-15, 15, true },
    {"fp2e", false,      0.0,     0x1p2 - 0x1p-14, 0x1p-14, 14, true },
    {"fp3d", false,      0.0,     0x1p3 - 0x1p-13, 0x1p-13, 13, true },
    {"fp4c", false,      0.0,     0x1p4 - 0x1p-12, 0x1p-12, 12, true },
    {"fp5b", false,      0.0,     0x1p5 - 0x1p-11, 0x1p-11, 11, true },
    {"fp6a", false,      0.0,     0x1p6 - 0x1p-10, 0x1p-10, 10, true },
    {"fp79", false,      0.0,     0x1p7 - 0x1p-9,  0x1p-9,  9, true },
    {"fp88", false,      0.0,     255.99609375,    0x1p-8,  8, true },
    {"fp97", false,      0.0,     0x1p9 - 0x1p-7,  0x1p-7,  7, true },
    {"fpa6", false,      0.0,     0x1p10 - 0x1p-6, 0x1p-6,  6, true },
    {"fpb5", false,      0.0,     0x1p11 - 0x1p-5, 0x1p-5,  5, true },
    {"fpc4", false,      0.0,     0x1p12 - 0x1p-4, 0x1p-4,  4, true },
    {"fpd3", false,      0.0,     0x1p13 - 0x1p-3, 0x1p-3,  3, true },
    {"fpe2", false,      0.0,     16383.75,        0.25,  2, true },
    {"fpf1", false,      0.0,     32767.5,         0.5,  1, true },
    {"sp0f", true,      -1.0,     1.0 - 0x1p-15,   0x1p-15, 15, true },
    {"sp1e", true,      -2.0,     2.0 - 0x1p-14,   0x1p-14, 14, true },
    {"sp2d", true,      -4.0,     4.0 - 0x1p-13,   0x1p-13, 13, true },
    {"sp3c", true,      -8.0,     8.0 - 0x1p-12,   0x1p-12, 12, true },
    {"sp4b", true,     -16.0,    16.0 - 0x1p-11,   0x1p-11, 11, true },
    {"sp5a", true,     -32.0,    32.0 - 0x1p-10,   0x1p-10, 10, true },
    {"sp69", true,     -64.0,    64.0 - 0x1p-9,    0x1p-9,  9, true },
    {"sp78", true,    -128.0,     127.99609375,    0x1p-8,  8, true },
    {"sp87", true,    -256.0,   256.0 - 0x1p-7,    0x1p-7,  7, true },
    {"sp96", true,    -512.0,   512.0 - 0x1p-6,    0x1p-6,  6, true },
    {"spa5", true,   -1024.0,  1024.0 - 0x1p-5,    0x1p-5,  5, true },
    {"spb4", true,   -2048.0,  2048.0 - 0x1p-4,    0x1p-4,  4, true },
    {"spc3", true,   -4096.0,  4096.0 - 0x1p-3,    0x1p-3,  3, true },
    {"spd2", true,   -8192.0,  8192.0 - 0x1p-2,    0x1p-2,  2, true },
    {"spe1", true,  -16384.0,       16383.5,       0.5,  1, true },
    {"spf0", true,  -32768.0,       32767.0,       1.0,  0, true },
    {"ui8 ", false,      0.0,         255.0,       1.0,  0, false},
    {"ui16", false,      0.0,       65535.0,       1.0,  0, false},
    {"ui32", false,      0.0,  4294967295.0,       1.0,  0, false},
    {"si8 ", true,    -128.0,         127.0,       1.0,  0, false},
    {"si16", true,  -32768.0,       32767.0,       1.0,  0, false},
    {"si32", true, -2147483648.0, 2147483647.0,    1.0,  0, false},
    {"flag", false,      0.0,           1.0,       1.0,  0, false},
    {"flt ", true, -largest_float, largest_float,  0.0,  0, false},
    {"ioft", true,   -0x1p47,  0x1p47 - 0x1p-6,    0x1p-16, 16, false},
};
// clang-format on
static_assert(std::size(facts) == SMC_VALUE_TYPE_COUNT);

// The same double, bit for bit: 0.0 is not -0.0.
bool same_double(double actual, double expected) {
    return std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected);
}

void check_type_at(std::size_t index, const char *mode) {
    const type_facts &expected = facts[index];
    const smc_value_type type = smc_value_type_at(index);
    const char *const code = smc_value_type_code(type);
    CHECK(code != nullptr && std::strcmp(code, expected.code) == 0,
          "type %zu is 0x%08X (%s), not %s", index, static_cast<unsigned>(type),
          code != nullptr ? code : "no type", expected.code);
    const int is_signed = smc_value_type_is_signed(type);
    CHECK(is_signed == (expected.is_signed ? 1 : 0), "%s: is_signed gives %d", code, is_signed);
    double lowest = 0;
    double highest = 0;
    const int ranged = smc_value_type_range(type, &lowest, &highest);
    CHECK(ranged == 1 && same_double(lowest, expected.lowest) &&
              same_double(highest, expected.highest),
          "%s, rounding %s: range gives %d, %a to %a, not %a to %a", code, mode, ranged, lowest,
          highest, expected.lowest, expected.highest);
    const double resolution = smc_value_type_resolution(type);
    CHECK(same_double(resolution, expected.resolution), "%s, rounding %s: resolution %a, not %a",
          code, mode, resolution, expected.resolution);
    const unsigned fraction_bits = smc_value_type_fraction_bits(type);
    CHECK(fraction_bits == expected.fraction_bits, "%s: %u fraction bits, not %u", code,
          fraction_bits, expected.fraction_bits);
    const int is_fixed_point = smc_value_type_is_fixed_point(type);
    CHECK(is_fixed_point == (expected.is_fixed_point ? 1 : 0), "%s: is_fixed_point gives %d", code,
          is_fixed_point);
}

void check_past_the_list() {
    for (const std::size_t index :
         {std::size_t{SMC_VALUE_TYPE_COUNT}, std::size_t{41}, std::size_t{0x10000}, SIZE_MAX}) {
        const smc_value_type type = smc_value_type_at(index);
        CHECK(type == 0, "index %zu gives type 0x%08X", index, static_cast<unsigned>(type));
    }
}

// Whether `value` is one of the listed types.
bool is_listed(std::uint32_t value) {
    for (std::size_t index = 0; index < SMC_VALUE_TYPE_COUNT; ++index) {
        if (smc_value_type_at(index) == value) {
            return true;
        }
    }
    return false;
}

// A value is a type to every function exactly when it is listed: every value
// below 2^17 (the family's codes and their neighbours, 0 and 1 among them),
// and each listed type with any one of its bits flipped or any one of its
// bytes set to each of 256 values, which share many a type's place in
// whatever table finds it.
void check_only_listed_types() {
    const auto check_value = [](std::uint32_t value) {
        const bool listed = is_listed(value);
        const std::size_t size = smc_value_type_size(value);
        const char *const code = smc_value_type_code(value);
        std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
        const smc_decode_result decoded =
            smc_value_decode(value, bytes, size != 0 ? size : 1, nullptr);
        const bool as_type = size != 0 && code != nullptr && decoded == SMC_DECODE_OK;
        const bool refused = size == 0 && code == nullptr && decoded == SMC_DECODE_BAD_TYPE &&
                             smc_value_type_fraction_bits(value) == 0 &&
                             smc_value_type_is_fixed_point(value) == 0;
        CHECK(listed ? as_type : refused, "0x%08X, %s: size %zu, code %s, decode result %d",
              static_cast<unsigned>(value), listed ? "a type" : "no type", size,
              code != nullptr ? code : "none", static_cast<int>(decoded));
    };
    constexpr std::uint32_t swept = 1U << 17;
    for (std::uint32_t value = 0; value < swept; ++value) {
        check_value(value);
    }
    constexpr unsigned type_bits = 32;
    for (std::size_t index = 0; index < SMC_VALUE_TYPE_COUNT; ++index) {
        const smc_value_type type = smc_value_type_at(index);
        for (unsigned bit = 0; bit < type_bits; ++bit) {
            check_value(type ^ (1U << bit));
        }
        for (unsigned shift = 0; shift < type_bits; shift += 8) {
            for (std::uint32_t byte = 0; byte < 256; ++byte) {
                check_value((type & ~(0xFFU << shift)) | byte << shift);
            }
        }
    }
}

// Either end alone.
void check_one_end(const type_facts &expected, smc_value_type type) {
    constexpr double untouched = 12345.678;
    double lowest = untouched;
    double highest = untouched;
    CHECK(smc_value_type_range(type, &lowest, nullptr) == 1 && same_double(lowest, expected.lowest),
          "%s: lowest alone gives %a", expected.code, lowest);
    CHECK(smc_value_type_range(type, nullptr, &highest) == 1 &&
              same_double(highest, expected.highest),
          "%s: highest alone gives %a", expected.code, highest);
    CHECK(smc_value_type_range(type, nullptr, nullptr) == 1, "%s: no ends refused", expected.code);
}

// The ends encode exactly and decode back to themselves; one step beyond
// clamps (flt: the next double, which rounds to the end: its values are not
// evenly spaced). ioft's ends plus or minus 2^-16 are no doubles; the next
// doubles lie beyond.
void check_against_codec(const type_facts &expected, smc_value_type type) {
    const std::size_t size = smc_value_type_size(type);
    for (const double end : {expected.lowest, expected.highest}) {
        std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
        const smc_encode_result encoded = smc_value_encode(type, end, bytes, size);
        double decoded = 0;
        CHECK(encoded == SMC_ENCODE_EXACT &&
                  smc_value_decode(type, bytes, size, &decoded) == SMC_DECODE_OK &&
                  same_double(decoded, end),
              "%s: end %a encodes with result %d and decodes to %a", expected.code, end,
              static_cast<int>(encoded), decoded);
    }
    // A step beyond `end` towards `away`, or the next double where the step
    // is none or too small for a double.
    const double step = expected.resolution;
    const auto beyond_end = [step](double end, double away) {
        const double stepped = away < 0 ? end - step : end + step;
        return stepped != end ? stepped : std::nextafter(end, away);
    };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const double below = beyond_end(expected.lowest, -infinity);
    const double above = beyond_end(expected.highest, infinity);
    const smc_encode_result expected_beyond = step != 0 ? SMC_ENCODE_CLAMPED : SMC_ENCODE_ROUNDED;
    for (const double beyond : {below, above}) {
        const smc_encode_result encoded = smc_value_encode(type, beyond, nullptr, size);
        CHECK(encoded == expected_beyond, "%s: %a beyond an end encodes with result %d",
              expected.code, beyond, static_cast<int>(encoded));
    }
}

} // namespace

int main() {
    // Built from bits and exact conversions: the same in every rounding mode.
    for (const rounding_mode &mode : rounding_modes) {
        std::fesetround(mode.mode);
        for (std::size_t index = 0; index < std::size(facts); ++index) {
            check_type_at(index, mode.name);
        }
    }
    std::fesetround(FE_TONEAREST);
    check_past_the_list();
    check_only_listed_types();
    for (std::size_t index = 0; index < std::size(facts); ++index) {
        check_one_end(facts[index], smc_value_type_at(index));
        check_against_codec(facts[index], smc_value_type_at(index));
    }
    return check_status();
}
