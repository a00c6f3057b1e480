// SPDX-License-Identifier: MIT
// One key printed as read prints it: see key_output.h.

#include "key_output.h"

#include "characters.h"
#include "decimal_writing.h"
#include "dump.h"
#include "escaping.h"
#include "field_writing.h"
#include "hex.h"
#include "io.h"
#include "status.h"
#include "streams.h"
#include "type_facts.h"
#include "value_text.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace smc_convert {

std::string_view key_text(const dump_key &key, char *text) {
    switch (key.kind) {
    case key_kind::number:
        return value_text(key.facts, key.raw, text);
    case key_kind::text:
        return c_text(key.bytes, key.count, text);
    case key_kind::bytes:
        break;
    }
    return hex_bytes(key.bytes, key.count, text);
}

bool parse_key_format(std::string_view name, key_format *format) {
    constexpr struct {
        std::string_view name;
        key_format format;
    } formats[] = {{"text", key_format::text},
                   {"json", key_format::json},
                   {"csv", key_format::csv},
                   {"prometheus", key_format::prometheus}};
    for (const auto &known : formats) {
        if (known.name == name) {
            *format = known.format;
            return true;
        }
    }
    return false;
}

namespace {

// A line of a key with few bytes is written into the output buffer; a long
// one, of a key with many bytes, in a buffer of its own and then appended,
// so that the output buffer fills as far as with other lines.
constexpr std::size_t short_line_capacity = 512;
constexpr std::size_t long_line_capacity = 128 + 8 * line_capacity;

template <typename Writer> bool put_written(std::size_t capacity, Writer write) {
    // A dump line's fields are parts of one line of line_capacity
    // characters at most, its bytes two digits each: no line needs more.
    static char long_line[long_line_capacity];
    const bool is_short = capacity <= short_line_capacity;
    if (!is_short && capacity > sizeof long_line) {
        return false;
    }
    char *const start = is_short ? room(out, capacity) : long_line;
    if (start == nullptr) {
        return false;
    }
    // One call of the writer, which the compiler can then inline.
    const auto size = static_cast<std::size_t>(write(start) - start);
    if (is_short) {
        out.used += size;
        return true;
    }
    return put(out, std::string_view(long_line, size));
}

// The bytes of a ch8* value up to its first NUL, as they are.
std::string_view c_string(const std::uint8_t *bytes, std::size_t count) {
    const auto *const text = reinterpret_cast<const char *>(bytes);
    const void *const nul = std::memchr(text, 0, count);
    return {text, nul != nullptr ? static_cast<std::size_t>(static_cast<const char *>(nul) - text)
                                 : count};
}
std::string_view c_string(const dump_key &key) { return c_string(key.bytes, key.count); }

constexpr std::string_view csv_header = "key,type,bytes,order,value\r\n";

constexpr std::string_view prometheus_header =
    "# HELP smc_value The value of an SMC key, computed from its bytes as its type reads them.\n"
    "# TYPE smc_value gauge\n";

// A numeric key read the long way, as the quick way reads one: a number
// is printed one way, however it was read.
number_line number_of(const dump_key &key) {
    number_line number{key.fields.key.data(), &key.facts, key.raw, {}};
    std::memcpy(number.bytes, key.bytes, sizeof number.bytes);
    return number;
}

} // namespace

bool put_json_key(const dump_key &key) {
    if (key.kind == key_kind::number) {
        return put_json_key(number_of(key));
    }
    // 57 characters of names and punctuation at most, besides the fields.
    const std::size_t capacity =
        64 + json_escape_capacity(key.fields.key.size() + key.fields.type.size()) + 2 * key.count +
        (key.kind == key_kind::text ? json_escape_capacity(key.count) : 0);
    return put_written(capacity, [&key](char *at) {
        at = append(at, "{\"key\":\"");
        at = append_json_escaped(at, key.fields.key);
        at = append(at, "\",\"type\":\"");
        at = append_json_escaped(at, key.fields.type);
        at = append(at, "\",\"bytes\":\"");
        at += hex_string(key.bytes, key.count, at).size();
        if (key.kind == key_kind::text) {
            at = append(at, "\",\"value\":\"");
            at = append_json_escaped(at, c_string(key));
        }
        return append(at, "\"}\n");
    });
}

// KEY, TYPE and the value, two blanks apart; a numeric type by its code,
// any other as the dump writes it, padded to four characters. An empty
// value leaves no blanks at the end of the line.
bool put_text_key(const dump_key &key) {
    if (key.kind == key_kind::number) {
        return put_text_key(number_of(key));
    }
    char text[key_text_capacity];
    const std::string_view value = key_text(key, text);
    constexpr std::string_view padding = "    ";
    if (value.empty()) {
        // No blanks at the end, those of a key that ends in blanks neither.
        char head[2 * key_length + 2];
        std::memcpy(head, key.fields.key.data(), key_length);
        copy_characters(head + key_length, "  ");
        std::memcpy(head + key_length + 2, key.fields.type.data(), key.fields.type.size());
        return put(out, without_trailing_blanks(
                            std::string_view(head, key_length + 2 + key.fields.type.size()))) &&
               put(out, "\n");
    }
    return put(out, key.fields.key) && put(out, "  ") && put(out, key.fields.type) &&
           put(out, std::string_view(padding.data(), padding.size() - key.fields.type.size())) &&
           put(out, "  ") && put(out, value) && put(out, "\n");
}

bool put_csv_key(const dump_key &key) {
    if (key.kind == key_kind::number) {
        return put_csv_key(number_of(key));
    }
    const std::size_t value_capacity = key.kind == key_kind::bytes
                                           ? 3 * key.count // HH and a blank a byte
                                           : csv_field_capacity(key_text_capacity);
    // Two fields, each quoted at worst; four commas and CRLF.
    const std::size_t capacity = csv_field_capacity(key.fields.key.size()) +
                                 csv_field_capacity(key.fields.type.size()) + 2 * key.count +
                                 value_capacity + 16;
    return put_written(capacity, [&key](char *at) {
        at = append_csv_field(at, key.fields.key);
        *at++ = ',';
        at = append_csv_field(at, key.fields.type);
        *at++ = ',';
        at += hex_string(key.bytes, key.count, at).size();
        // No order for a key that is no number.
        at = append(at, ",,");
        if (key.kind == key_kind::text) {
            char text[key_text_capacity];
            at = append_csv_field(at, c_text(key.bytes, key.count, text));
        } else {
            at += hex_bytes(key.bytes, key.count, at).size();
        }
        return append(at, "\r\n");
    });
}

bool put_prometheus_key(const dump_key &key) {
    return key.kind != key_kind::number || put_prometheus_key(number_of(key));
}

bool repeats_a_prometheus_sample(const dump_key &key, const origin &from) {
    return key.kind == key_kind::number && repeats_a_prometheus_sample(number_of(key), from);
}

bool put_format_start(key_format format) {
    switch (format) {
    case key_format::text:
    case key_format::json:
        break;
    case key_format::csv:
        return put(out, csv_header);
    case key_format::prometheus:
        return put(out, prometheus_header);
    }
    return true;
}

bool put_json_escaped(std::string_view text) {
    return put_written(json_escape_capacity(text.size()),
                       [text](char *at) { return append_json_escaped(at, text); });
}

bool put_json_string(std::string_view name, std::string_view text) {
    return put_written(8 + name.size() + json_escape_capacity(text.size()), [name, text](char *at) {
        at = append(at, ",\"");
        at = append(at, name);
        at = append(at, "\":\"");
        at = append_json_escaped(at, text);
        return append(at, "\"");
    });
}

bool put_json_number(std::string_view name, const type_facts &facts, std::uint64_t raw) {
    return put_written(8 + name.size() + decimal_capacity, [name, &facts, raw](char *at) {
        at = append(at, ",\"");
        at = append(at, name);
        at = append(at, "\":");
        return append_json_number(at, facts, raw);
    });
}

bool put_json_text(std::string_view name, const std::uint8_t *bytes, std::size_t count) {
    return put_json_string(name, c_string(bytes, count));
}

bool put_json_value(std::string_view name, const dump_key &key) {
    switch (key.kind) {
    case key_kind::number:
        return put_json_number(name, key.facts, key.raw);
    case key_kind::text:
        return put_json_string(name, c_string(key));
    case key_kind::bytes:
        break;
    }
    return true;
}

std::string_view type_column(const dump_key &key, char *text) {
    if (key.kind == key_kind::number) {
        return {key.facts.code, sizeof key.facts.code};
    }
    std::memset(text, ' ', type_column_width);
    std::memcpy(text, key.fields.type.data(), key.fields.type.size());
    return {text, type_column_width};
}

} // namespace smc_convert
