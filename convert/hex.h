/* SPDX-License-Identifier: MIT */
// Hexadecimal numbers and bytes, read and written: a raw value's 0xHHHH,
// bytes as pairs of digits, one pair parser for every reader of them.

#ifndef SMC_CONVERT_HEX_H
#define SMC_CONVERT_HEX_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace smc_convert {

// The value of each hexadecimal digit of either case; -1 for any other
// character.
inline constexpr std::array<std::int8_t, 256> hex_values = [] {
    std::array<std::int8_t, 256> values{};
    for (int c = 0; c < 256; ++c) {
        values[c] = c >= '0' && c <= '9'   ? static_cast<std::int8_t>(c - '0')
                    : c >= 'a' && c <= 'f' ? static_cast<std::int8_t>(c - 'a' + 10)
                    : c >= 'A' && c <= 'F' ? static_cast<std::int8_t>(c - 'A' + 10)
                                           : std::int8_t{-1};
    }
    return values;
}();

constexpr int hex_value(char c) { return hex_values[static_cast<unsigned char>(c)]; }

// The value of a hexadecimal digit of either case as the first and as the
// second of a pair, or'ed together into the byte; not_a_digit for any
// other character.
constexpr unsigned not_a_digit = 0x100;
template <unsigned shift>
inline constexpr std::array<std::uint16_t, 256> pair_digits = [] {
    std::array<std::uint16_t, 256> values{};
    for (std::size_t c = 0; c < values.size(); ++c) {
        const int digit = hex_value(static_cast<char>(c));
        values[c] = digit < 0 ? not_a_digit : static_cast<std::uint16_t>(digit << shift);
    }
    return values;
}();

// The byte of the pair of digits at `at` (two characters, both read), or'ed
// with not_a_digit when one is no digit. Every line of a dump passes here.
[[gnu::always_inline]] inline unsigned hex_pair_value(const char *at) {
    return pair_digits<4>[static_cast<unsigned char>(at[0])] |
           pair_digits<0>[static_cast<unsigned char>(at[1])];
}

// One to `max_digits` hexadecimal digits of either case, optionally after
// 0x or 0X.
bool parse_hex_number(std::string_view text, std::size_t max_digits, std::uint64_t *number);

// Bytes as two hexadecimal digits each, written together or in groups
// separated by blanks ("00 00 f0 41", "0000f041", "0000 f041"). Returns the
// number of bytes written, storing the first `capacity` of them, or -1 when
// the text is not such bytes (an odd group, a character that is no digit,
// nothing at all).
long parse_bytes(std::string_view text, std::uint8_t *bytes, std::size_t capacity);

// The uppercase hexadecimal digits.
inline constexpr char upper_hex_digits[] = "0123456789ABCDEF";

// The uppercase digit pairs of the bytes 00 to FF.
inline constexpr std::array<char, 512> upper_digit_pairs = [] {
    std::array<char, 512> pairs{};
    for (std::size_t i = 0; i < 256; ++i) {
        pairs[2 * i] = upper_hex_digits[i >> 4];
        pairs[2 * i + 1] = upper_hex_digits[i & 0xF];
    }
    return pairs;
}();

// The forms below are written into `out`, which has room for them, and
// returned as a view of it.
//
// `count` bytes' worth of `raw` as 0x and 2 x count uppercase digits.
std::string_view hex_number(std::uint64_t raw, std::size_t count, char *out);

// Bytes as uppercase pairs separated by single blanks ("00 00 F0 41").
std::string_view hex_bytes(const std::uint8_t *bytes, std::size_t count, char *out);

// Bytes as uppercase pairs with nothing between them ("0000F041"), into
// `out`, which has room for 2 x count characters. Inline: --json and --csv
// write it on every line.
inline std::string_view hex_string(const std::uint8_t *bytes, std::size_t count, char *out) {
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(out + 2 * i, &upper_digit_pairs[2 * std::size_t{bytes[i]}], 2);
    }
    return {out, 2 * count};
}

} // namespace smc_convert

#endif // SMC_CONVERT_HEX_H
