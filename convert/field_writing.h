/* SPDX-License-Identifier: MIT */
// The fields of read's lines, written straight into the output: text
// escaped as each format needs it, a number's bytes, order and value as
// each format writes them. Inline, since every line writes some: a field
// is checked and copied whole where it needs no escaping, as most do.

#ifndef SMC_CONVERT_FIELD_WRITING_H
#define SMC_CONVERT_FIELD_WRITING_H

#include "characters.h"
#include "escaping.h"
#include "hex.h"
#include "io.h"
#include "streams.h"
#include "type_facts.h"
#include "value_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace smc_convert {

// A line is written straight into the output buffer by a writer that takes
// where to start and returns where it ended, rather than as pieces each
// appended, checked for room and copied on its own. Each line's room is
// reckoned from the sizes of the key's fields.
inline char *append(char *at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}
template <std::size_t size> inline char *append(char *at, const char (&text)[size]) {
    copy_characters(at, text);
    return at + size - 1;
}

// A float's bits that are NaN or an infinity.
inline bool is_nonfinite(const type_facts &facts, std::uint64_t raw) {
    constexpr std::uint64_t exponent = 0x7F800000;
    return is_float(facts) && (raw & exponent) == exponent;
}
inline bool is_nan(const type_facts &facts, std::uint64_t raw) {
    constexpr std::uint64_t mantissa = 0x007FFFFF;
    return is_nonfinite(facts, raw) && (raw & mantissa) != 0;
}

// A number's bytes (1, 2, 4 or 8 of them) as --json writes them: its size
// a constant in each case, so that hex_string's loop unrolls.
[[gnu::always_inline]] inline char *append_number_bytes(char *at, const std::uint8_t *bytes,
                                                        std::size_t size) {
    switch (size) {
    case 1:
        return at + hex_string(bytes, 1, at).size();
    case 2:
        return at + hex_string(bytes, 2, at).size();
    case 4:
        return at + hex_string(bytes, 4, at).size();
    default:
        return at + hex_string(bytes, size, at).size();
    }
}

// "msb" or "lsb": the order the number's bytes were read in.
inline char *append_order(char *at, const type_facts &facts) {
    return append(at, facts.least_significant_first ? "lsb" : "msb");
}

// Keys and type codes, of three or four characters as a rule, are checked
// and copied whole, without a loop, and escaped only where they hold a
// byte that needs it. A byte_set tells the bytes that need no escaping.
// (1 for such a byte, 0 for others: they are combined with &, without a
// branch each.)
using byte_set = std::array<std::uint8_t, 256>;

template <typename Predicate> constexpr byte_set bytes_where(Predicate is_plain_byte) {
    byte_set plain{};
    for (std::size_t c = 0; c < plain.size(); ++c) {
        plain[c] = is_plain_byte(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    return plain;
}

// Copies `text` when every byte of it is in `plain`, escaping it with
// `escape` otherwise.
template <const byte_set &plain, typename Escaper>
[[gnu::always_inline]] inline char *append_escaped(char *at, std::string_view text,
                                                   Escaper escape) {
    const auto *const c = reinterpret_cast<const unsigned char *>(text.data());
    if (text.size() == 4 && (plain[c[0]] & plain[c[1]] & plain[c[2]] & plain[c[3]]) != 0) {
        std::memcpy(at, c, 4);
        return at + 4;
    }
    if (text.size() == 3 && (plain[c[0]] & plain[c[1]] & plain[c[2]]) != 0) {
        std::memcpy(at, c, 3);
        return at + 3;
    }
    return escape(at, text);
}

// JSON: printable ASCII but for the quote and the backslash.
inline constexpr byte_set json_plain =
    bytes_where([](unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });

[[gnu::always_inline]] inline char *append_json_escaped(char *at, std::string_view text) {
    return append_escaped<json_plain>(
        at, text, [](char *to, std::string_view all) { return to + json_escape(all, to).size(); });
}

// A number as --json writes it: its digits, or for a NaN or an infinity,
// which JSON has no number for, the string "nan", "inf" or "-inf".
[[gnu::always_inline]] inline char *append_json_number(char *at, const type_facts &facts,
                                                       std::uint64_t raw) {
    if (is_nonfinite(facts, raw)) {
        *at++ = '"';
        at = is_nan(facts, raw) ? append(at, "nan") : at + value_text(facts, raw, at).size();
        *at++ = '"';
        return at;
    }
    return at + value_text(facts, raw, at).size();
}

// A CSV field (RFC 4180): as it is, or between quotes, each quote doubled,
// when it holds a comma, a quote, CR or LF. Text that a spreadsheet would
// take for a formula, one that starts with =, +, -, @, a tab or CR, gets a
// ' before it, which the spreadsheet shows as text (a dump is anyone's, and
// its keys and texts with it). At most 2 x size + 3 characters.
constexpr std::size_t csv_field_capacity(std::size_t size) { return 2 * size + 3; }
inline constexpr byte_set csv_plain =
    bytes_where([](unsigned char c) { return c != ',' && c != '"' && c != '\r' && c != '\n'; });

constexpr bool starts_formula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// `prefix` and `text` as one field, between quotes where it needs them.
char *append_csv_text(char *to, std::string_view prefix, std::string_view text);

[[gnu::always_inline]] inline char *append_csv_field(char *at, std::string_view text) {
    if (!text.empty() && starts_formula(text[0])) {
        return append_csv_text(at, "'", text);
    }
    return append_escaped<csv_plain>(
        at, text, [](char *to, std::string_view all) { return append_csv_text(to, "", all); });
}

// A label value of the Prometheus text format: a backslash, a quote and a
// line end after a backslash, as \\, \" and \n. At most 2 x size
// characters.
constexpr std::size_t label_value_capacity(std::size_t size) { return 2 * size; }
inline constexpr byte_set label_plain =
    bytes_where([](unsigned char c) { return c != '\\' && c != '"' && c != '\n'; });

// The escaping itself, for a text that needs it.
char *escape_label_value(char *to, std::string_view text);

[[gnu::always_inline]] inline char *append_label_value(char *at, std::string_view text) {
    return append_escaped<label_plain>(at, text, escape_label_value);
}

} // namespace smc_convert

#endif // SMC_CONVERT_FIELD_WRITING_H
