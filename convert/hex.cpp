// SPDX-License-Identifier: MIT
// Hexadecimal numbers and bytes: see hex.h.

#include "hex.h"

#include "characters.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace smc_convert {

bool parse_hex_number(std::string_view text, std::size_t max_digits, std::uint64_t *number) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > max_digits || max_digits > 16) {
        return false;
    }
    std::uint64_t value = 0;
    int any_bad = 0; // negative once a character is no digit
    for (const char c : text) {
        const int digit = hex_value(c);
        any_bad |= digit;
        value = value << 4 | static_cast<std::uint64_t>(digit & 0xF);
    }
    if (any_bad < 0) {
        return false;
    }
    *number = value;
    return true;
}

long parse_bytes(std::string_view text, std::uint8_t *bytes, std::size_t capacity) {
    long count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        // A group of pairs, up to the next blank.
        while (i < text.size() && !is_blank(text[i])) {
            if (text.size() - i < 2) {
                return -1;
            }
            const unsigned value = hex_pair_value(text.data() + i);
            if ((value & not_a_digit) != 0) {
                return -1;
            }
            if (static_cast<std::size_t>(count) < capacity) {
                bytes[count] = static_cast<std::uint8_t>(value);
            }
            ++count;
            i += 2;
        }
    }
    return count == 0 ? -1 : count;
}

namespace {

// 0x and the eight digits of a 32-bit raw value, unrolled.
[[gnu::always_inline]] inline std::string_view hex_word(std::uint32_t raw, char *out) {
    for (std::size_t i = 0; i < 4; ++i) {
        std::memcpy(out + 2 + 2 * i,
                    &upper_digit_pairs[2 * std::size_t{(raw >> (24 - 8 * i)) & 0xFFU}], 2);
    }
    return {out, 10};
}

} // namespace

std::string_view hex_number(std::uint64_t raw, std::size_t count, char *out) {
    copy_characters(out, "0x");
    if (count == 2) [[likely]] { // the family's, which most values are: no loop
        std::memcpy(out + 2, &upper_digit_pairs[2 * ((raw >> 8) & 0xFF)], 2);
        std::memcpy(out + 4, &upper_digit_pairs[2 * (raw & 0xFF)], 2);
        return {out, 6};
    }
    if (count == 4) { // flt's and the 32-bit integers'
        return hex_word(static_cast<std::uint32_t>(raw), out);
    }
    // From the last byte to the first, each as its pair of digits.
    char *digits = out + 2 + 2 * count;
    for (std::size_t i = 0; i < count; ++i) {
        digits -= 2;
        std::memcpy(digits, &upper_digit_pairs[2 * (raw & 0xFF)], 2);
        raw >>= 8;
    }
    return {out, 2 + 2 * count};
}

std::string_view hex_bytes(const std::uint8_t *bytes, std::size_t count, char *out) {
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            out[length++] = ' ';
        }
        out[length++] = upper_hex_digits[bytes[i] >> 4];
        out[length++] = upper_hex_digits[bytes[i] & 0xF];
    }
    return {out, length};
}

} // namespace smc_convert
