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
//
// The parts live in src/, each a concern of its own; this file includes
// them all, so that the library stays one translation unit whose helpers
// inline into every function, and defines every public function, in one
// place.

#include "src/batch.h"
#include "src/byte_assembly.h"
#include "src/decimal.h"
#include "src/fixed_point.h"
#include "src/type_table.h"
#include "src/value_codec.h"

#include <smc_format.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>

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
    return static_cast<uint16_t>(bytes[0] << byte_bits | bytes[1]);
}

void smc_raw_to_bytes(uint16_t raw, uint8_t bytes[2]) {
    if (bytes == nullptr) {
        return;
    }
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

smc_byte_order smc_value_type_byte_order(smc_value_type type) {
    const value_layout layout = value_layout_of(type);
    if (layout.size == 0) {
        return SMC_BYTE_ORDER_OF_TYPE;
    }
    return layout.least_significant_first ? SMC_BYTE_ORDER_LSB_FIRST : SMC_BYTE_ORDER_MSB_FIRST;
}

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
    return encode_decimal(type, order, text, length, bytes, size);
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

int smc_raw_from_bytes_sized(smc_byte_order order, const uint8_t *bytes, size_t size,
                             uint64_t *raw) {
    bool good_order = false;
    const value_layout layout = sized_layout_of(order, size, &good_order);
    return raw_from_bytes(layout, good_order, bytes, size, raw);
}

int smc_raw_to_bytes_sized(smc_byte_order order, uint64_t raw, uint8_t *bytes, size_t size) {
    bool good_order = false;
    const value_layout layout = sized_layout_of(order, size, &good_order);
    return raw_to_bytes(layout, good_order, raw, bytes, size);
}

int smc_value_decode_many_float(smc_value_type type, smc_byte_order order, const uint8_t *bytes,
                                size_t count, float *values) {
    return decode_many(type, order, bytes, count, values);
}

int smc_value_decode_many_double(smc_value_type type, smc_byte_order order, const uint8_t *bytes,
                                 size_t count, double *values) {
    return decode_many(type, order, bytes, count, values);
}
