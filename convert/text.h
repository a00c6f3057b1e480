/* SPDX-License-Identifier: MIT */
// The texts smc_convert reads and writes: hexadecimal numbers and bytes,
// decimal numbers read exactly, dump lines, and the decimal and hexadecimal
// forms of values. Pure functions over text; nothing here reads or writes a
// file or converts a value (the library does that).

#ifndef SMC_CONVERT_TEXT_H
#define SMC_CONVERT_TEXT_H

#include <smc_format.h>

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

// The blanks around values and between a dump line's fields.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

inline std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Whether `text` begins with `prefix`: std::string_view::starts_with goes
// through substr, whose range check brings in the C++ runtime where it is
// not inlined (at -O0).
constexpr bool begins_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::string_view(text.data(), prefix.size()) == prefix;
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

// A decimal number as C writes it: an optional sign, digits with an
// optional point (at least one digit), an optional exponent; or nan, inf or
// infinity in any case. Hexadecimal floats, nan(...) and blanks are not.
bool is_decimal_number(std::string_view text);

// Where a decimal lies between two neighbouring integers.
enum class fraction_class { none, below_half, half, above_half };

// The exact value of a decimal number times 2^fraction_bits, as its
// integer part and the class of its fraction. `saturated` says that the
// integer part is beyond 2^63, which no type holds.
struct scaled_decimal {
    bool negative;
    bool saturated;
    std::uint64_t integer;
    fraction_class fraction;
};

// Scales the finite decimal `text` (is_decimal_number accepted it, and it is
// no nan or infinity) by 2^fraction_bits, for fraction_bits <= 16, exactly,
// whatever its number of digits.
scaled_decimal scale_decimal(std::string_view text, unsigned fraction_bits);

// As scale_decimal, with integer arithmetic alone, for the decimals people
// write: an optional sign, digits and an optional point, with at most 14
// significant digits and 18 after the point. Returns false for any other
// text, which is_decimal_number and scale_decimal then take.
bool scale_short_decimal(std::string_view text, unsigned fraction_bits, scaled_decimal *scaled);

// A double that rounds as `scaled` does: the same nearest integer, ties to
// even, and exact when it is, divided by 2^fraction_bits. Exact while the
// integer part is below 2^53; beyond (ioft values of magnitude 2^37 or
// more) the nearest double to the nearest integer, as ioft's decoding
// gives such values.
double representative(const scaled_decimal &scaled, unsigned fraction_bits);

// Reads the decimal number `text` for a type whose values are integers over
// 2^fraction_bits (every type but flt): *value becomes a double that the
// library rounds to the same value, ties to even, as the decimal as written
// (see representative). Returns false when `text` is no decimal number.
bool read_decimal(std::string_view text, unsigned fraction_bits, double *value);

// Reads the decimal number `text` for flt: *value becomes the nearest float,
// ties to even, by a single rounding; a finite decimal beyond the floats
// becomes the largest double of its sign, which the library clamps. Returns
// false when `text` is no decimal number.
bool read_float_decimal(std::string_view text, double *value);

// Whether `text`, a decimal number, is nan, inf or infinity.
bool is_nan_text(std::string_view text);
bool is_infinity_text(std::string_view text);

// Decimal and hexadecimal forms, written into `out`, which has room for
// decimal_capacity characters, and returned as a view of it.
constexpr std::size_t decimal_capacity = 64;

// Copies the characters of a string literal, without its terminator, to
// `to`: a fixed-size copy, which compilers turn into a move or two.
template <std::size_t size> void copy_characters(char *to, const char (&text)[size]) {
    std::memcpy(to, text, size - 1);
}

// The exact decimal of magnitude / 2^fraction_bits, negative or not, for
// fraction_bits <= 16: a minus sign when negative (and not zero), the
// integer part, and a point and the digits needed when there is a fraction.
// No exponent, no trailing zero.
std::string_view exact_scaled_decimal(bool negative, std::uint64_t magnitude,
                                      unsigned fraction_bits, char *out);

// The shortest decimal that reads back as the same float: positional from
// 1e-6 to below 1e21 (30, 0.1, 16777216), otherwise d.ddde+XX with at least
// two exponent digits (1e-45, 3.4028235e+38); inf, -inf, nan and -0 as such.
std::string_view shortest_float(float value, char *out);

// `count` bytes' worth of `raw` as 0x and 2 x count uppercase digits.
std::string_view hex_number(std::uint64_t raw, std::size_t count, char *out);

// Bytes as uppercase pairs separated by single blanks ("00 00 F0 41").
std::string_view hex_bytes(const std::uint8_t *bytes, std::size_t count, char *out);

// A key: four printable characters other than blanks ("TC0P", "#KEY").
bool is_key(std::string_view text);

// "msb" or "lsb", exactly, as SMC_BYTE_ORDER_MSB_FIRST or _LSB_FIRST.
bool parse_byte_order(std::string_view word, smc_byte_order *order);

// The order's word, "msb" or "lsb"; "" for any other order.
std::string_view byte_order_word(smc_byte_order order);

// A read --order argument, KEY=msb or KEY=lsb: KEY is what comes before the
// last '=', so that a key may hold '=' itself ("A=BC=lsb").
enum class key_order_status {
    ok,
    no_equals, // no '=' at all
    bad_key,   // what comes before the last '=' is no key (see is_key)
    bad_order  // what follows it is neither msb nor lsb
};
struct key_order {
    std::string_view key;
    std::string_view word; // what follows the last '=', for messages
    smc_byte_order order;
};
key_order_status parse_key_order(std::string_view text, key_order *parsed);

// The uppercase digit pairs of the bytes 00 to FF.
inline constexpr std::array<char, 512> upper_digit_pairs = [] {
    constexpr char digits[] = "0123456789ABCDEF";
    std::array<char, 512> pairs{};
    for (std::size_t i = 0; i < 256; ++i) {
        pairs[2 * i] = digits[i >> 4];
        pairs[2 * i + 1] = digits[i & 0xF];
    }
    return pairs;
}();

// Bytes as uppercase pairs with nothing between them ("0000F041"), into
// `out`, which has room for 2 x count characters. Inline: --json and --csv
// write it on every line.
inline std::string_view hex_string(const std::uint8_t *bytes, std::size_t count, char *out) {
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(out + 2 * i, &upper_digit_pairs[2 * std::size_t{bytes[i]}], 2);
    }
    return {out, 2 * count};
}

// The text of a ch8* value: its bytes up to the first NUL, printable ASCII
// as it is but for the backslash, written \\, and every other byte as
// \xHH (uppercase digits). `out` has room for 4 x count characters.
std::string_view c_text(const std::uint8_t *bytes, std::size_t count, char *out);

// `text` escaped as a JSON string's contents (RFC 8259), without the
// quotes: " and \ after a backslash, control characters and DEL as
// \u00XX, and every byte from 0x80 on as \u00XX too, so that the result is
// ASCII whatever `text` holds. `out` has room for 6 x size characters.
constexpr std::size_t json_escape_capacity(std::size_t size) { return 6 * size; }
std::string_view json_escape(std::string_view text, char *out);

} // namespace smc_convert

#endif // SMC_CONVERT_TEXT_H
