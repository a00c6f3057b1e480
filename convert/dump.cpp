// SPDX-License-Identifier: MIT
// Dump lines read into keys: see dump.h.

#include "dump.h"

#include "program.h"
#include "text.h"

#include <smc_format.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

namespace smc_convert {

namespace {

// The types a dump names, each looked up once: a dump names a handful of
// types over and over. A type's text as the dump writes it, and what it
// names; texts of eight characters or more name no type and are not kept.
struct known_type {
    char text[8];
    std::size_t length;
    bool numeric;
    conversion how;
};
known_type known_types[32];
std::size_t known_type_count = 0;

// The numeric type that `text` names, or nullptr for none.
const conversion *dump_type(std::string_view text) {
    for (std::size_t i = 0; i < known_type_count; ++i) {
        const known_type &known = known_types[i];
        bool same = known.length == text.size();
        for (std::size_t c = 0; same && c < text.size(); ++c) {
            same = known.text[c] == text[c];
        }
        if (same) {
            return known.numeric ? &known.how : nullptr;
        }
    }
    static conversion uncached{};
    known_type found{};
    found.numeric = find_type(text, &found.how);
    if (text.size() >= sizeof found.text || known_type_count == std::size(known_types)) {
        uncached = found.how;
        return found.numeric ? &uncached : nullptr;
    }
    std::memcpy(found.text, text.data(), text.size());
    found.length = text.size();
    known_types[known_type_count] = found;
    const known_type &kept = known_types[known_type_count++];
    return kept.numeric ? &kept.how : nullptr;
}

} // namespace

// The order --order gave `key`; SMC_BYTE_ORDER_OF_TYPE if none.
smc_byte_order order_of_key(const read_options &options, std::string_view key) {
    for (std::size_t i = 0; i < options.order_count; ++i) {
        if (std::string_view(options.orders[i].key, key_length) == key) {
            return options.orders[i].order;
        }
    }
    return SMC_BYTE_ORDER_OF_TYPE;
}

int take_key_order(read_options &options, std::string_view command, std::string_view text) {
    key_order parsed{};
    const key_order_status status = parse_key_order(text, &parsed);
    char message[128];
    const auto command_message = [&message, command](const char *what) {
        std::snprintf(message, sizeof message, "%.*s: %s", static_cast<int>(command.size()),
                      command.data(), what);
        return message;
    };
    switch (status) {
    case key_order_status::ok:
        break;
    case key_order_status::no_equals:
    case key_order_status::bad_order:
        return usage_error(command_message("--order takes KEY=msb or KEY=lsb, not"), text);
    case key_order_status::bad_key:
        return usage_error(command_message("--order: the key before '=' must be four printable "
                                           "characters other than blanks, not"),
                           text);
    }
    if (order_of_key(options, parsed.key) != SMC_BYTE_ORDER_OF_TYPE) {
        return usage_error(command_message("--order given twice for the key"), parsed.key);
    }
    if (options.order_count == max_key_orders) {
        char limit[64];
        std::snprintf(limit, sizeof limit, "--order for more than %zu keys", max_key_orders);
        return usage_error(command_message(limit));
    }
    auto &entry = options.orders[options.order_count++];
    std::memcpy(entry.key, parsed.key.data(), key_length);
    entry.order = parsed.order;
    return status_ok;
}

int take_json(read_options &options, std::string_view, std::string_view) {
    options.json = true;
    return status_ok;
}

void forget_dump_types() { known_type_count = 0; }

int read_dump_key(const read_options &options, std::string_view line, const origin &from,
                  dump_key *key) {
    dump_line &fields = key->fields;
    const bool has_bytes = split_dump_line(line, &fields);
    if (fields.type.empty()) {
        begin_quoted_message(from, line);
        std::fputs("not a dump line: expected KEY TYPE BYTES, separated by blanks\n", stderr);
        return status_usage;
    }
    if (!is_key(fields.key)) {
        begin_quoted_message(from, fields.key);
        std::fputs("not a key: expected four printable characters\n", stderr);
        return status_usage;
    }
    if (!is_type_code(fields.type)) {
        begin_quoted_message(from, fields.type);
        std::fputs("not a type: expected one to four printable characters\n", stderr);
        return status_usage;
    }
    const conversion *const numeric = dump_type(fields.type);
    key->kind = numeric != nullptr      ? key_kind::number
                : fields.type == "ch8*" ? key_kind::text
                                        : key_kind::bytes;
    long count = 0;
    if (has_bytes) {
        if (read_bytes(fields.bytes, from, key->bytes, &count) != status_ok) {
            return status_usage;
        }
    } else if (key->kind == key_kind::number) {
        begin_quoted_message(from, line);
        std::fputs("not a dump line: expected KEY TYPE BYTES, separated by blanks\n", stderr);
        return status_usage;
    }
    key->count = static_cast<std::size_t>(count);
    if (key->kind == key_kind::number) {
        key->how = *numeric;
        if (options.order_count != 0) {
            set_order(key->how, order_of_key(options, fields.key));
        }
        return raw_of_read_bytes(key->how, key->bytes, count, fields.key, from, &key->raw);
    }
    return status_ok;
}

} // namespace smc_convert
