// SPDX-License-Identifier: MIT
// smc_convert explain: the bytes of an unknown key read as every numeric
// type of their size, in both byte orders, and as ch8* text, so that the
// plausible reading stands out. The library converts; this file lays out.

#include "explain.h"

#include "bytes_text.h"
#include "escaping.h"
#include "hex.h"
#include "key_order.h"
#include "key_output.h"
#include "messages.h"
#include "options.h"
#include "status.h"
#include "streams.h"
#include "type_facts.h"
#include "value_text.h"

#include <smc_format.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace smc_convert {

namespace {

// The most bytes an argument holds: two digits each in line_capacity
// characters.
constexpr std::size_t max_explained_bytes = line_capacity / 2;

// The bytes read as one type, most (index 0) and least significant byte
// first.
struct reading {
    type_facts facts;
    std::uint64_t raw[2];
    char text[2][decimal_capacity];
    std::string_view shown[2];
};
constexpr smc_byte_order orders[2] = {SMC_BYTE_ORDER_MSB_FIRST, SMC_BYTE_ORDER_LSB_FIRST};

// The bytes read as every numeric type of their size, in the order formats
// lists the types; the number of such types.
std::size_t read_as_every_type(const std::uint8_t *bytes, std::size_t count,
                               reading (&readings)[SMC_VALUE_TYPE_COUNT]) {
    std::size_t found = 0;
    for (std::size_t index = 0; index < SMC_VALUE_TYPE_COUNT; ++index) {
        const smc_value_type type = smc_value_type_at(index);
        if (smc_value_type_size(type) != count) {
            continue;
        }
        reading &r = readings[found++];
        r.facts = type_facts{};
        describe_type(type, &r.facts);
        for (int order = 0; order < 2; ++order) {
            set_order(r.facts, orders[order]);
            r.raw[order] = raw_of_bytes(r.facts, bytes);
            r.shown[order] = value_text(r.facts, r.raw[order], r.text[order]);
        }
    }
    return found;
}

bool put_padding(std::size_t count) {
    bool written = true;
    for (std::size_t i = 0; written && i < count; ++i) {
        written = put(out, " ");
    }
    return written;
}

// TYPE padded to four characters, then each order's value right-aligned in
// its column, two blanks apart, as formats lays out its table.
bool put_row(std::string_view type, const std::string_view (&values)[2],
             const std::size_t (&widths)[2]) {
    bool written = put(out, type) && put_padding(4 - type.size());
    for (int order = 0; order < 2; ++order) {
        written = written && put(out, "  ") && put_padding(widths[order] - values[order].size()) &&
                  put(out, values[order]);
    }
    return written && put(out, "\n");
}

bool put_text_table(const reading *readings, std::size_t found, std::string_view text) {
    const std::string_view headings[2] = {"msb", "lsb"};
    std::size_t widths[2] = {headings[0].size(), headings[1].size()};
    for (std::size_t i = 0; i < found; ++i) {
        for (int order = 0; order < 2; ++order) {
            const std::size_t size = readings[i].shown[order].size();
            widths[order] = size > widths[order] ? size : widths[order];
        }
    }
    bool written = put_row("type", headings, widths);
    for (std::size_t i = 0; written && i < found; ++i) {
        written = put_row(readings[i].facts.name, readings[i].shown, widths);
    }
    return written && put(out, "ch8*") && (text.empty() || put(out, "  ")) && put(out, text) &&
           put(out, "\n");
}

// A line of JSON a type, the numbers as read --json writes them.
bool put_json_lines(const reading *readings, std::size_t found, const std::uint8_t *bytes,
                    std::size_t count) {
    bool written = true;
    for (std::size_t i = 0; written && i < found; ++i) {
        const reading &r = readings[i];
        written = put(out, "{\"type\":\"") && put(out, r.facts.name) && put(out, "\"");
        for (int order = 0; order < 2; ++order) {
            written =
                written && put_json_number(byte_order_word(orders[order]), r.facts, r.raw[order]);
        }
        written = written && put(out, "}\n");
    }
    return written && put(out, "{\"type\":\"ch8*\"") && put_json_text("text", bytes, count) &&
           put(out, "}\n");
}

struct explain_settings {
    bool json;
};

int take_json(explain_settings &settings, std::string_view, std::string_view) {
    settings.json = true;
    return status_ok;
}

constexpr option<explain_settings> explain_options[] = {{"--json", {}, take_json}};

} // namespace

// explain [--json] BYTES...: the bytes, in one argument or several (cf 2f
// as "cf 2f"), read as every type that fits.
int run_explain(int count, char **arguments) {
    explain_settings settings{};
    operands<explain_settings> rest{};
    const int options_read = read_command_line<explain_settings>("explain", explain_options,
                                                                 settings, count, arguments, &rest);
    if (options_read != status_ok) {
        return options_read;
    }
    if (rest.size == 0) {
        return usage_error("explain: missing BYTES");
    }
    // The arguments as one text, blanks between them, as a line of it
    // would be: no more than a value may hold.
    char joined[line_capacity];
    std::size_t length = 0;
    std::string_view part;
    while (next_operand(rest, &part)) {
        const std::size_t needed = part.size() + (length > 0 ? 1 : 0);
        if (needed > sizeof joined - length) {
            begin_message(origin{0});
            std::fprintf(stderr, "bytes of more than %zu characters: no value needs more\n",
                         line_capacity);
            return status_usage;
        }
        if (length > 0) {
            joined[length++] = ' ';
        }
        std::memcpy(joined + length, part.data(), part.size());
        length += part.size();
    }
    const std::string_view text(joined, length);
    std::uint8_t bytes[max_explained_bytes];
    long read = 0;
    if (read_bytes(text, origin{0}, bytes, &read) != status_ok) {
        return status_usage;
    }
    const auto byte_count = static_cast<std::size_t>(read);
    char shown[4 * max_explained_bytes];
    const std::string_view as_text = c_text(bytes, byte_count, shown);
    reading readings[SMC_VALUE_TYPE_COUNT];
    const std::size_t found = read_as_every_type(bytes, byte_count, readings);
    const bool written = settings.json ? put_json_lines(readings, found, bytes, byte_count)
                                       : put_text_table(readings, found, as_text);
    return written ? status_ok : status_write_failed;
}

} // namespace smc_convert
