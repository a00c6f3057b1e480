/* SPDX-License-Identifier: MIT */
// One key of a dump printed as read prints it: its value's text, and a
// line of text, JSON, CSV or the Prometheus text format.

#ifndef SMC_CONVERT_KEY_OUTPUT_H
#define SMC_CONVERT_KEY_OUTPUT_H

#include "characters.h"
#include "decimal_writing.h"
#include "dump.h"
#include "escaping.h"
#include "field_writing.h"
#include "io.h"
#include "number_lines.h"
#include "prometheus_samples.h"
#include "streams.h"
#include "type_facts.h"
#include "value_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace smc_convert {

// The value's text: the number as decode prints it, the ch8* text, or the
// bytes as --bytes prints them. `text` has room for key_text_capacity.
constexpr std::size_t key_text_capacity = 4 * max_dump_bytes;
static_assert(key_text_capacity >= decimal_capacity);

std::string_view key_text(const dump_key &key, char *text);

// The forms read prints a key in.
enum class key_format { text, json, csv, prometheus };

// The format a name given to --format names; false for none.
bool parse_key_format(std::string_view name, key_format *format);

// Whether `key`, read from the line at `from`, repeats a key that `format`
// already wrote a sample of (see prometheus_samples.h). Keys are
// remembered until forget_samples.
bool repeats_a_prometheus_sample(const dump_key &key, const origin &from);
inline bool repeats_a_prometheus_sample(const number_line &key, const origin &from) {
    return repeats_a_prometheus_sample(std::string_view(key.key, key_length), from);
}
template <typename Key>
[[gnu::always_inline]] inline bool repeats_a_sample(key_format format, const Key &key,
                                                    const origin &from) {
    return format == key_format::prometheus && repeats_a_prometheus_sample(key, from);
}

// What comes before the first key: CSV's header row, the Prometheus
// metric's HELP and TYPE lines, nothing for text and JSON. False once a
// write has failed.
bool put_format_start(key_format format);

// One object of JSON Lines: "key", "type" as the dump writes it, "bytes" as
// hexadecimal digits in the order delivered; for a number "order" (msb or
// lsb) and "value", a number, or "nan", "inf" or "-inf" for those floats;
// for ch8* "value", its text up to the first NUL, each byte outside
// printable ASCII as \u00HH. False once a write has failed.
bool put_json_key(const dump_key &key);

// KEY, TYPE and the value, two blanks apart; a numeric type by its code,
// any other as the dump writes it, padded to four characters. An empty
// value leaves no blanks at the end of the line. False once a write has failed.
bool put_text_key(const dump_key &key);
// Inline, and straight into the output: most lines of a dump are printed
// here.
[[gnu::always_inline]] inline bool put_text_key(const number_line &key) {
    // KEY, two blanks, the type's four characters, two blanks, the value.
    constexpr std::size_t prefix = 12;
    char *const text = room(out, prefix + decimal_capacity + 1);
    if (text == nullptr) {
        return false;
    }
    std::memcpy(text, key.key, 4);
    copy_characters(text + 4, "  ");
    std::memcpy(text + 6, key.facts->code, 4);
    copy_characters(text + 10, "  ");
    const std::size_t length = prefix + value_text(*key.facts, key.raw, text + prefix).size();
    text[length] = '\n';
    out.used += length + 1;
    return true;
}

// The members of JSON objects of other commands, written as put_json_key
// writes its own. False once a write has failed.
//
// `text` escaped as the contents of a JSON string.
bool put_json_escaped(std::string_view text);

// ,"NAME":"TEXT", TEXT escaped.
bool put_json_string(std::string_view name, std::string_view text);

// ,"NAME": and a number as a "value": its digits, as decode prints them,
// or the string "nan", "inf" or "-inf" for those floats, which JSON has no
// number for.
bool put_json_number(std::string_view name, const type_facts &facts, std::uint64_t raw);

// ,"NAME":"TEXT", the bytes read as ch8* text as a "value" holds it.
bool put_json_text(std::string_view name, const std::uint8_t *bytes, std::size_t count);

// ,"NAME": and the key's value as a "value" holds it, for a number and for
// ch8*; nothing for any other type, which has no value but its bytes.
bool put_json_value(std::string_view name, const dump_key &key);

// The type as the text output shows it beside a value: a numeric type by
// its code, any other as the dump writes it, padded with blanks to four
// characters. `text` has room for type_column_width characters.
constexpr std::size_t type_column_width = 4;
std::string_view type_column(const dump_key &key, char *text);

// A CSV record (RFC 4180, CRLF at its end) of key, type, bytes, order and
// value: the type as the dump writes it, the bytes as --json gives them,
// the order empty for a key that is no number, the value as the text
// output shows it, empty where that has none. A field that holds a comma,
// a quote, CR or LF is quoted. False once a write has failed.
bool put_csv_key(const dump_key &key);

// A sample of the gauge smc_value for a numeric key, labelled with the key,
// the type's code without trailing blanks and, where --order set it, the
// order: smc_value{key="TC0P",type="sp78"} 58.5. NaN, +Inf and -Inf for
// those floats. Other keys print nothing. False once a write has failed.
bool put_prometheus_key(const dump_key &key);

// A number_line in each format: inline, as put_text_key's, and written
// as a dump_key of a number is.
inline std::string_view key_of(const number_line &key) { return {key.key, key_length}; }

[[gnu::always_inline]] inline bool put_json_key(const number_line &key) {
    // 57 characters of names and punctuation at most, besides the fields.
    constexpr std::size_t capacity =
        64 + json_escape_capacity(2 * key_length) + 2 * sizeof key.bytes + decimal_capacity;
    const type_facts &facts = *key.facts;
    char *at = room(out, capacity);
    if (at == nullptr) {
        return false;
    }
    char *const start = at;
    at = append(at, "{\"key\":\"");
    at = append_json_escaped(at, key_of(key));
    at = append(at, "\",\"type\":\"");
    // A numeric type is written as its code, which needs no escaping:
    // the code's four characters, cut to its name's.
    std::memcpy(at, facts.code, 4);
    at += facts.name.size();
    at = append(at, "\",\"bytes\":\"");
    // Hexadecimal digits and the order's word never need escaping.
    at = append_number_bytes(at, key.bytes, facts.size);
    at = facts.least_significant_first ? append(at, "\",\"order\":\"lsb\",\"value\":")
                                       : append(at, "\",\"order\":\"msb\",\"value\":");
    at = append_json_number(at, facts, key.raw);
    at = append(at, "}\n");
    out.used += static_cast<std::size_t>(at - start);
    return true;
}

[[gnu::always_inline]] inline bool put_csv_key(const number_line &key) {
    // Two fields, each quoted at worst; four commas, the order and CRLF.
    constexpr std::size_t capacity =
        2 * csv_field_capacity(key_length) + 2 * sizeof key.bytes + decimal_capacity + 16;
    const type_facts &facts = *key.facts;
    char *at = room(out, capacity);
    if (at == nullptr) {
        return false;
    }
    char *const start = at;
    at = append_csv_field(at, key_of(key));
    *at++ = ',';
    // A numeric type's code needs no quotes (see put_json_key);
    // numbers, the order's word and bytes never do.
    std::memcpy(at, facts.code, 4);
    at += facts.name.size();
    *at++ = ',';
    at = append_number_bytes(at, key.bytes, facts.size);
    *at++ = ',';
    at = append_order(at, facts);
    *at++ = ',';
    at += value_text(facts, key.raw, at).size();
    at = append(at, "\r\n");
    out.used += static_cast<std::size_t>(at - start);
    return true;
}

[[gnu::always_inline]] inline bool put_prometheus_key(const number_line &key) {
    // 39 characters of names and punctuation at most, besides the fields.
    constexpr std::size_t capacity = 48 + label_value_capacity(key_length) + 4 + decimal_capacity;
    const type_facts &facts = *key.facts;
    char *at = room(out, capacity);
    if (at == nullptr) {
        return false;
    }
    char *const start = at;
    at = append(at, "smc_value{key=\"");
    at = append_label_value(at, key_of(key));
    at = append(at, "\",type=\"");
    // The name is the code without its trailing blanks: four bytes
    // copied, which compilers do without a call.
    std::memcpy(at, facts.code, 4);
    at += facts.name.size();
    if (facts.order != SMC_BYTE_ORDER_OF_TYPE) {
        at = append(at, "\",order=\"");
        at = append_order(at, facts);
    }
    at = append(at, "\"} ");
    if (is_nan(facts, key.raw)) {
        at = append(at, "NaN");
    } else if (is_nonfinite(facts, key.raw)) {
        at = append(at, (key.raw >> 31) != 0 ? "-Inf" : "+Inf");
    } else {
        at += value_text(facts, key.raw, at).size();
    }
    *at++ = '\n';
    out.used += static_cast<std::size_t>(at - start);
    return true;
}

// Calls `use` with the function above that prints a key (a dump_key or a
// number_line) in `format`, as an object of a type of its own, so that a
// loop over the keys calls it directly rather than choosing it again for
// each key.
template <typename User> auto with_key_printer(key_format format, User use) {
    switch (format) {
    case key_format::json:
        return use([](const auto &key) { return put_json_key(key); });
    case key_format::csv:
        return use([](const auto &key) { return put_csv_key(key); });
    case key_format::prometheus: {
        const auto result = use([](const auto &key) { return put_prometheus_key(key); });
        forget_samples();
        return result;
    }
    case key_format::text:
        break;
    }
    return use([](const auto &key) { return put_text_key(key); });
}

} // namespace smc_convert

#endif // SMC_CONVERT_KEY_OUTPUT_H
