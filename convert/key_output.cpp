// SPDX-License-Identifier: MIT
// One key printed as read prints it: see key_output.h.

#include "key_output.h"

#include "dump.h"
#include "io.h"
#include "program.h"
#include "text.h"

#include <cmath>
#include <cstring>
#include <string_view>

namespace smc_convert {

// The order a number's bytes were read in, as --json gives it.
std::string_view order_used(const conversion &how) {
    return byte_order_word(
        how.order != SMC_BYTE_ORDER_OF_TYPE ? how.order : smc_value_type_byte_order(how.type));
}

// Writes `text` as the contents of a JSON string, a piece at a time.
bool put_json_escaped(std::string_view text) {
    constexpr std::size_t piece = 512;
    char escaped[json_escape_capacity(piece)];
    bool written = true;
    while (written && !text.empty()) {
        // No substr: its range check would bring in the C++ runtime.
        const std::string_view part(text.data(), text.size() < piece ? text.size() : piece);
        text.remove_prefix(part.size());
        written = put(out, json_escape(part, escaped));
    }
    return written;
}

// ,"NAME":"TEXT", escaped as JSON requires.
bool put_json_string(std::string_view name, std::string_view text) {
    return put(out, ",\"") && put(out, name) && put(out, "\":\"") && put_json_escaped(text) &&
           put(out, "\"");
}

std::string_view key_text(const dump_key &key, char *text) {
    switch (key.kind) {
    case key_kind::number:
        return value_text(key.how, key.raw, text);
    case key_kind::text:
        return c_text(key.bytes, key.count, text);
    case key_kind::bytes:
        break;
    }
    return hex_bytes(key.bytes, key.count, text);
}

// One object of JSON Lines: "key", "type" as the dump writes it, "bytes" as
// hexadecimal digits in the order delivered; for a number "order" (msb or
// lsb) and "value", a number, or "nan", "inf" or "-inf" for those floats;
// for ch8* "value", its text.
bool put_json_key(const dump_key &key) {
    char text[key_text_capacity];
    bool written = put(out, "{\"key\":\"") && put_json_escaped(key.fields.key) && put(out, "\"") &&
                   put_json_string("type", key.fields.type) &&
                   put_json_string("bytes", hex_string(key.bytes, key.count, text));
    switch (key.kind) {
    case key_kind::number: {
        written = written && put_json_string("order", order_used(key.how));
        const std::string_view value = key_text(key, text);
        const float number = is_float(key.how) ? float_of_raw(key.raw) : 0;
        if (std::isfinite(number)) {
            written = written && put(out, ",\"value\":") && put(out, value);
        } else {
            written = written && put_json_string("value", std::isnan(number) ? "nan" : value);
        }
        break;
    }
    case key_kind::text:
        written = written && put_json_string("value", key_text(key, text));
        break;
    case key_kind::bytes:
        break;
    }
    return written && put(out, "}\n");
}

// KEY, TYPE and the value, two blanks apart; a numeric type by its code,
// any other as the dump writes it, padded to four characters. An empty
// value leaves no blanks at the end of the line.
bool put_text_key(const dump_key &key) {
    if (key.kind == key_kind::number) {
        // KEY, two blanks, the type's four characters, two blanks, the
        // value: written straight into the output.
        constexpr std::size_t prefix = 12;
        return put_line([&key](char *text) {
                   std::memcpy(text, key.fields.key.data(), 4);
                   copy_characters(text + 4, "  ");
                   std::memcpy(text + 6, key.how.code, 4);
                   copy_characters(text + 10, "  ");
                   return std::string_view(
                       text, prefix + value_text(key.how, key.raw, text + prefix).size());
               }) == status_ok;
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

} // namespace smc_convert
