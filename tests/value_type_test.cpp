// SPDX-License-Identifier: MIT
// The SMC's value types through smc_value_decode and smc_value_encode, and
// what surrounds them: the type codes and sizes, the raw bits, the refusals
// and the batch decoder of the family.
//
// The oracles are what defines each type, not the library's arithmetic.
// Every value of the 1- and 2-byte types is walked up its ladder
// (tests/family.h, tests/value_types.h), both ways, with the points a
// quarter, a half and three quarters of a step above it; ui32 and si32 take
// their ends and pseudo-random steps. flt is the machine's own binary32
// reading and its (float) conversion; ioft's widest values decode as the
// machine converts an int64 to double. The conversions run under each of
// the four rounding modes against expectations made beforehand in
// to-nearest mode, so that no result may follow the mode.

#include "check.h"
#include "family.h"
#include "rounding_modes.h"
#include "value_types.h"

#include <smc_format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double largest_double = std::numeric_limits<double>::max();
constexpr double smallest_normal = std::numeric_limits<double>::min();
constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();
constexpr double largest_float = 0x1.fffffep127;
constexpr double float_overflow = 0x1p128 - 0x1p103; // the largest float plus half its last place

// What a refused call must leave as it found it.
constexpr std::uint8_t untouched_byte = 0xA5;
constexpr double untouched_value = 12345.678;
constexpr std::uint64_t untouched_raw = 0xDEADBEEFDEADBEEF;
constexpr smc_value_type untouched_type = 0xBEEF;

// Room for any value and more, so that a write past the size shows.
constexpr std::size_t buffer_size = 16;
static_assert(buffer_size > SMC_VALUE_MAX_SIZE);

// The type code as the SMC's key information holds it.
constexpr std::uint32_t fourcc(const char *code) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value = value << 8 | static_cast<unsigned char>(code[i]);
    }
    return value;
}

// Every type: the 31 formats of the family, then the others.
constexpr std::array<value_type_member, std::size(family) + std::size(named_types)> all_types = [] {
    std::array<value_type_member, std::size(family) + std::size(named_types)> types{};
    std::size_t next = 0;
    for (const family_member &member : family) {
        types[next++] = {member.code, static_cast<smc_value_type>(member.format), 2};
    }
    for (const value_type_member &member : named_types) {
        types[next++] = member;
    }
    return types;
}();

const value_type_member *member_of(smc_value_type type) {
    for (const value_type_member &member : all_types) {
        if (member.type == type) {
            return &member;
        }
    }
    return nullptr;
}

std::size_t size_of(smc_value_type type) {
    const value_type_member *member = member_of(type);
    return member != nullptr ? member->size : 0;
}

const char *code_of(smc_value_type type) {
    const value_type_member *member = member_of(type);
    return member != nullptr ? member->code : "(no type)";
}

// The bytes as text, "00 00 F0 41", in one of four buffers taken in turn so
// that one message can show several.
const char *shown(const std::uint8_t *bytes, std::size_t size) {
    static char texts[4][3 * buffer_size + 1];
    static int next = 0;
    char *const text = texts[next];
    next = (next + 1) % 4;
    char *out = text;
    for (std::size_t i = 0; i < size && i < buffer_size; ++i) {
        if (i != 0) {
            *out++ = ' ';
        }
        *out++ = "0123456789ABCDEF"[bytes[i] >> 4];
        *out++ = "0123456789ABCDEF"[bytes[i] & 0xF];
    }
    *out = '\0';
    return text;
}

void put_most_significant_first(std::uint64_t raw, std::size_t size, std::uint8_t *bytes) {
    for (std::size_t i = 0; i < size; ++i) {
        bytes[size - 1 - i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
}

void put_least_significant_first(std::uint64_t raw, std::size_t size, std::uint8_t *bytes) {
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(raw >> (8 * i));
    }
}

// The same double, bit for bit (so -0 is not +0), or NaN both, of one sign.
bool same_double(double actual, double expected) {
    if (std::isnan(expected)) {
        return std::isnan(actual) && std::signbit(actual) == std::signbit(expected);
    }
    return std::bit_cast<std::uint64_t>(actual) == std::bit_cast<std::uint64_t>(expected);
}

bool untouched(const std::uint8_t *bytes, std::size_t from) {
    for (std::size_t i = from; i < buffer_size; ++i) {
        if (bytes[i] != untouched_byte) {
            return false;
        }
    }
    return true;
}

void check_decoding(smc_value_type type, std::size_t size, const std::uint8_t *bytes,
                    double expected, const char *mode) {
    double value = untouched_value;
    const smc_decode_result result = smc_value_decode(type, bytes, size, &value);
    CHECK(result == SMC_DECODE_OK && same_double(value, expected),
          "%s bytes %s, rounding %s: result %d, value %a (%.17g); expected %a (%.17g)",
          code_of(type), shown(bytes, size), mode, static_cast<int>(result), value, value, expected,
          expected);
    CHECK(smc_value_decode(type, bytes, size, nullptr) == SMC_DECODE_OK,
          "%s bytes %s: refused without a place for the value", code_of(type), shown(bytes, size));
}

void check_decoding(smc_value_type type, const std::uint8_t *bytes, double expected,
                    const char *mode) {
    check_decoding(type, size_of(type), bytes, expected, mode);
}

// Encodes into more room than the type takes. `expected` holds the type's
// bytes, or is nullptr where nothing may be stored.
void check_stored(smc_value_type type, std::size_t size, double value,
                  smc_encode_result expected_result, const std::uint8_t *expected,
                  const char *mode) {
    std::uint8_t bytes[buffer_size];
    std::memset(bytes, untouched_byte, sizeof bytes);
    const smc_encode_result result = smc_value_encode(type, value, bytes, size);
    const bool stored = expected == nullptr
                            ? untouched(bytes, 0)
                            : std::memcmp(bytes, expected, size) == 0 && untouched(bytes, size);
    CHECK(result == expected_result && stored,
          "%s %a (%.17g), rounding %s: result %d, bytes %s%s; expected %d, %s", code_of(type),
          value, value, mode, static_cast<int>(result), shown(bytes, size),
          untouched(bytes, size) ? "" : " and more", static_cast<int>(expected_result),
          expected == nullptr ? "nothing stored" : shown(expected, size));
}

// check_stored, and without bytes to store into, the same result.
void check_encoding(smc_value_type type, double value, smc_encode_result expected_result,
                    const std::uint8_t *expected, const char *mode) {
    const std::size_t size = size_of(type);
    check_stored(type, size, value, expected_result, expected, mode);
    CHECK(smc_value_encode(type, value, nullptr, size) == expected_result,
          "%s %a, rounding %s: another result without bytes to store into", code_of(type), value,
          mode);
}

// ---------------------------------------------------------------------------
// The ladders: every value of the 1- and 2-byte types, the ends and
// pseudo-random values of the 4-byte integers.

std::uint64_t splitmix64(std::uint64_t &state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

std::uint64_t raw_at(const ladder &rungs, std::uint64_t step) {
    const unsigned bits = 8 * static_cast<unsigned>(rungs.size);
    const std::uint64_t smallest_raw = rungs.smallest < 0 ? std::uint64_t{1} << (bits - 1) : 0;
    return (smallest_raw + step) & ((std::uint64_t{1} << bits) - 1);
}

// A value off the ladder whose nearest step is `target`: it stores that
// step's bytes, or the highest storable step's when `target` lies beyond.
void check_rounds_to(const ladder &rungs, double value, std::uint64_t target, const char *mode) {
    std::uint8_t bytes[8];
    const bool inside = target < rungs.storable;
    put_most_significant_first(raw_at(rungs, inside ? target : rungs.storable - 1), rungs.size,
                               bytes);
    check_stored(rungs.type, rungs.size, value, inside ? SMC_ENCODE_ROUNDED : SMC_ENCODE_CLAMPED,
                 bytes, mode);
}

void check_step(const ladder &rungs, std::uint64_t step, const char *mode) {
    // Exact in every rounding mode; but rounding down makes a zero sum
    // (-128 + 128) -0, and the value is +0.
    const double sum = rungs.smallest + static_cast<double>(step) * rungs.resolution;
    const double value = sum == 0 ? 0.0 : sum;
    const std::uint64_t raw = raw_at(rungs, step);
    std::uint8_t bytes[8];
    put_most_significant_first(raw, rungs.size, bytes);
    check_decoding(rungs.type, rungs.size, bytes, value, mode);

    if (step < rungs.storable) {
        check_stored(rungs.type, rungs.size, value, SMC_ENCODE_EXACT, bytes, mode);
    } else {
        check_rounds_to(rungs, value, step, mode); // beyond: clamped
    }
    // A tie goes to the step whose raw reading is even.
    const bool even = raw % 2 == 0;
    check_rounds_to(rungs, value + rungs.resolution / 4, step, mode);
    check_rounds_to(rungs, value + rungs.resolution / 2, even ? step : step + 1, mode);
    check_rounds_to(rungs, value + 3 * rungs.resolution / 4, step + 1, mode);
    if (step == 0) {
        // Below the smallest value, whose reading is even: a quarter and a
        // half step round to it, a whole step is clamped to it.
        check_rounds_to(rungs, value - rungs.resolution / 4, 0, mode);
        check_rounds_to(rungs, value - rungs.resolution / 2, 0, mode);
        check_stored(rungs.type, rungs.size, value - rungs.resolution, SMC_ENCODE_CLAMPED, bytes,
                     mode);
    }
}

// Every step of a ladder of at most 65,536, or its ends and `samples`
// pseudo-random steps; stops at the first failing one.
void walk(const ladder &rungs, bool every_step, int samples, const char *mode) {
    const int failures = check_failures;
    if (every_step && rungs.count <= 0x10000) {
        for (std::uint64_t step = 0; step < rungs.count && check_failures == failures; ++step) {
            check_step(rungs, step, mode);
        }
        return;
    }
    const std::uint64_t half = rungs.count / 2;
    for (const std::uint64_t step :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{2}, half - 1, half, half + 1,
          rungs.count - 3, rungs.count - 2, rungs.count - 1}) {
        check_step(rungs, step, mode);
    }
    std::uint64_t state = rungs.type;
    for (int i = 0; i < samples && check_failures == failures; ++i) {
        check_step(rungs, splitmix64(state) % rungs.count, mode);
    }
}

// The family's every value in to-nearest mode and samples of it in the
// others (fixed_format_test holds its encoder to every mode), the integers'
// every value in every mode.
void walk_every_ladder(const char *mode, bool to_nearest) {
    for (const family_member &member : family) {
        walk({member.code, static_cast<smc_value_type>(member.format), 2, member.smallest,
              member.resolution, 0x10000, 0x10000},
             to_nearest, 256, mode);
    }
    for (const ladder &rungs : integer_ladders) {
        walk(rungs, true, 4096, mode);
    }
}

// ---------------------------------------------------------------------------
// Values that are exact both ways, one row per value: the bytes decode to
// it and it encodes to them.

struct exact_pair {
    smc_value_type type;
    std::uint8_t bytes[8];
    double value;
};

// clang-format off
const exact_pair exact_pairs[] = {
    {SMC_TYPE_FLT,  {0x00, 0x00, 0xF0, 0x41},  30.0},
    {SMC_TYPE_FLT,  {0x00, 0x00, 0x80, 0x3F},  1.0},
    {SMC_TYPE_FLT,  {0x00, 0x00, 0x80, 0xBF}, -1.0},
    {SMC_TYPE_FLT,  {0xCD, 0xCC, 0xCC, 0x3D},  0x1.99999ap-4},         // 0.1f
    {SMC_TYPE_FLT,  {0x00, 0x00, 0x00, 0x00},  0.0},
    {SMC_TYPE_FLT,  {0x00, 0x00, 0x00, 0x80}, -0.0},
    {SMC_TYPE_FLT,  {0x01, 0x00, 0x00, 0x00},  0x1p-149},              // the least subnormal
    {SMC_TYPE_FLT,  {0xFF, 0xFF, 0x7F, 0x00},  0x1.fffffcp-127},       // the largest subnormal
    {SMC_TYPE_FLT,  {0x00, 0x00, 0x80, 0x00},  0x1p-126},              // the least normal
    {SMC_TYPE_FLT,  {0xFF, 0xFF, 0x7F, 0x7F},  largest_float},
    {SMC_TYPE_FLT,  {0xFF, 0xFF, 0x7F, 0xFF}, -largest_float},
    {SMC_TYPE_FLT,  {0x00, 0x00, 0x80, 0x7F},  infinity},
    {SMC_TYPE_FLT,  {0x00, 0x00, 0x80, 0xFF}, -infinity},
    {SMC_TYPE_IOFT, {0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00},  34.0},
    {SMC_TYPE_IOFT, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  0x1p-16},
    {SMC_TYPE_IOFT, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -0x1p-16},
    {SMC_TYPE_IOFT, {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -1.0},
    {SMC_TYPE_IOFT, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00},  0x1p15},
    {SMC_TYPE_IOFT, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0x00},  0x1p37 - 0x1p-16}, // 2^53 - 1
    {SMC_TYPE_IOFT, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE0, 0xFF}, -0x1p37 + 0x1p-16},
    {SMC_TYPE_IOFT, {0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40},  0x1p46 + 0x1p-6},
    {SMC_TYPE_IOFT, {0x00, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  0x1p47 - 0x1p-6},  // largest double below 2^47
    {SMC_TYPE_IOFT, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, -0x1p47},           // INT64_MIN
    {SMC_TYPE_UI32, {0x00, 0x00, 0x03, 0x5F},  863.0},
    {SMC_TYPE_UI32, {0xFF, 0xFF, 0xFF, 0xFF},  4294967295.0},
    {SMC_TYPE_SI32, {0x12, 0x34, 0x56, 0x78},  305419896.0},
    {SMC_TYPE_SI32, {0xFF, 0xFF, 0xFF, 0xFF}, -1.0},
    {SMC_TYPE_SI32, {0x7F, 0xFF, 0xFF, 0xFF},  2147483647.0},
    {SMC_TYPE_SI32, {0x80, 0x00, 0x00, 0x00}, -2147483648.0},
    {SMC_TYPE_UI16, {0x12, 0x34},              4660.0},
    {SMC_TYPE_SI16, {0xFF, 0xFE},             -2.0},
    {SMC_TYPE_UI8,  {0xFF},                    255.0},
    {SMC_TYPE_SI8,  {0xFF},                   -1.0},
    {SMC_TYPE_FLAG, {0x01},                    1.0},
    {SMC_FIXED_SP78, {0x19, 0x00},             25.0},
    {SMC_FIXED_SP78, {0xF6, 0x00},            -10.0},
    {SMC_FIXED_FPE2, {0x17, 0x71},             1500.25},
};
// clang-format on

// ---------------------------------------------------------------------------
// Encoding off the values, beyond the range, and NaN, for the types whose
// every value the ladders do not reach: ties, the ends, the infinities.

struct encode_case {
    smc_value_type type;
    double value;
    smc_encode_result result;
    std::uint8_t bytes[8]; // unused where nothing may be stored
};

// clang-format off
const encode_case encode_cases[] = {
    // ui32 and si32: ties to even, on both sides of zero and at the ends.
    {SMC_TYPE_UI32,  2.5,                             SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x02}},
    {SMC_TYPE_UI32,  3.5,                             SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x04}},
    {SMC_TYPE_UI32,  4294967294.5,                    SMC_ENCODE_ROUNDED, {0xFF, 0xFF, 0xFF, 0xFE}},
    {SMC_TYPE_UI32,  4294967295.5,                    SMC_ENCODE_CLAMPED, {0xFF, 0xFF, 0xFF, 0xFF}},
    {SMC_TYPE_UI32,  1e10,                            SMC_ENCODE_CLAMPED, {0xFF, 0xFF, 0xFF, 0xFF}},
    {SMC_TYPE_UI32, -0.5,                             SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_UI32,  std::nextafter(-0.5, -1.0),      SMC_ENCODE_CLAMPED, {0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_UI32,  infinity,                        SMC_ENCODE_CLAMPED, {0xFF, 0xFF, 0xFF, 0xFF}},
    {SMC_TYPE_UI32, -infinity,                        SMC_ENCODE_CLAMPED, {0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_SI32, -2.5,                             SMC_ENCODE_ROUNDED, {0xFF, 0xFF, 0xFF, 0xFE}},
    {SMC_TYPE_SI32, -3.5,                             SMC_ENCODE_ROUNDED, {0xFF, 0xFF, 0xFF, 0xFC}},
    {SMC_TYPE_SI32,  2147483646.5,                    SMC_ENCODE_ROUNDED, {0x7F, 0xFF, 0xFF, 0xFE}},
    {SMC_TYPE_SI32,  2147483647.5,                    SMC_ENCODE_CLAMPED, {0x7F, 0xFF, 0xFF, 0xFF}},
    {SMC_TYPE_SI32, -2147483648.5,                    SMC_ENCODE_ROUNDED, {0x80, 0x00, 0x00, 0x00}},
    {SMC_TYPE_SI32, -2147483649.0,                    SMC_ENCODE_CLAMPED, {0x80, 0x00, 0x00, 0x00}},
    {SMC_TYPE_SI32, -0.0,                             SMC_ENCODE_EXACT,   {0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_SI32, -smallest_subnormal,              SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_SI32,  smallest_normal,                 SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_SI32,  largest_double,                  SMC_ENCODE_CLAMPED, {0x7F, 0xFF, 0xFF, 0xFF}},
    {SMC_TYPE_SI32, -largest_double,                  SMC_ENCODE_CLAMPED, {0x80, 0x00, 0x00, 0x00}},
    // flag stores 0 or 1.
    {SMC_TYPE_FLAG,  0.5,                             SMC_ENCODE_ROUNDED, {0x00}},
    {SMC_TYPE_FLAG,  std::nextafter(0.5, 1.0),        SMC_ENCODE_ROUNDED, {0x01}},
    {SMC_TYPE_FLAG,  std::nextafter(1.5, 0.0),        SMC_ENCODE_ROUNDED, {0x01}},
    {SMC_TYPE_FLAG,  1.5,                             SMC_ENCODE_CLAMPED, {0x01}},
    {SMC_TYPE_FLAG,  2.0,                             SMC_ENCODE_CLAMPED, {0x01}},
    {SMC_TYPE_FLAG,  256.0,                           SMC_ENCODE_CLAMPED, {0x01}},
    {SMC_TYPE_FLAG, -0.5,                             SMC_ENCODE_ROUNDED, {0x00}},
    {SMC_TYPE_FLAG, -1.0,                             SMC_ENCODE_CLAMPED, {0x00}},
    {SMC_TYPE_FLAG,  infinity,                        SMC_ENCODE_CLAMPED, {0x01}},
    {SMC_TYPE_FLAG, -infinity,                        SMC_ENCODE_CLAMPED, {0x00}},
    // ioft: ties in 2^-16 near zero, past 32 bits and just below 2^52.
    {SMC_TYPE_IOFT,  0x1p-17,                         SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_IOFT,  0x3p-17,                         SMC_ENCODE_ROUNDED, {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_IOFT,  0x5p-17,                         SMC_ENCODE_ROUNDED, {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_IOFT,  std::nextafter(0x1p-17, 1.0),    SMC_ENCODE_ROUNDED, {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_IOFT, -0x1p-17,                         SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_IOFT, -0x3p-17,                         SMC_ENCODE_ROUNDED, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {SMC_TYPE_IOFT, -0x5p-17,                         SMC_ENCODE_ROUNDED, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {SMC_TYPE_IOFT,  std::nextafter(-0x1p-17, -1.0),  SMC_ENCODE_ROUNDED, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    {SMC_TYPE_IOFT,  0x1p15 + 0x1p-17,                SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_IOFT,  0x1p15 + 0x3p-17,                SMC_ENCODE_ROUNDED, {0x02, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_IOFT,  0x1p35 + 0x1p-17,                SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00}},
    {SMC_TYPE_IOFT,  0x1p35 + 0x3p-17,                SMC_ENCODE_ROUNDED, {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00}},
    {SMC_TYPE_IOFT, -0x1p35 - 0x1p-17,                SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0xFF}},
    {SMC_TYPE_IOFT, -0x1p35 - 0x3p-17,                SMC_ENCODE_ROUNDED, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF7, 0xFF}},
    {SMC_TYPE_IOFT,  0x1p36 - 0x1p-17,                SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00}},
    // ioft's ends, ±2^47: only -2^47 is a value.
    {SMC_TYPE_IOFT,  0x1p47,                          SMC_ENCODE_CLAMPED, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {SMC_TYPE_IOFT,  std::nextafter(-0x1p47, -1e300), SMC_ENCODE_CLAMPED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
    {SMC_TYPE_IOFT,  0x1p52,                          SMC_ENCODE_CLAMPED, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {SMC_TYPE_IOFT,  infinity,                        SMC_ENCODE_CLAMPED, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {SMC_TYPE_IOFT, -infinity,                        SMC_ENCODE_CLAMPED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
    {SMC_TYPE_IOFT,  largest_double,                  SMC_ENCODE_CLAMPED, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {SMC_TYPE_IOFT, -largest_double,                  SMC_ENCODE_CLAMPED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}},
    {SMC_TYPE_IOFT, -0.0,                             SMC_ENCODE_EXACT,   {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_IOFT,  smallest_subnormal,              SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {SMC_TYPE_IOFT, -smallest_subnormal,              SMC_ENCODE_ROUNDED, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    // The family through the same call.
    {SMC_FIXED_SP78,  infinity,                       SMC_ENCODE_CLAMPED, {0x7F, 0xFF}},
    {SMC_FIXED_SP78, -infinity,                       SMC_ENCODE_CLAMPED, {0x80, 0x00}},
    {SMC_FIXED_SP78,  1.5 / 256,                      SMC_ENCODE_ROUNDED, {0x00, 0x02}},
    {SMC_FIXED_FPE2, -1.0,                            SMC_ENCODE_CLAMPED, {0x00, 0x00}},
    {SMC_FIXED_FPE2,  largest_double,                 SMC_ENCODE_CLAMPED, {0xFF, 0xFF}},
    {SMC_FIXED_SPF0, -2.5,                            SMC_ENCODE_ROUNDED, {0xFF, 0xFE}},
};
// clang-format on

// ---------------------------------------------------------------------------
// flt: the machine's float, read from the bytes least significant first,
// and its conversion from double, made in to-nearest mode.

float machine_reading(const std::uint8_t bytes[4]) {
    std::uint8_t native[4];
    for (std::size_t i = 0; i < 4; ++i) {
        native[i] = bytes[std::endian::native == std::endian::little ? i : 3 - i];
    }
    float value = 0;
    std::memcpy(&value, native, sizeof value);
    return value;
}

void put_machine_bytes(float value, std::uint8_t bytes[4]) {
    std::uint8_t native[4];
    std::memcpy(native, &value, sizeof native);
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = native[std::endian::native == std::endian::little ? i : 3 - i];
    }
}

struct flt_expectation {
    double value;
    smc_encode_result result;
    std::uint8_t bytes[4];
};

// (float)value, but a finite value that the conversion takes to an
// infinity stores the largest float of its sign. Call in to-nearest mode.
flt_expectation machine_encoding(double value) {
    flt_expectation expected = {value, SMC_ENCODE_NOT_A_NUMBER, {}};
    if (std::isnan(value)) {
        return expected;
    }
    float nearest = static_cast<float>(value);
    if (std::isinf(nearest) && !std::isinf(value)) {
        nearest = std::copysign(std::numeric_limits<float>::max(), nearest);
        expected.result = SMC_ENCODE_CLAMPED;
    } else {
        expected.result =
            static_cast<double>(nearest) == value ? SMC_ENCODE_EXACT : SMC_ENCODE_ROUNDED;
    }
    put_machine_bytes(nearest, expected.bytes);
    return expected;
}

struct flt_case {
    double value;
    std::uint32_t bits; // of the float stored; unused for NaN
    smc_encode_result result;
};

// clang-format off
const flt_case flt_cases[] = {
    {30.0,                                   0x41F00000, SMC_ENCODE_EXACT},
    {0.1,                                    0x3DCCCCCD, SMC_ENCODE_ROUNDED},
    // Ties between normals go to the even significand, carrying into the
    // exponent where that is the even one.
    { 1 + 0x1p-24,                           0x3F800000, SMC_ENCODE_ROUNDED},
    {-1 - 0x1p-24,                           0xBF800000, SMC_ENCODE_ROUNDED},
    { 1 + 0x3p-24,                           0x3F800002, SMC_ENCODE_ROUNDED},
    { std::nextafter(1 + 0x1p-24, 2.0),      0x3F800001, SMC_ENCODE_ROUNDED},
    { 2 - 0x1p-24,                           0x40000000, SMC_ENCODE_ROUNDED},
    { 16777217.0,                            0x4B800000, SMC_ENCODE_ROUNDED},
    // Subnormals: half the least of them goes to zero of its sign, anything
    // more to the least; ties among them, and into the least normal.
    { 0x1p-149,                              0x00000001, SMC_ENCODE_EXACT},
    { 0x1p-150,                              0x00000000, SMC_ENCODE_ROUNDED},
    {-0x1p-150,                              0x80000000, SMC_ENCODE_ROUNDED},
    { std::nextafter(0x1p-150, 1.0),         0x00000001, SMC_ENCODE_ROUNDED},
    { std::nextafter(-0x1p-150, -1.0),       0x80000001, SMC_ENCODE_ROUNDED},
    { std::nextafter(0x1p-150, 0.0),         0x00000000, SMC_ENCODE_ROUNDED},
    { 0x3p-150,                              0x00000002, SMC_ENCODE_ROUNDED},
    { 0x5p-150,                              0x00000002, SMC_ENCODE_ROUNDED},
    { 0x1p-126 - 0x3p-150,                   0x007FFFFE, SMC_ENCODE_ROUNDED},
    { 0x1p-126 - 0x1p-150,                   0x00800000, SMC_ENCODE_ROUNDED},
    { 0x1.fffffcp-127,                       0x007FFFFF, SMC_ENCODE_EXACT},
    { 0x1p-126,                              0x00800000, SMC_ENCODE_EXACT},
    // Far below: doubles' own subnormals and least normal.
    { smallest_subnormal,                    0x00000000, SMC_ENCODE_ROUNDED},
    {-smallest_subnormal,                    0x80000000, SMC_ENCODE_ROUNDED},
    { smallest_normal,                       0x00000000, SMC_ENCODE_ROUNDED},
    { 0.0,                                   0x00000000, SMC_ENCODE_EXACT},
    {-0.0,                                   0x80000000, SMC_ENCODE_EXACT},
    // The top: below the largest float plus half its last place a value
    // rounds to it; from there on it is clamped to it.
    { largest_float,                         0x7F7FFFFF, SMC_ENCODE_EXACT},
    { 3.4028235e38,                          0x7F7FFFFF, SMC_ENCODE_ROUNDED},
    {-3.4028235e38,                          0xFF7FFFFF, SMC_ENCODE_ROUNDED},
    { std::nextafter(float_overflow, 0.0),   0x7F7FFFFF, SMC_ENCODE_ROUNDED},
    {-std::nextafter(float_overflow, 0.0),   0xFF7FFFFF, SMC_ENCODE_ROUNDED},
    { float_overflow,                        0x7F7FFFFF, SMC_ENCODE_CLAMPED},
    {-float_overflow,                        0xFF7FFFFF, SMC_ENCODE_CLAMPED},
    { 0x1p128,                               0x7F7FFFFF, SMC_ENCODE_CLAMPED},
    { largest_double,                        0x7F7FFFFF, SMC_ENCODE_CLAMPED},
    {-largest_double,                        0xFF7FFFFF, SMC_ENCODE_CLAMPED},
    { infinity,                              0x7F800000, SMC_ENCODE_EXACT},
    {-infinity,                              0xFF800000, SMC_ENCODE_EXACT},
    { nan,                                   0,          SMC_ENCODE_NOT_A_NUMBER},
    {-nan,                                   0,          SMC_ENCODE_NOT_A_NUMBER},
};
// clang-format on

constexpr int random_count = 4096;

// A double for flt's encoder: any bits; the float's range and a little
// beyond, either end; a tie between two neighbouring floats; or a tie
// moved by one double either way. Call in to-nearest mode.
double random_double(std::uint64_t &state, int kind) {
    const std::uint64_t bits = splitmix64(state);
    const double sign = (bits >> 63) != 0 ? -1.0 : 1.0;
    switch (kind) {
    case 0:
        return std::bit_cast<double>(bits);
    case 1: {
        const std::uint64_t exponent = 1023 - 160 + (bits >> 52) % 300; // 2^-160 to 2^139
        const std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
        return sign * std::bit_cast<double>(exponent << 52 | mantissa);
    }
    default: {
        const auto below = static_cast<std::uint32_t>(bits % 0x7F7FFFFF); // under the largest
        const double tie = (static_cast<double>(std::bit_cast<float>(below)) +
                            static_cast<double>(std::bit_cast<float>(below + 1))) /
                           2;
        if (kind == 2) {
            return sign * tie;
        }
        return sign * std::nextafter(tie, (bits & 1) != 0 ? 0.0 : infinity);
    }
    }
}

std::array<flt_expectation, std::size(flt_cases) + random_count> flt_expected;

// In to-nearest mode, before anything else runs: the table's rows must be
// what the machine makes of them.
void check_machine_agrees(const flt_case &c, const flt_expectation &expected) {
    std::uint8_t bytes[4];
    put_least_significant_first(c.bits, 4, bytes);
    CHECK(expected.result == c.result &&
              (c.result == SMC_ENCODE_NOT_A_NUMBER || std::memcmp(expected.bytes, bytes, 4) == 0),
          "the machine converts %a to float bytes %s (%d), the table says %s (%d)", c.value,
          shown(expected.bytes, 4), static_cast<int>(expected.result), shown(bytes, 4),
          static_cast<int>(c.result));
}

void prepare_flt() {
    std::size_t next = 0;
    for (const flt_case &c : flt_cases) {
        flt_expected[next] = machine_encoding(c.value);
        check_machine_agrees(c, flt_expected[next++]);
    }
    std::uint64_t state = 150;
    for (int i = 0; i < random_count; ++i) {
        flt_expected[next++] = machine_encoding(random_double(state, i % 4));
    }
}

void check_flt_encoding(const char *mode) {
    const int failures = check_failures;
    for (const flt_expectation &expected : flt_expected) {
        check_encoding(SMC_TYPE_FLT, expected.value, expected.result,
                       expected.result == SMC_ENCODE_NOT_A_NUMBER ? nullptr : expected.bytes, mode);
        if (check_failures - failures >= 10) {
            return;
        }
    }
}

// Every reading the machine gives, NaNs (of either sign, quiet or
// signalling) kept as NaNs.
void check_flt_decoding(const char *mode) {
    const int failures = check_failures;
    std::uint64_t state = 32;
    for (int i = 0; i < random_count + 6 && check_failures - failures < 10; ++i) {
        constexpr std::uint32_t nan_patterns[] = {0x7FC00000, 0xFFC00000, 0x7F800001,
                                                  0xFFFFFFFF, 0x7FFFFFFF, 0x80000001};
        const auto bits = i < 6 ? nan_patterns[i] : static_cast<std::uint32_t>(splitmix64(state));
        std::uint8_t bytes[4];
        put_least_significant_first(bits, 4, bytes);
        check_decoding(SMC_TYPE_FLT, bytes, static_cast<double>(machine_reading(bytes)), mode);
    }
}

// ---------------------------------------------------------------------------
// ioft beyond 2^37, where a value takes more than a double's 53 bits: the
// nearest double, ties to even.

struct ioft_case {
    std::uint8_t bytes[8];
    double value;
};

// clang-format off
const ioft_case ioft_cases[] = {
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  0x1p47},             // INT64_MAX
    {{0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  0x1p47},             // 2^63 - 2^9, a tie
    {{0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  0x1p47 - 0x1p-6},    // just below it
    {{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00},  0x1p37},             // 2^53 + 1, a tie
    {{0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00},  0x1p37 + 0x1p-15},   // 2^53 + 2, exact
    {{0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00},  0x1p37 + 0x1p-14},   // 2^53 + 3, a tie
    {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xDF, 0xFF}, -0x1p37},             // -(2^53 + 1)
    {{0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xDF, 0xFF}, -0x1p37 - 0x1p-14},   // -(2^53 + 3)
    {{0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40},  0x1p46},             // 2^62 + 2^9, a tie
    {{0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40},  0x1p46 + 0x1p-6},    // just above it
    {{0x00, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40},  0x1p46 + 0x1p-5},    // 2^62 + 3 * 2^9, a tie
    {{0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBF}, -0x1p46},             // -(2^62 + 2^9)
    {{0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, -0x1p47},             // INT64_MIN + 1
    {{0x01, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, -0x1p47 + 0x1p-6},    // -(2^63 - 2^9 - 1)
};
// clang-format on

// Two's-complement readings of every magnitude, with what the machine's
// int64 to double conversion makes of them in to-nearest mode.
struct ioft_expectation {
    std::uint64_t raw;
    double value;
};

std::array<ioft_expectation, random_count> ioft_expected;

void prepare_ioft() {
    std::uint64_t state = 47;
    for (ioft_expectation &expected : ioft_expected) {
        const std::uint64_t bits = splitmix64(state);
        const std::uint64_t magnitude = splitmix64(state) >> (bits % 64);
        expected.raw = (bits & 64) != 0 ? 0 - magnitude : magnitude;
        expected.value = static_cast<double>(static_cast<std::int64_t>(expected.raw)) * 0x1p-16;
    }
}

// Decoded, and for readings a double holds (of magnitude 2^53 at most)
// encoded back exactly.
void check_ioft(const char *mode) {
    for (const ioft_case &c : ioft_cases) {
        check_decoding(SMC_TYPE_IOFT, c.bytes, c.value, mode);
    }
    const int failures = check_failures;
    for (const ioft_expectation &expected : ioft_expected) {
        std::uint8_t bytes[8];
        put_least_significant_first(expected.raw, 8, bytes);
        check_decoding(SMC_TYPE_IOFT, bytes, expected.value, mode);
        const std::uint64_t magnitude = (expected.raw >> 63) != 0 ? 0 - expected.raw : expected.raw;
        if (magnitude <= std::uint64_t{1} << 53) {
            check_encoding(SMC_TYPE_IOFT, expected.value, SMC_ENCODE_EXACT, bytes, mode);
        }
        if (check_failures - failures >= 10) {
            return;
        }
    }
}

// ---------------------------------------------------------------------------

void check_conversions(const char *mode, bool to_nearest) {
    walk_every_ladder(mode, to_nearest);
    for (const exact_pair &pair : exact_pairs) {
        check_decoding(pair.type, pair.bytes, pair.value, mode);
        check_encoding(pair.type, pair.value, SMC_ENCODE_EXACT, pair.bytes, mode);
    }
    for (const encode_case &c : encode_cases) {
        check_encoding(c.type, c.value, c.result, c.bytes, mode);
    }
    for (const value_type_member &member : all_types) {
        check_encoding(member.type, nan, SMC_ENCODE_NOT_A_NUMBER, nullptr, mode);
        check_encoding(member.type, -nan, SMC_ENCODE_NOT_A_NUMBER, nullptr, mode);
    }
    check_flt_encoding(mode);
    check_flt_decoding(mode);
    check_ioft(mode);
}

void check_in_every_rounding_mode() {
    for (const rounding_mode &mode : rounding_modes) {
        CHECK(std::fesetround(mode.mode) == 0 && std::fegetround() == mode.mode,
              "cannot round %s here", mode.name);
        check_conversions(mode.name, mode.mode == FE_TONEAREST);
    }
}

// ---------------------------------------------------------------------------
// Refusals: each stores nothing.

// Values that name no type: zero, family codes that do not fit, other SMC
// types, a code cut short, every bit, the enumeration's own filler.
constexpr std::uint32_t junk_types[] = {0,
                                        0x188,
                                        0x078,
                                        0x100,
                                        0x1178,
                                        fourcc("hex_"),
                                        fourcc("ch8*"),
                                        fourcc("{fds"),
                                        fourcc("ui64"),
                                        fourcc("FLT "),
                                        0x666C7400, // 'flt\0'
                                        0x20746C66, // 'flt ' backwards
                                        SMC_TYPE_IOFT + 1,
                                        0xFFFFFFFF,
                                        SMC_FIXED_FORMAT_MAX_ENUM};

void check_junk_type(smc_value_type type) {
    for (const std::size_t size : {0, 1, 2, 4, 8}) {
        std::uint8_t bytes[buffer_size];
        std::memset(bytes, untouched_byte, sizeof bytes);
        double value = untouched_value;
        smc_decode_result decoded = smc_value_decode(type, bytes, size, &value);
        CHECK(decoded == SMC_DECODE_BAD_TYPE && value == untouched_value,
              "type 0x%08X, size %zu: decode result %d, value %g", static_cast<unsigned>(type),
              size, static_cast<int>(decoded), value);
        decoded = smc_value_decode(type, nullptr, size, &value);
        CHECK(decoded == SMC_DECODE_BAD_TYPE && value == untouched_value,
              "type 0x%08X, size %zu, no bytes: decode result %d", static_cast<unsigned>(type),
              size, static_cast<int>(decoded));
        for (const double number : {0.0, 1.0, nan}) {
            const smc_encode_result encoded = smc_value_encode(type, number, bytes, size);
            CHECK(encoded == SMC_ENCODE_BAD_FORMAT && untouched(bytes, 0),
                  "type 0x%08X, size %zu: encoding %g gives %d, bytes %s",
                  static_cast<unsigned>(type), size, number, static_cast<int>(encoded),
                  shown(bytes, buffer_size));
        }
        std::uint64_t raw = untouched_raw;
        CHECK(smc_value_raw_from_bytes(type, bytes, size, &raw) == 0 && raw == untouched_raw,
              "type 0x%08X, size %zu: raw bits read", static_cast<unsigned>(type), size);
        CHECK(smc_value_raw_to_bytes(type, 0, bytes, size) == 0 && untouched(bytes, 0),
              "type 0x%08X, size %zu: raw bits written", static_cast<unsigned>(type), size);
    }
    CHECK(smc_value_type_size(type) == 0, "type 0x%08X has size %zu", static_cast<unsigned>(type),
          smc_value_type_size(type));
    CHECK(smc_value_type_code(type) == nullptr, "type 0x%08X has code \"%s\"",
          static_cast<unsigned>(type), smc_value_type_code(type));
    CHECK(smc_value_type_is_signed(type) == 0, "type 0x%08X is signed",
          static_cast<unsigned>(type));
    double lowest = untouched_value;
    double highest = untouched_value;
    CHECK(smc_value_type_range(type, &lowest, &highest) == 0 && lowest == untouched_value &&
              highest == untouched_value,
          "type 0x%08X has a range, %g to %g", static_cast<unsigned>(type), lowest, highest);
    CHECK(smc_value_type_range(type, nullptr, nullptr) == 0, "type 0x%08X has a range without ends",
          static_cast<unsigned>(type));
    const double resolution = smc_value_type_resolution(type);
    CHECK(resolution == 0 && !std::signbit(resolution), "type 0x%08X has resolution %a",
          static_cast<unsigned>(type), resolution);
}

void check_wrong_sizes(const value_type_member &member) {
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{4},
          std::size_t{5}, std::size_t{7}, std::size_t{8}, std::size_t{9}, buffer_size, SIZE_MAX}) {
        if (size == member.size) {
            continue;
        }
        std::uint8_t bytes[buffer_size];
        std::memset(bytes, untouched_byte, sizeof bytes);
        double value = untouched_value;
        const smc_decode_result decoded = smc_value_decode(member.type, bytes, size, &value);
        CHECK(decoded == SMC_DECODE_BAD_SIZE && value == untouched_value,
              "%s, size %zu: decode result %d, value %g", member.code, size,
              static_cast<int>(decoded), value);
        for (const double number : {0.0, 1.0, nan}) {
            const smc_encode_result encoded = smc_value_encode(member.type, number, bytes, size);
            CHECK(encoded == SMC_ENCODE_BAD_SIZE && untouched(bytes, 0),
                  "%s, size %zu: encoding %g gives %d, bytes %s", member.code, size, number,
                  static_cast<int>(encoded), shown(bytes, buffer_size));
        }
        std::uint64_t raw = untouched_raw;
        CHECK(smc_value_raw_from_bytes(member.type, bytes, size, &raw) == 0 && raw == untouched_raw,
              "%s, size %zu: raw bits read", member.code, size);
        CHECK(smc_value_raw_to_bytes(member.type, 0, bytes, size) == 0 && untouched(bytes, 0),
              "%s, size %zu: raw bits written", member.code, size);
    }
}

// Missing pointers are refused, or, for the result's destination, leave
// the result; and zero is a value of every type, zero bytes all through.
void check_null_pointers_and_zero(const value_type_member &member) {
    const std::uint8_t zeros[buffer_size] = {};
    double value = untouched_value;
    CHECK(smc_value_decode(member.type, nullptr, member.size, &value) == SMC_DECODE_BAD_SIZE &&
              value == untouched_value,
          "%s: decoding no bytes is not refused", member.code);
    CHECK(smc_value_decode(member.type, nullptr, member.size, nullptr) == SMC_DECODE_BAD_SIZE,
          "%s: decoding no bytes into nothing is not refused", member.code);
    CHECK(smc_value_decode(member.type, zeros, member.size, &value) == SMC_DECODE_OK &&
              same_double(value, 0.0),
          "%s: zero bytes decode to %g", member.code, value);
    check_encoding(member.type, 0.0, SMC_ENCODE_EXACT, zeros, "to nearest");

    std::uint64_t raw = untouched_raw;
    CHECK(smc_value_raw_from_bytes(member.type, nullptr, member.size, &raw) == 0 &&
              raw == untouched_raw,
          "%s: raw bits read from no bytes", member.code);
    CHECK(smc_value_raw_from_bytes(member.type, zeros, member.size, nullptr) == 0,
          "%s: raw bits read into nothing", member.code);
    CHECK(smc_value_raw_to_bytes(member.type, 0, nullptr, member.size) == 0,
          "%s: raw bits written into no bytes", member.code);
}

// ---------------------------------------------------------------------------
// Codes, sizes and the parser.

// Every type by its code as the SMC writes it, and back.
void check_codes_and_sizes(const value_type_member &member) {
    smc_value_type type = untouched_type;
    CHECK(smc_value_type_parse(member.code, &type) == 1 && type == member.type,
          "parse(\"%s\") gives 0x%08X, expected 0x%08X", member.code, static_cast<unsigned>(type),
          static_cast<unsigned>(member.type));
    CHECK(smc_value_type_parse(member.code, nullptr) == 1,
          "parse(\"%s\") without a place to store refuses", member.code);
    type = untouched_type;
    CHECK(smc_value_type_from_fourcc(fourcc(member.code), &type) == 1 && type == member.type,
          "from_fourcc('%s') gives 0x%08X, expected 0x%08X", member.code,
          static_cast<unsigned>(type), static_cast<unsigned>(member.type));
    CHECK(smc_value_type_size(member.type) == member.size, "%s has size %zu, expected %zu",
          member.code, smc_value_type_size(member.type), member.size);
    const char *code = smc_value_type_code(member.type);
    CHECK(code != nullptr && std::strcmp(code, member.code) == 0,
          "the code of 0x%08X is \"%s\", expected \"%s\"", static_cast<unsigned>(member.type),
          code != nullptr ? code : "(null)", member.code);
}

// The constants outside the family are their codes, first character in the
// most significant byte.
void check_constant_spells_code(const value_type_member &member) {
    CHECK(member.type == fourcc(member.code), "the constant of \"%s\" is 0x%08X, not its code",
          member.code, static_cast<unsigned>(member.type));
}

struct parsed_code {
    const char *code;
    smc_value_type type;
};

// Codes as the SMC writes them, and without their trailing blanks.
// clang-format off
const parsed_code accepted_codes[] = {
    {"flt",  SMC_TYPE_FLT},  {"flt ", SMC_TYPE_FLT},  {"ui8",  SMC_TYPE_UI8},
    {"ui8 ", SMC_TYPE_UI8},  {"si8",  SMC_TYPE_SI8},  {"si8 ", SMC_TYPE_SI8},
    {"ui16", SMC_TYPE_UI16}, {"ui32", SMC_TYPE_UI32}, {"si16", SMC_TYPE_SI16},
    {"si32", SMC_TYPE_SI32}, {"flag", SMC_TYPE_FLAG}, {"ioft", SMC_TYPE_IOFT},
    {"sp78", SMC_FIXED_SP78}, {"fpe2", SMC_FIXED_FPE2}, {"fp1f", SMC_FIXED_FP1F},
    {"spf0", SMC_FIXED_SPF0},
};

const char *const refused_codes[] = {
    "", "f", "fl", "ui", "ui1", "si3", "io", "sp7", "fpe",             // short of any code
    "flt  ", "ui8  ", "sp78 ", "ioft ", "flag ", " flt", "  flt",      // blanks where none go
    "flt\t", "flt\n", "ui 8", "u i8", "ui8x", "flt_",                  // other characters
    "FLT", "Flt", "FLT ", "FLAG", "IOFT", "UI8", "SP78", "Fpe2",       // case
    "hex_", "ch8*", "{fds", "ui64", "si64", "fds ", "char",            // types the library lacks
    "sp88", "fp78", "fpf0", "sp00",                                    // family digits that do not fit
};
// clang-format on

void check_parser() {
    for (const parsed_code &c : accepted_codes) {
        smc_value_type type = untouched_type;
        CHECK(smc_value_type_parse(c.code, &type) == 1 && type == c.type,
              "parse(\"%s\") gives 0x%08X, expected 0x%08X", c.code, static_cast<unsigned>(type),
              static_cast<unsigned>(c.type));
    }
    for (const char *code : refused_codes) {
        smc_value_type type = untouched_type;
        CHECK(smc_value_type_parse(code, &type) == 0 && type == untouched_type,
              "parse(\"%s\") accepts it, or changed the type to 0x%08X", code,
              static_cast<unsigned>(type));
        CHECK(smc_value_type_parse(code, nullptr) == 0, "parse(\"%s\") accepts it", code);
        if (std::strlen(code) == 4) {
            CHECK(smc_value_type_from_fourcc(fourcc(code), &type) == 0 && type == untouched_type,
                  "from_fourcc('%s') accepts it", code);
        }
    }
    smc_value_type type = untouched_type;
    CHECK(smc_value_type_parse(nullptr, &type) == 0 && type == untouched_type,
          "parse(NULL) accepts it");
    // All four characters count: a NUL is none of a code's.
    for (const std::uint32_t code : {0x666C7400U, 0x75693800U, 0x73693800U, 0x00666C74U,
                                     0x73703700U, 0x20746C66U, 0U, 0xFFFFFFFFU}) {
        CHECK(smc_value_type_from_fourcc(code, &type) == 0 && type == untouched_type,
              "from_fourcc(0x%08X) accepts it", static_cast<unsigned>(code));
    }
}

// ---------------------------------------------------------------------------
// Raw bits: the bytes assembled in the type's order.

struct raw_case {
    smc_value_type type;
    std::uint8_t bytes[8];
    std::uint64_t raw;
};

// clang-format off
const raw_case raw_cases[] = {
    {SMC_TYPE_FLT,   {0x00, 0x00, 0xF0, 0x41},                         0x41F00000},
    {SMC_TYPE_FLT,   {0x01, 0x02, 0x03, 0x04},                         0x04030201},
    {SMC_TYPE_IOFT,  {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, 0x0807060504030201},
    {SMC_TYPE_IOFT,  {0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00}, 0x220000},
    {SMC_TYPE_IOFT,  {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFFFFFFFFFF},
    {SMC_TYPE_UI32,  {0x00, 0x00, 0x03, 0x5F},                         0x35F},
    {SMC_TYPE_SI32,  {0x12, 0x34, 0x56, 0x78},                         0x12345678},
    {SMC_TYPE_SI32,  {0xFF, 0xFF, 0xFF, 0xFE},                         0xFFFFFFFE},
    {SMC_TYPE_UI16,  {0xAB, 0xCD},                                     0xABCD},
    {SMC_TYPE_SI16,  {0x80, 0x01},                                     0x8001},
    {SMC_TYPE_UI8,   {0xAB},                                           0xAB},
    {SMC_TYPE_SI8,   {0xFF},                                           0xFF},
    {SMC_TYPE_FLAG,  {0x01},                                           0x01},
    {SMC_FIXED_SP78, {0x19, 0x00},                                     0x1900},
    {SMC_FIXED_FPE2, {0x17, 0x71},                                     0x1771},
};

// Wider than the type: refused.
const raw_case too_wide[] = {
    {SMC_TYPE_UI8,   {}, 0x100},
    {SMC_TYPE_SI8,   {}, 0x1FF},
    {SMC_TYPE_FLAG,  {}, 0x100},
    {SMC_TYPE_UI16,  {}, 0x10000},
    {SMC_FIXED_SP78, {}, 0x10000},
    {SMC_TYPE_UI32,  {}, 0x100000000},
    {SMC_TYPE_FLT,   {}, 0x100000000},
    {SMC_TYPE_SI32,  {}, 0xFFFFFFFFFFFFFFFF},
};
// clang-format on

void check_raw_case(const raw_case &c) {
    const std::size_t size = size_of(c.type);
    std::uint64_t raw = untouched_raw;
    CHECK(smc_value_raw_from_bytes(c.type, c.bytes, size, &raw) == 1 && raw == c.raw,
          "%s bytes %s read as 0x%llX, expected 0x%llX", code_of(c.type), shown(c.bytes, size),
          static_cast<unsigned long long>(raw), static_cast<unsigned long long>(c.raw));
    std::uint8_t bytes[buffer_size];
    std::memset(bytes, untouched_byte, sizeof bytes);
    CHECK(smc_value_raw_to_bytes(c.type, c.raw, bytes, size) == 1 &&
              std::memcmp(bytes, c.bytes, size) == 0 && untouched(bytes, size),
          "%s 0x%llX written as %s, expected %s", code_of(c.type),
          static_cast<unsigned long long>(c.raw), shown(bytes, size + 1), shown(c.bytes, size));
}

void check_too_wide(const raw_case &c) {
    std::uint8_t bytes[buffer_size];
    std::memset(bytes, untouched_byte, sizeof bytes);
    CHECK(smc_value_raw_to_bytes(c.type, c.raw, bytes, size_of(c.type)) == 0 && untouched(bytes, 0),
          "%s 0x%llX is written as %s", code_of(c.type), static_cast<unsigned long long>(c.raw),
          shown(bytes, size_of(c.type)));
}

// ---------------------------------------------------------------------------
// The family's batch decoder: what smc_fixed_decode gives, value for value.

constexpr std::size_t input_count = 1 << 16;
constexpr float untouched_float = 1e30F; // beyond every format's range

std::uint16_t every_raw[input_count + 1];
float decoded[input_count + 2];

bool same_float(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// All 65,536 inputs in one call, then short runs that start one element in
// (so neither array is aligned) and must end where their count does.
void check_decode_many(const family_member &member) {
    for (std::size_t i = 0; i < input_count; ++i) {
        every_raw[i] = static_cast<std::uint16_t>(i);
    }
    every_raw[input_count] = 0;
    for (float &value : decoded) {
        value = untouched_float;
    }
    CHECK(smc_fixed_decode_many(member.format, every_raw, decoded + 1, input_count) == 1,
          "%s: decode_many refuses", member.code);
    for (std::size_t i = 0; i < input_count; ++i) {
        const float expected = smc_fixed_decode(member.format, static_cast<std::uint16_t>(i));
        CHECK(same_float(decoded[i + 1], expected), "%s 0x%04zX: decode_many gives %a, not %a",
              member.code, i, static_cast<double>(decoded[i + 1]), static_cast<double>(expected));
    }
    CHECK(decoded[0] == untouched_float && decoded[input_count + 1] == untouched_float,
          "%s: decode_many writes outside its values", member.code);

    for (const std::size_t count : {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 1000}) {
        for (float &value : decoded) {
            value = untouched_float;
        }
        const std::uint16_t *raw = every_raw + 0x7FF0; // across sp's sign change
        CHECK(smc_fixed_decode_many(member.format, raw, decoded + 1, count) == 1,
              "%s: decode_many of %zu refuses", member.code, count);
        for (std::size_t i = 0; i < count; ++i) {
            CHECK(same_float(decoded[i + 1], smc_fixed_decode(member.format, raw[i])),
                  "%s 0x%04X, one of %zu: decode_many gives %a", member.code,
                  static_cast<unsigned>(raw[i]), count, static_cast<double>(decoded[i + 1]));
        }
        CHECK(decoded[0] == untouched_float && decoded[count + 1] == untouched_float,
              "%s: decode_many of %zu writes outside its values", member.code, count);
    }
}

void check_decode_many_refusals() {
    float values[16];
    for (float &value : values) {
        value = untouched_float;
    }
    const auto all_untouched = [&values] {
        for (const float value : values) {
            if (value != untouched_float) {
                return false;
            }
        }
        return true;
    };
    // Not formats of the family, the other types among them.
    for (const std::uint32_t bits :
         {0U, 0x188U, 0x078U, 0x0F0U, 0xFFFFFFFFU,
          static_cast<std::uint32_t>(SMC_FIXED_FORMAT_MAX_ENUM),
          static_cast<std::uint32_t>(SMC_TYPE_FLT), static_cast<std::uint32_t>(SMC_TYPE_UI16)}) {
        const auto format = static_cast<smc_fixed_format>(bits);
        CHECK(smc_fixed_decode_many(format, every_raw, values, 16) == 0 && all_untouched(),
              "decode_many with format 0x%08X is not refused, or wrote",
              static_cast<unsigned>(bits));
        CHECK(smc_fixed_decode_many(format, nullptr, nullptr, 0) == 0,
              "decode_many of nothing with format 0x%08X is not refused",
              static_cast<unsigned>(bits));
    }
    CHECK(smc_fixed_decode_many(SMC_FIXED_SP78, nullptr, nullptr, 0) == 1,
          "decode_many of nothing is refused");
    CHECK(smc_fixed_decode_many(SMC_FIXED_SP78, nullptr, values, 16) == 0 && all_untouched(),
          "decode_many from no input is not refused, or wrote");
    CHECK(smc_fixed_decode_many(SMC_FIXED_SP78, every_raw, nullptr, 16) == 0,
          "decode_many into no output is not refused");
}

// The batch decoders of every type, in each order, against the one-value
// decoder: a run of pseudo-random bytes (flt's NaNs and infinities, sp's
// sign, ioft's widest values among them), starting one byte in so that
// nothing is aligned, and nothing stored past the count. The float one takes
// exactly the types a float holds every value of.
void check_decode_many_values(const value_type_member &member) {
    constexpr std::size_t count = 1000;
    static std::uint8_t bytes[count * SMC_VALUE_MAX_SIZE + 1];
    std::uint64_t state = member.type;
    for (std::uint8_t &byte : bytes) {
        state = state * 6364136223846793005U + 1442695040888963407U;
        byte = static_cast<std::uint8_t>(state >> 56);
    }
    const bool fits_float = member.size <= 2 || member.type == SMC_TYPE_FLT;
    CHECK(smc_value_decode_many_float(member.type, SMC_BYTE_ORDER_OF_TYPE, nullptr, 0, nullptr) ==
              (fits_float ? 1 : 0),
          "%s: the float batch decoder %s it", member.code, fits_float ? "refuses" : "takes");
    CHECK(smc_value_decode_many_double(member.type, SMC_BYTE_ORDER_OF_TYPE, nullptr, 0, nullptr) ==
              1,
          "%s: the double batch decoder refuses it", member.code);
    for (const smc_byte_order order :
         {SMC_BYTE_ORDER_OF_TYPE, SMC_BYTE_ORDER_MSB_FIRST, SMC_BYTE_ORDER_LSB_FIRST}) {
        static double doubles[count + 1];
        static float floats[count + 1];
        std::fill(std::begin(doubles), std::end(doubles), untouched_value);
        std::fill(std::begin(floats), std::end(floats), untouched_float);
        const std::uint8_t *const input = bytes + 1;
        CHECK(smc_value_decode_many_double(member.type, order, input, count, doubles) == 1,
              "%s, order %d: the double batch decoder refuses", member.code,
              static_cast<int>(order));
        const int as_floats = smc_value_decode_many_float(member.type, order, input, count, floats);
        for (std::size_t i = 0; i < count; ++i) {
            double expected = 0;
            smc_value_decode_ordered(member.type, order, input + i * member.size, member.size,
                                     &expected);
            const auto same = [expected](double actual) {
                return std::bit_cast<std::uint64_t>(actual) ==
                           std::bit_cast<std::uint64_t>(expected) ||
                       (std::isnan(actual) && std::isnan(expected));
            };
            CHECK(same(doubles[i]), "%s, order %d, value %zu: %a as a double, not %a", member.code,
                  static_cast<int>(order), i, doubles[i], expected);
            CHECK(as_floats == 0 || same(static_cast<double>(floats[i])),
                  "%s, order %d, value %zu: %a as a float, not %a", member.code,
                  static_cast<int>(order), i, static_cast<double>(floats[i]), expected);
        }
        CHECK(doubles[count] == untouched_value && floats[count] == untouched_float,
              "%s, order %d: a batch decoder writes past its values", member.code,
              static_cast<int>(order));
        CHECK(as_floats == (fits_float ? 1 : 0) && (fits_float || floats[0] == untouched_float),
              "%s, order %d: the float batch decoder gives %d", member.code,
              static_cast<int>(order), as_floats);
    }
    double value = untouched_value;
    CHECK(smc_value_decode_many_double(member.type, static_cast<smc_byte_order>(3), bytes, 1,
                                       &value) == 0 &&
              smc_value_decode_many_double(member.type, SMC_BYTE_ORDER_OF_TYPE, nullptr, 1,
                                           &value) == 0 &&
              smc_value_decode_many_double(member.type, SMC_BYTE_ORDER_OF_TYPE, bytes, 1,
                                           nullptr) == 0 &&
              value == untouched_value,
          "%s: a bad order or a NULL pointer is not refused, or a value was stored", member.code);
}

void check_decode_many_junk_types() {
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
    for (const std::uint32_t type : junk_types) {
        double value = untouched_value;
        float single = untouched_float;
        CHECK(smc_value_decode_many_double(type, SMC_BYTE_ORDER_OF_TYPE, bytes, 1, &value) == 0 &&
                  smc_value_decode_many_float(type, SMC_BYTE_ORDER_OF_TYPE, bytes, 1, &single) ==
                      0 &&
                  smc_value_decode_many_double(type, SMC_BYTE_ORDER_OF_TYPE, nullptr, 0, nullptr) ==
                      0 &&
                  value == untouched_value && single == untouched_float,
              "type 0x%08X: a batch decoder takes it", static_cast<unsigned>(type));
    }
}

} // namespace

int main() {
    // The expectations first, in to-nearest mode.
    std::fesetround(FE_TONEAREST);
    prepare_flt();
    prepare_ioft();

    check_in_every_rounding_mode();
    std::fesetround(FE_TONEAREST);

    for (const std::uint32_t type : junk_types) {
        check_junk_type(type);
    }
    for (const value_type_member &member : all_types) {
        check_wrong_sizes(member);
        check_null_pointers_and_zero(member);
        check_codes_and_sizes(member);
    }
    for (const value_type_member &member : named_types) {
        check_constant_spells_code(member);
    }
    check_parser();
    for (const raw_case &c : raw_cases) {
        check_raw_case(c);
    }
    for (const raw_case &c : too_wide) {
        check_too_wide(c);
    }
    for (const family_member &member : family) {
        check_decode_many(member);
    }
    check_decode_many_refusals();
    for (const value_type_member &member : all_types) {
        check_decode_many_values(member);
    }
    check_decode_many_junk_types();
    return check_status();
}
