// SPDX-License-Identifier: MIT
// Fuzzes the value codec: smc_value_decode and smc_value_encode, the raw
// forms smc_value_raw_from_bytes and smc_value_raw_to_bytes, their ordered
// forms, the family's smc_fixed_decode, smc_fixed_encode and
// smc_fixed_decode_many, the batch decoders smc_value_decode_many_float and
// _double, the named sp78 and fpe2 conversions, and the
// type's facts (sign, range, resolution, its place in the list of types),
// on any type word, bytes, size and double.
//
// Everything is converted twice: under round-to-nearest, where the results
// are judged against the table of known types, and under the rounding mode
// the input picks, where they must be the same bits.
//
// The input, bytes missing at its end read as zero:
//   [0]      the type: below 0xF0 the known type (byte % 40), else the word [1..4]
//   [1..4]   that word, most significant byte first
//   [5]      the size: from 0x80 on the type's own (when it has one), else byte % 10
//   [6]      bits 0-1 the rounding mode; bits 2-7 a right shift of the raw number
//   [7..14]  the double, least significant byte first; shifted, also the raw
//            number, which is the index into the list of types as well
//   [15..23] the value's bytes (as many as the size takes)
//   [24..]   16-bit raws for smc_fixed_decode_many, most significant byte first;
//            the same bytes are values of the type for the batch decoders

#include "fuzz_check.h"
#include "known_types.h"

#include <smc_format.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

constexpr std::size_t max_size = 9;
constexpr std::size_t max_many = 256;
constexpr std::uint8_t canary_byte = 0xA5;
constexpr std::uint64_t canary_raw = 0xA5A5A5A5A5A5A5A5;
const double canary_double = std::bit_cast<double>(std::uint64_t{0x7FF4DEADBEEF5A5A});
const float canary_float = std::bit_cast<float>(std::uint32_t{0x7FA5A5A5});
constexpr std::uint16_t canary_raw16 = 0xA5A5;

struct input {
    smc_value_type type;
    std::size_t size;
    int rounding;
    double value;
    std::uint64_t raw; // for smc_value_raw_to_bytes
    std::uint8_t bytes[max_size];
    std::size_t many_count;
    std::uint16_t many[max_many];
};

input read_input(const std::uint8_t *data, std::size_t size) {
    const auto at = [data, size](std::size_t i) -> std::uint8_t { return i < size ? data[i] : 0; };
    input in{};
    std::uint32_t word = 0;
    for (std::size_t i = 1; i <= 4; ++i) {
        word = word << 8 | at(i);
    }
    in.type = at(0) < 0xF0 ? fuzz::known_types[at(0) % fuzz::known_type_count].type : word;
    const std::size_t own_size = smc_value_type_size(in.type);
    in.size = at(5) >= 0x80 && own_size != 0 ? own_size : at(5) % 10U;
    constexpr int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    in.rounding = modes[at(6) & 3];
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        bits |= std::uint64_t{at(7 + i)} << (8 * i);
    }
    in.value = std::bit_cast<double>(bits);
    in.raw = bits >> (at(6) >> 2);
    for (std::size_t i = 0; i < max_size; ++i) {
        in.bytes[i] = at(15 + i);
    }
    constexpr std::size_t many_at = 24;
    in.many_count = size > many_at ? (size - many_at) / 2 : 0;
    in.many_count = in.many_count < max_many ? in.many_count : max_many;
    for (std::size_t i = 0; i < in.many_count; ++i) {
        in.many[i] = static_cast<std::uint16_t>(at(many_at + 2 * i) << 8 | at(many_at + 2 * i + 1));
    }
    return in;
}

// Every result of one pass, each output filled with a canary beforehand.
struct outcome {
    smc_decode_result decoded_result;
    double decoded;
    smc_decode_result decoded_to_null;   // value NULL
    smc_decode_result decoded_from_null; // bytes NULL
    smc_encode_result encoded_result;
    std::uint8_t encoded[max_size];
    smc_encode_result encoded_to_null; // bytes NULL
    int raw_from_bytes;
    std::uint64_t raw;
    int raw_to_bytes;
    std::uint8_t scattered[max_size];
    // The decoded value encoded again into the type's size, and that decoded.
    smc_encode_result reencoded_result;
    std::uint8_t reencoded[max_size];
    smc_decode_result redecoded_result;
    double redecoded;
    // The type word as a format of the family, with the first two bytes.
    float fixed_decoded;
    smc_encode_result fixed_encoded_result;
    std::uint16_t fixed_raw;
    smc_encode_result fixed_encoded_to_null;
    int many_result;
    float many[max_many];
    int many_empty_result; // no raws, NULL pointers
    int many_null_result;  // a count, NULL pointers
    float each[max_many];
    // The named conversions and the family's own byte order.
    float celsius;
    float rpm;
    smc_encode_result sp78_result;
    std::uint16_t sp78_raw;
    smc_encode_result fpe2_result;
    std::uint16_t fpe2_raw;
    std::uint16_t raw16;
    std::uint8_t raw16_bytes[2];
    // The type's facts, and the type at index `raw`.
    int is_signed;
    int range_result;
    double lowest;
    double highest;
    double resolution;
    smc_value_type type_at;
};

// A buffer of exactly `size` bytes on the heap, so that AddressSanitizer
// reports any access beyond it.
std::uint8_t *exact_buffer(std::size_t size, const std::uint8_t *from) {
    auto *const buffer = static_cast<std::uint8_t *>(std::malloc(size));
    FUZZ_CHECK(buffer != nullptr || size == 0);
    if (size == 0) {
        return buffer;
    }
    if (from != nullptr) {
        std::memcpy(buffer, from, size);
    } else {
        std::memset(buffer, canary_byte, size);
    }
    return buffer;
}

// One pass: the library's calls alone, with no floating-point arithmetic of
// this file's own, so that the rounding mode reaches nothing but them.
void convert(const input &in, outcome &out) {
    std::memset(&out, 0, sizeof out);
    std::uint8_t *const bytes = exact_buffer(in.size, in.bytes);
    out.decoded = canary_double;
    out.decoded_result = smc_value_decode(in.type, bytes, in.size, &out.decoded);
    out.decoded_to_null = smc_value_decode(in.type, bytes, in.size, nullptr);
    double unused = canary_double;
    out.decoded_from_null = smc_value_decode(in.type, nullptr, in.size, &unused);
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(unused) == std::bit_cast<std::uint64_t>(canary_double));

    std::uint8_t *const encoded = exact_buffer(in.size, nullptr);
    out.encoded_result = smc_value_encode(in.type, in.value, encoded, in.size);
    std::memcpy(out.encoded, encoded, in.size);
    out.encoded_to_null = smc_value_encode(in.type, in.value, nullptr, in.size);
    std::free(encoded);

    out.raw = canary_raw;
    out.raw_from_bytes = smc_value_raw_from_bytes(in.type, bytes, in.size, &out.raw);
    std::uint8_t *const scattered = exact_buffer(in.size, nullptr);
    out.raw_to_bytes = smc_value_raw_to_bytes(in.type, in.raw, scattered, in.size);
    std::memcpy(out.scattered, scattered, in.size);
    std::free(scattered);

    const std::size_t own_size = smc_value_type_size(in.type);
    out.reencoded_result = SMC_ENCODE_RESULT_MAX_ENUM;
    out.redecoded = canary_double;
    if (out.decoded_result == SMC_DECODE_OK) {
        std::uint8_t *const reencoded = exact_buffer(own_size, nullptr);
        out.reencoded_result = smc_value_encode(in.type, out.decoded, reencoded, own_size);
        std::memcpy(out.reencoded, reencoded, own_size);
        out.redecoded_result = smc_value_decode(in.type, reencoded, own_size, &out.redecoded);
        std::free(reencoded);
    }
    std::free(bytes);

    const auto format = static_cast<smc_fixed_format>(in.type);
    const auto raw16 = static_cast<std::uint16_t>(in.bytes[0] << 8 | in.bytes[1]);
    out.fixed_decoded = smc_fixed_decode(format, raw16);
    out.fixed_raw = canary_raw16;
    out.fixed_encoded_result = smc_fixed_encode(format, in.value, &out.fixed_raw);
    out.fixed_encoded_to_null = smc_fixed_encode(format, in.value, nullptr);

    auto *const raws =
        static_cast<std::uint16_t *>(std::malloc(in.many_count * sizeof(std::uint16_t)));
    auto *const values = static_cast<float *>(std::malloc(in.many_count * sizeof(float)));
    FUZZ_CHECK((raws != nullptr && values != nullptr) || in.many_count == 0);
    for (std::size_t i = 0; i < in.many_count; ++i) {
        raws[i] = in.many[i];
        values[i] = canary_float;
    }
    out.many_result = smc_fixed_decode_many(format, raws, values, in.many_count);
    std::memcpy(out.many, values, in.many_count * sizeof(float));
    for (std::size_t i = 0; i < in.many_count; ++i) {
        out.each[i] = smc_fixed_decode(format, raws[i]);
    }
    std::free(raws);
    std::free(values);
    out.many_empty_result = smc_fixed_decode_many(format, nullptr, nullptr, 0);
    out.many_null_result = smc_fixed_decode_many(format, nullptr, nullptr, 1);

    out.celsius = smc_sp78_to_celsius(raw16);
    out.rpm = smc_fpe2_to_rpm(raw16);
    out.sp78_raw = canary_raw16;
    out.sp78_result = smc_celsius_to_sp78(in.value, &out.sp78_raw);
    out.fpe2_raw = canary_raw16;
    out.fpe2_result = smc_rpm_to_fpe2(in.value, &out.fpe2_raw);
    out.raw16 = smc_raw_from_bytes(in.bytes);
    smc_raw_to_bytes(raw16, out.raw16_bytes);

    out.is_signed = smc_value_type_is_signed(in.type);
    out.lowest = canary_double;
    out.highest = canary_double;
    out.range_result = smc_value_type_range(in.type, &out.lowest, &out.highest);
    out.resolution = smc_value_type_resolution(in.type);
    out.type_at = smc_value_type_at(static_cast<std::size_t>(in.raw));
}

template <typename T> bool same_bits(const T &a, const T &b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool unchanged(const std::uint8_t *bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != canary_byte) {
            return false;
        }
    }
    return true;
}

// The value the bytes of `known` stand for, worked out here.
double expected_value(const fuzz::known_type &known, const std::uint8_t *bytes) {
    const std::uint64_t raw = fuzz::assemble(known, bytes);
    if (known.how == fuzz::kind::binary32) {
        return std::bit_cast<float>(static_cast<std::uint32_t>(raw));
    }
    // Exact but for ioft beyond 2^53, where the conversion rounds to
    // nearest, ties to even, as the pass runs.
    const auto integer = static_cast<double>(fuzz::integer_reading(known, raw));
    return std::ldexp(integer, -static_cast<int>(known.fraction_bits));
}

void check_decode(const input &in, const outcome &out, const fuzz::known_type *known) {
    if (known == nullptr) {
        FUZZ_CHECK(out.decoded_result == SMC_DECODE_BAD_TYPE);
        FUZZ_CHECK(out.decoded_to_null == SMC_DECODE_BAD_TYPE);
        FUZZ_CHECK(out.decoded_from_null == SMC_DECODE_BAD_TYPE);
        FUZZ_CHECK(same_bits(out.decoded, canary_double));
        return;
    }
    FUZZ_CHECK(out.decoded_from_null == SMC_DECODE_BAD_SIZE);
    if (in.size != known->size) {
        FUZZ_CHECK(out.decoded_result == SMC_DECODE_BAD_SIZE);
        FUZZ_CHECK(out.decoded_to_null == SMC_DECODE_BAD_SIZE);
        FUZZ_CHECK(same_bits(out.decoded, canary_double));
        return;
    }
    FUZZ_CHECK(out.decoded_result == SMC_DECODE_OK);
    FUZZ_CHECK(out.decoded_to_null == SMC_DECODE_OK);
    const double expected = expected_value(*known, in.bytes);
    if (std::isnan(expected)) {
        // A flt NaN decodes to a NaN of the same sign and payload, perhaps quieted.
        constexpr std::uint32_t quiet = 0x00400000;
        FUZZ_CHECK(std::isnan(out.decoded));
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(out.decoded));
        const auto raw = static_cast<std::uint32_t>(fuzz::assemble(*known, in.bytes));
        FUZZ_CHECK((bits | quiet) == (raw | quiet));
    } else {
        FUZZ_CHECK(same_bits(out.decoded, expected));
    }
}

void check_raw_forms(const input &in, const outcome &out, const fuzz::known_type *known) {
    const bool fits_type = known != nullptr && in.size == known->size;
    FUZZ_CHECK(out.raw_from_bytes == (fits_type ? 1 : 0));
    FUZZ_CHECK(out.raw == (fits_type ? fuzz::assemble(*known, in.bytes) : canary_raw));

    const bool fits_raw = fits_type && (known->size == 8 || in.raw >> (8 * known->size) == 0);
    FUZZ_CHECK(out.raw_to_bytes == (fits_raw ? 1 : 0));
    if (fits_raw) {
        FUZZ_CHECK(fuzz::assemble(*known, out.scattered) == in.raw);
    } else {
        FUZZ_CHECK(unchanged(out.scattered, in.size));
    }
}

// The clamping and rounding of the family, the integers, flag and ioft:
// value * 2^Y to the nearest integer, ties to even, then into the range.
void check_integer_encode(const input &in, const outcome &out, const fuzz::known_type &known) {
    const double scaled = std::ldexp(in.value, static_cast<int>(known.fraction_bits));
    const std::int64_t stored = fuzz::integer_reading(known, fuzz::assemble(known, out.encoded));
    bool above = false;
    bool below = false;
    if (known.how == fuzz::kind::ioft) {
        // No double lies within half of either end but the ends themselves.
        above = !(scaled < 0x1p63);
        below = scaled < -0x1p63;
    } else {
        // Both ends and the midpoints beyond them are doubles here.
        const auto highest = static_cast<double>(known.highest);
        const auto lowest = static_cast<double>(known.lowest);
        above = scaled > highest + 0.5 || (scaled == highest + 0.5 && (known.highest & 1) != 0);
        below = scaled < lowest - 0.5 || (scaled == lowest - 0.5 && (known.lowest & 1) != 0);
    }
    if (above || below) {
        FUZZ_CHECK(out.encoded_result == SMC_ENCODE_CLAMPED);
        FUZZ_CHECK(stored == (above ? known.highest : known.lowest));
        return;
    }
    FUZZ_CHECK(out.encoded_result == SMC_ENCODE_EXACT || out.encoded_result == SMC_ENCODE_ROUNDED);
    if (std::fabs(scaled) >= 0x1p53) {
        // Every such double is an integer, and within the range here.
        FUZZ_CHECK(stored == static_cast<std::int64_t>(scaled));
        FUZZ_CHECK(out.encoded_result == SMC_ENCODE_EXACT);
        return;
    }
    // Both below 2^53 in magnitude and at most a half apart: exact.
    const double off = scaled - static_cast<double>(stored);
    FUZZ_CHECK(std::fabs(off) <= 0.5);
    FUZZ_CHECK(std::fabs(off) < 0.5 || (stored & 1) == 0);
    FUZZ_CHECK((out.encoded_result == SMC_ENCODE_EXACT) == (off == 0));
}

// flt: the nearest float, ties to even; from the largest float plus half a
// unit in its last place on, the largest float of the value's sign.
void check_float_encode(const input &in, const outcome &out, const fuzz::known_type &known) {
    const auto stored = static_cast<std::uint32_t>(fuzz::assemble(known, out.encoded));
    const std::uint32_t sign = std::signbit(in.value) ? 0x80000000 : 0;
    if (std::isinf(in.value)) {
        FUZZ_CHECK(out.encoded_result == SMC_ENCODE_EXACT);
        FUZZ_CHECK(stored == (sign | 0x7F800000));
        return;
    }
    if (std::fabs(in.value) >= 0x1.ffffffp127) {
        FUZZ_CHECK(out.encoded_result == SMC_ENCODE_CLAMPED);
        FUZZ_CHECK(stored == (sign | 0x7F7FFFFF));
        return;
    }
    // Round-to-nearest, the mode of this pass, makes the same float.
    const auto nearest = static_cast<float>(in.value);
    FUZZ_CHECK(stored == std::bit_cast<std::uint32_t>(nearest));
    const bool exact = static_cast<double>(nearest) == in.value;
    FUZZ_CHECK(out.encoded_result == (exact ? SMC_ENCODE_EXACT : SMC_ENCODE_ROUNDED));
}

void check_encode(const input &in, const outcome &out, const fuzz::known_type *known) {
    FUZZ_CHECK(out.encoded_to_null == out.encoded_result);
    if (known == nullptr) {
        FUZZ_CHECK(out.encoded_result == SMC_ENCODE_BAD_FORMAT);
        FUZZ_CHECK(unchanged(out.encoded, in.size));
        return;
    }
    if (in.size != known->size) {
        // Which refusal a NaN of the wrong size gets is not said.
        FUZZ_CHECK(out.encoded_result == SMC_ENCODE_BAD_SIZE ||
                   (std::isnan(in.value) && out.encoded_result == SMC_ENCODE_NOT_A_NUMBER));
        FUZZ_CHECK(unchanged(out.encoded, in.size));
        return;
    }
    if (std::isnan(in.value)) {
        FUZZ_CHECK(out.encoded_result == SMC_ENCODE_NOT_A_NUMBER);
        FUZZ_CHECK(unchanged(out.encoded, in.size));
        return;
    }
    if (known->how == fuzz::kind::binary32) {
        check_float_encode(in, out, *known);
    } else {
        check_integer_encode(in, out, *known);
    }
}

// A decoded value encodes back to its bytes, exactly, but where decoding
// gives what no bytes of the type hold exactly.
void check_round_trip(const input &in, const outcome &out, const fuzz::known_type *known) {
    if (out.decoded_result != SMC_DECODE_OK) {
        FUZZ_CHECK(out.reencoded_result == SMC_ENCODE_RESULT_MAX_ENUM);
        return;
    }
    const std::uint64_t raw = fuzz::assemble(*known, in.bytes);
    if (known->how == fuzz::kind::binary32 && std::isnan(out.decoded)) {
        FUZZ_CHECK(out.reencoded_result == SMC_ENCODE_NOT_A_NUMBER);
        FUZZ_CHECK(unchanged(out.reencoded, known->size));
        return;
    }
    if (known->how == fuzz::kind::flag && raw > 1) {
        // flag's bytes hold 0 to 255, its encoder 0 and 1.
        FUZZ_CHECK(out.reencoded_result == SMC_ENCODE_CLAMPED);
        FUZZ_CHECK(out.reencoded[0] == 1);
        return;
    }
    const std::int64_t reading = fuzz::integer_reading(*known, raw);
    constexpr std::int64_t two_to_53 = std::int64_t{1} << 53;
    if (known->how == fuzz::kind::ioft && (reading > two_to_53 || reading < -two_to_53)) {
        // Decoded to the nearest double, which is either an ioft value
        // itself or, rounded up from the top, 2^47 beyond the range.
        if (out.decoded == 0x1p47) {
            FUZZ_CHECK(out.reencoded_result == SMC_ENCODE_CLAMPED);
            FUZZ_CHECK(fuzz::integer_reading(*known, fuzz::assemble(*known, out.reencoded)) ==
                       fuzz::int64_highest);
            return;
        }
        FUZZ_CHECK(out.reencoded_result == SMC_ENCODE_EXACT);
        FUZZ_CHECK(out.redecoded_result == SMC_DECODE_OK);
        FUZZ_CHECK(same_bits(out.redecoded, out.decoded));
        return;
    }
    FUZZ_CHECK(out.reencoded_result == SMC_ENCODE_EXACT);
    FUZZ_CHECK(std::memcmp(out.reencoded, in.bytes, known->size) == 0);
    FUZZ_CHECK(out.redecoded_result == SMC_DECODE_OK);
    FUZZ_CHECK(same_bits(out.redecoded, out.decoded));
}

void check_family(const input &in, const outcome &out, const fuzz::known_type *known) {
    const bool family = known != nullptr && known->how == fuzz::kind::family;
    const auto raw16 = static_cast<std::uint16_t>(in.bytes[0] << 8 | in.bytes[1]);
    if (family) {
        FUZZ_CHECK(
            same_bits(out.fixed_decoded, static_cast<float>(expected_value(*known, in.bytes))));
        // The value codec's encoder, with the family's two bytes.
        std::uint8_t bytes[2];
        const smc_encode_result result = smc_value_encode(in.type, in.value, bytes, 2);
        FUZZ_CHECK(out.fixed_encoded_result == result);
        FUZZ_CHECK(out.fixed_encoded_to_null == result);
        const bool stored = result == SMC_ENCODE_EXACT || result == SMC_ENCODE_ROUNDED ||
                            result == SMC_ENCODE_CLAMPED;
        FUZZ_CHECK(out.fixed_raw == (stored ? (bytes[0] << 8 | bytes[1]) : canary_raw16));
    } else {
        FUZZ_CHECK(std::isnan(out.fixed_decoded));
        FUZZ_CHECK(out.fixed_encoded_result == SMC_ENCODE_BAD_FORMAT);
        FUZZ_CHECK(out.fixed_encoded_to_null == SMC_ENCODE_BAD_FORMAT);
        FUZZ_CHECK(out.fixed_raw == canary_raw16);
    }

    // The batch decoder is the single one, element by element.
    FUZZ_CHECK(out.many_result == (family ? 1 : 0));
    FUZZ_CHECK(out.many_empty_result == (family ? 1 : 0));
    FUZZ_CHECK(out.many_null_result == 0);
    for (std::size_t i = 0; i < in.many_count; ++i) {
        FUZZ_CHECK(same_bits(out.many[i], family ? out.each[i] : canary_float));
    }

    // The named conversions are sp78's and fpe2's.
    FUZZ_CHECK(same_bits(out.celsius, smc_fixed_decode(SMC_FIXED_SP78, raw16)));
    FUZZ_CHECK(same_bits(out.rpm, smc_fixed_decode(SMC_FIXED_FPE2, raw16)));
    std::uint16_t raw = canary_raw16;
    FUZZ_CHECK(out.sp78_result == smc_fixed_encode(SMC_FIXED_SP78, in.value, &raw));
    FUZZ_CHECK(out.sp78_raw == raw);
    raw = canary_raw16;
    FUZZ_CHECK(out.fpe2_result == smc_fixed_encode(SMC_FIXED_FPE2, in.value, &raw));
    FUZZ_CHECK(out.fpe2_raw == raw);
    FUZZ_CHECK(out.raw16 == raw16);
    FUZZ_CHECK(out.raw16_bytes[0] == in.bytes[0] && out.raw16_bytes[1] == in.bytes[1]);
}

// The ordered functions: the type's own order, named or not, is the
// unordered functions' result; the other order reads the bytes reversed; a
// bad order is refused after a bad type and stores nothing.
void check_orders(const input &in, const outcome &out, const fuzz::known_type *known) {
    const smc_byte_order usual = smc_value_type_byte_order(in.type);
    FUZZ_CHECK((known == nullptr) == (usual == SMC_BYTE_ORDER_OF_TYPE));
    for (const smc_byte_order order : {SMC_BYTE_ORDER_OF_TYPE, usual}) {
        double value = canary_double;
        FUZZ_CHECK(smc_value_decode_ordered(in.type, order, in.bytes, in.size, &value) ==
                   out.decoded_result);
        FUZZ_CHECK(same_bits(value, out.decoded));
        std::uint8_t encoded[max_size];
        std::memset(encoded, canary_byte, sizeof encoded);
        FUZZ_CHECK(smc_value_encode_ordered(in.type, order, in.value, encoded, in.size) ==
                   out.encoded_result);
        if (out.encoded_result <= SMC_ENCODE_CLAMPED) {
            FUZZ_CHECK(std::memcmp(encoded, out.encoded, in.size) == 0);
        } else {
            FUZZ_CHECK(unchanged(encoded, in.size));
        }
        std::uint64_t raw = canary_raw;
        FUZZ_CHECK(smc_value_raw_from_bytes_ordered(in.type, order, in.bytes, in.size, &raw) ==
                       out.raw_from_bytes &&
                   raw == out.raw);
    }
    if (known != nullptr && in.size == known->size) {
        const smc_byte_order other =
            usual == SMC_BYTE_ORDER_MSB_FIRST ? SMC_BYTE_ORDER_LSB_FIRST : SMC_BYTE_ORDER_MSB_FIRST;
        std::uint8_t reversed[max_size];
        for (std::size_t i = 0; i < in.size; ++i) {
            reversed[i] = in.bytes[in.size - 1 - i];
        }
        double value = canary_double;
        FUZZ_CHECK(smc_value_decode_ordered(in.type, other, reversed, in.size, &value) ==
                   SMC_DECODE_OK);
        FUZZ_CHECK(same_bits(value, out.decoded));
        std::uint64_t raw = canary_raw;
        FUZZ_CHECK(smc_value_raw_from_bytes_ordered(in.type, other, reversed, in.size, &raw) == 1 &&
                   raw == out.raw);
    }
    // Any word above the three orders is none.
    const auto bad = static_cast<smc_byte_order>(SMC_BYTE_ORDER_LSB_FIRST + 1 +
                                                 static_cast<std::uint32_t>(in.raw % 0xFFFFFFFC));
    double value = canary_double;
    std::uint8_t encoded[max_size];
    std::memset(encoded, canary_byte, sizeof encoded);
    std::uint64_t raw = canary_raw;
    const smc_decode_result decoded =
        smc_value_decode_ordered(in.type, bad, in.bytes, in.size, &value);
    FUZZ_CHECK(decoded == (known == nullptr ? SMC_DECODE_BAD_TYPE : SMC_DECODE_BAD_ORDER));
    FUZZ_CHECK(same_bits(value, canary_double));
    const smc_encode_result encode_result =
        smc_value_encode_ordered(in.type, bad, in.value, encoded, in.size);
    FUZZ_CHECK(encode_result == (known == nullptr ? SMC_ENCODE_BAD_FORMAT : SMC_ENCODE_BAD_ORDER));
    FUZZ_CHECK(smc_value_raw_from_bytes_ordered(in.type, bad, in.bytes, in.size, &raw) == 0 &&
               raw == canary_raw);
    FUZZ_CHECK(smc_value_raw_to_bytes_ordered(in.type, bad, in.raw, encoded, in.size) == 0);
    FUZZ_CHECK(unchanged(encoded, sizeof encoded));
}

// The type's facts, from the table: its range is its lowest and highest
// readings over 2^Y (ioft's highest reading, 2^63 - 1, is no double: the
// largest below, 2^63 - 2^10), and what the encoder holds exactly; a step
// beyond either end clamps.
void check_facts(const input &in, const outcome &out, const fuzz::known_type *known) {
    const std::uint64_t index = in.raw;
    FUZZ_CHECK(out.type_at == (index < fuzz::known_type_count ? fuzz::known_types[index].type : 0));
    if (known == nullptr) {
        FUZZ_CHECK(out.is_signed == 0);
        FUZZ_CHECK(out.range_result == 0);
        FUZZ_CHECK(same_bits(out.lowest, canary_double) && same_bits(out.highest, canary_double));
        FUZZ_CHECK(same_bits(out.resolution, 0.0));
        return;
    }
    FUZZ_CHECK(smc_value_type_at(static_cast<std::size_t>(known - fuzz::known_types)) == in.type);
    FUZZ_CHECK(out.is_signed == (known->is_signed ? 1 : 0));
    FUZZ_CHECK(out.range_result == 1);
    if (known->how == fuzz::kind::binary32) {
        FUZZ_CHECK(same_bits(out.lowest, -0x1.fffffep127) &&
                   same_bits(out.highest, 0x1.fffffep127));
        FUZZ_CHECK(same_bits(out.resolution, 0.0));
    } else {
        const int y = -static_cast<int>(known->fraction_bits);
        const std::int64_t top =
            known->how == fuzz::kind::ioft ? known->highest - 1023 : known->highest;
        FUZZ_CHECK(same_bits(out.lowest, std::ldexp(static_cast<double>(known->lowest), y)));
        FUZZ_CHECK(same_bits(out.highest, std::ldexp(static_cast<double>(top), y)));
        FUZZ_CHECK(same_bits(out.resolution, std::ldexp(1.0, y)));
        for (const double end : {out.lowest, out.highest}) {
            FUZZ_CHECK(smc_value_encode(in.type, end, nullptr, known->size) == SMC_ENCODE_EXACT);
        }
        // ioft's ends and a step are no double: the next doubles lie beyond.
        const double above = known->how == fuzz::kind::ioft ? 0x1p47 : out.highest + out.resolution;
        const double below = known->how == fuzz::kind::ioft ? std::nextafter(-0x1p47, -0x1p48)
                                                            : out.lowest - out.resolution;
        FUZZ_CHECK(smc_value_encode(in.type, above, nullptr, known->size) == SMC_ENCODE_CLAMPED);
        FUZZ_CHECK(smc_value_encode(in.type, below, nullptr, known->size) == SMC_ENCODE_CLAMPED);
    }
}

// The second pass, under another rounding mode, must match bit for bit.
void check_same(const input &in, const outcome &a, const outcome &b) {
    FUZZ_CHECK(a.decoded_result == b.decoded_result);
    FUZZ_CHECK(same_bits(a.decoded, b.decoded));
    FUZZ_CHECK(a.decoded_to_null == b.decoded_to_null);
    FUZZ_CHECK(a.decoded_from_null == b.decoded_from_null);
    FUZZ_CHECK(a.encoded_result == b.encoded_result);
    FUZZ_CHECK(std::memcmp(a.encoded, b.encoded, in.size) == 0);
    FUZZ_CHECK(a.encoded_to_null == b.encoded_to_null);
    FUZZ_CHECK(a.raw_from_bytes == b.raw_from_bytes && a.raw == b.raw);
    FUZZ_CHECK(a.raw_to_bytes == b.raw_to_bytes);
    FUZZ_CHECK(std::memcmp(a.scattered, b.scattered, in.size) == 0);
    FUZZ_CHECK(a.reencoded_result == b.reencoded_result);
    FUZZ_CHECK(std::memcmp(a.reencoded, b.reencoded, sizeof a.reencoded) == 0);
    FUZZ_CHECK(a.redecoded_result == b.redecoded_result);
    FUZZ_CHECK(same_bits(a.redecoded, b.redecoded));
    FUZZ_CHECK(same_bits(a.fixed_decoded, b.fixed_decoded));
    FUZZ_CHECK(a.fixed_encoded_result == b.fixed_encoded_result && a.fixed_raw == b.fixed_raw);
    FUZZ_CHECK(a.fixed_encoded_to_null == b.fixed_encoded_to_null);
    FUZZ_CHECK(a.many_result == b.many_result);
    FUZZ_CHECK(std::memcmp(a.many, b.many, in.many_count * sizeof(float)) == 0);
    FUZZ_CHECK(std::memcmp(a.each, b.each, in.many_count * sizeof(float)) == 0);
    FUZZ_CHECK(a.many_empty_result == b.many_empty_result);
    FUZZ_CHECK(a.many_null_result == b.many_null_result);
    FUZZ_CHECK(same_bits(a.celsius, b.celsius) && same_bits(a.rpm, b.rpm));
    FUZZ_CHECK(a.sp78_result == b.sp78_result && a.sp78_raw == b.sp78_raw);
    FUZZ_CHECK(a.fpe2_result == b.fpe2_result && a.fpe2_raw == b.fpe2_raw);
    FUZZ_CHECK(a.raw16 == b.raw16);
    FUZZ_CHECK(std::memcmp(a.raw16_bytes, b.raw16_bytes, 2) == 0);
    FUZZ_CHECK(a.is_signed == b.is_signed && a.range_result == b.range_result);
    FUZZ_CHECK(same_bits(a.lowest, b.lowest) && same_bits(a.highest, b.highest));
    FUZZ_CHECK(same_bits(a.resolution, b.resolution) && a.type_at == b.type_at);
}

outcome nearest;
outcome other;

// The batch decoders over the bytes from [24] on, as many whole values of
// the type as they hold, in each order: each value as the one-value decoder
// gives it, as a float where the float decoder takes the type, which must be
// exactly where every value of the type fits one; nothing stored for a
// refusal.
void check_decode_many(const input &in, const std::uint8_t *data, std::size_t size) {
    constexpr std::size_t many_at = 24;
    const std::uint8_t *const bytes = size > many_at ? data + many_at : nullptr;
    const std::size_t type_size = smc_value_type_size(in.type);
    const std::size_t count =
        bytes != nullptr && type_size != 0 ? std::min((size - many_at) / type_size, max_many) : 0;
    const bool fits_float = type_size != 0 && (type_size <= 2 || in.type == SMC_TYPE_FLT);
    for (const smc_byte_order order :
         {SMC_BYTE_ORDER_OF_TYPE, SMC_BYTE_ORDER_MSB_FIRST, SMC_BYTE_ORDER_LSB_FIRST,
          static_cast<smc_byte_order>(in.size)}) {
        const bool good = type_size != 0 && order <= SMC_BYTE_ORDER_LSB_FIRST;
        double doubles[max_many];
        float floats[max_many];
        std::fill(std::begin(doubles), std::end(doubles), canary_double);
        std::fill(std::begin(floats), std::end(floats), canary_float);
        const int as_doubles = smc_value_decode_many_double(in.type, order, bytes, count, doubles);
        const int as_floats = smc_value_decode_many_float(in.type, order, bytes, count, floats);
        FUZZ_CHECK(as_doubles == (good ? 1 : 0));
        FUZZ_CHECK(as_floats == (good && fits_float ? 1 : 0));
        FUZZ_CHECK(smc_value_decode_many_double(in.type, order, nullptr, count == 0 ? 1 : count,
                                                doubles) == 0);
        for (std::size_t i = 0; i < max_many; ++i) {
            double expected = 0;
            const bool decoded = i < count && good &&
                                 smc_value_decode_ordered(in.type, order, bytes + i * type_size,
                                                          type_size, &expected) == SMC_DECODE_OK;
            FUZZ_CHECK(decoded == (i < count && good));
            const auto same = [](double a, double b) {
                return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
                       (std::isnan(a) && std::isnan(b));
            };
            FUZZ_CHECK(same(doubles[i], decoded ? expected : canary_double));
            const double as_float = static_cast<double>(floats[i]);
            FUZZ_CHECK(decoded && as_floats == 1 ? same(as_float, expected)
                                                 : same(as_float, canary_float));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const input in = read_input(data, size);
    const fuzz::known_type *const known = fuzz::find_known(in.type);

    FUZZ_CHECK(std::fegetround() == FE_TONEAREST);
    convert(in, nearest);
    check_decode(in, nearest, known);
    check_raw_forms(in, nearest, known);
    check_encode(in, nearest, known);
    check_round_trip(in, nearest, known);
    check_family(in, nearest, known);
    check_orders(in, nearest, known);
    check_facts(in, nearest, known);
    check_decode_many(in, data, size);

    FUZZ_CHECK(std::fesetround(in.rounding) == 0);
    convert(in, other);
    FUZZ_CHECK(std::fesetround(FE_TONEAREST) == 0);
    check_same(in, nearest, other);
    return 0;
}
