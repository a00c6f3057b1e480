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

// `size` characters of `text` from `start`, which the caller keeps inside
// it: substr's range check would bring in the C++ runtime.
constexpr std::string_view part(std::string_view text, std::size_t start, std::size_t size) {
    return {text.data() + start, size};
}

// Printable ASCII, the blank included, as a bracketed key or type may hold.
constexpr bool is_printable(char c) { return c >= ' ' && c <= '~'; }

// The bytes of `text`, two hexadecimal digits each, together or in groups
// separated by blanks, into `bytes` (room for max_dump_bytes); false for
// anything else. No bytes at all is none.
bool read_pairs(std::string_view text, std::uint8_t *bytes, std::size_t *count) {
    const char *at = text.data();
    const char *const end = at + text.size();
    std::size_t n = 0;
    while (at != end) {
        if (is_blank(*at)) {
            ++at;
            continue;
        }
        if (end - at < 2 || n == max_dump_bytes) {
            return false;
        }
        const int high = hex_value(at[0]);
        const int low = hex_value(at[1]);
        if ((high | low) < 0) {
            return false;
        }
        bytes[n++] = static_cast<std::uint8_t>(high << 4 | low);
        at += 2;
    }
    *count = n;
    return true;
}

// A bracketed key: four printable characters, blanks only at the end.
bool is_bracketed_key(std::string_view key) {
    bool ended = false;
    for (const char c : key) {
        if (!is_printable(c) || (ended && c != ' ')) {
            return false;
        }
        ended = c == ' ';
    }
    return key[0] != ' ';
}

bool is_bracketed_type(std::string_view type) {
    return is_printable(type[0]) && is_printable(type[1]) && is_printable(type[2]) &&
           is_printable(type[3]);
}

// KEY TYPE BYTES, separated by blanks; the line has no blanks around it.
dump_problem split_fields(std::string_view line, dump_line *fields, std::uint8_t *bytes,
                          std::size_t *count) {
    const char *const end = line.data() + line.size();
    const char *at = line.data();
    while (at != end && !is_blank(*at)) {
        ++at;
    }
    fields->key = std::string_view(line.data(), static_cast<std::size_t>(at - line.data()));
    while (at != end && is_blank(*at)) {
        ++at;
    }
    const char *const type = at;
    while (at != end && !is_blank(*at)) {
        ++at;
    }
    fields->type = std::string_view(type, static_cast<std::size_t>(at - type));
    while (at != end && is_blank(*at)) {
        ++at;
    }
    fields->bytes = std::string_view(at, static_cast<std::size_t>(end - at));
    if (fields->type.empty()) {
        return dump_problem::no_layout;
    }
    if (!is_key(fields->key)) {
        return dump_problem::bad_key;
    }
    if (!is_type_code(fields->type)) {
        return dump_problem::bad_type;
    }
    return read_pairs(fields->bytes, bytes, count) ? dump_problem::none : dump_problem::not_bytes;
}

// KEY  [TYPE]  [VALUE ](bytes HH HH ...) or KEY  [TYPE]  no data: the key
// and type are where a listing puts them (the caller checked the brackets),
// and the value is what the tool made of the bytes, which is not read.
dump_problem split_listing(std::string_view line, dump_line *fields, std::uint8_t *bytes,
                           std::size_t *count) {
    fields->layout = dump_layout::listing;
    fields->key = std::string_view(line.data(), key_length);
    fields->type = without_trailing_blanks(std::string_view(line.data() + 7, 4));
    if (line.size() < 13 || !is_blank(line[12])) {
        return dump_problem::no_layout;
    }
    std::string_view rest = part(line, 13, line.size() - 13);
    while (is_blank(rest.front())) {
        rest.remove_prefix(1);
    }
    if (!is_bracketed_key(fields->key)) {
        return dump_problem::bad_key;
    }
    if (!is_bracketed_type(std::string_view(line.data() + 7, 4))) {
        return dump_problem::bad_type;
    }
    if (rest == "no data") {
        fields->no_data = true;
        *count = 0;
        return dump_problem::none;
    }
    // The bytes are the last parentheses; the value before them may hold
    // any text, a ch8* key's too.
    constexpr std::string_view opening = "(bytes";
    std::size_t open = rest.size() - 1;
    while (open > 0 && rest[open] != '(') {
        --open;
    }
    if (rest.back() != ')' || rest.size() - open < opening.size() + 1 ||
        !begins_with(part(rest, open, rest.size() - open), opening) ||
        (open > 0 && !is_blank(rest[open - 1]))) {
        return dump_problem::no_layout;
    }
    const char *const inside = rest.data() + open + opening.size();
    const char *const close = rest.data() + rest.size() - 1;
    if (inside != close && !is_blank(*inside)) {
        return dump_problem::no_layout;
    }
    fields->bytes = trim_blanks(std::string_view(inside, static_cast<std::size_t>(close - inside)));
    return read_pairs(fields->bytes, bytes, count) ? dump_problem::none : dump_problem::not_bytes;
}

// The arrow layout's parts, read one by one from the front of `rest`.
struct arrow_reader {
    std::string_view rest;

    // At least one blank, then `word`.
    bool word(std::string_view expected) {
        if (rest.empty() || !is_blank(rest.front())) {
            return false;
        }
        rest = trim_blanks(rest);
        if (!begins_with(rest, expected)) {
            return false;
        }
        rest.remove_prefix(expected.size());
        return true;
    }

    // At least one blank, then '[' and `size` characters and ']'; the
    // characters in *inside.
    bool bracketed(std::size_t size, std::string_view *inside) {
        if (!word("[") || rest.size() < size + 1 || rest[size] != ']') {
            return false;
        }
        *inside = part(rest, 0, size);
        rest.remove_prefix(size + 1);
        return true;
    }

    // At least one blank, then `size` characters up to a blank or the end.
    bool token(std::size_t size, std::string_view *text) {
        if (!word("") || rest.size() < size || (rest.size() > size && !is_blank(rest[size]))) {
            return false;
        }
        *text = part(rest, 0, size);
        rest.remove_prefix(size);
        return true;
    }
};

bool all_hex_digits(std::string_view text) {
    for (const char c : text) {
        if (hex_value(c) < 0) {
            return false;
        }
    }
    return true;
}

// [KEY] type [TYPE] XXXXXXXX len [ N] attr [HH] -> HEX
dump_problem split_arrow(std::string_view line, dump_line *fields, std::uint8_t *bytes,
                         std::size_t *count) {
    fields->layout = dump_layout::arrow;
    fields->key = part(line, 1, key_length);
    arrow_reader reader{part(line, 6, line.size() - 6)};
    std::string_view type;
    std::string_view length;
    std::string_view attribute;
    const bool fits = reader.word("type") && reader.bracketed(4, &type) &&
                      reader.token(8, &fields->type_code) && reader.word("len") &&
                      reader.word("[") && reader.rest.find(']') != std::string_view::npos;
    if (!fits) {
        return dump_problem::no_layout;
    }
    // len's number, blank-padded inside its brackets.
    const std::size_t close = reader.rest.find(']');
    length = trim_blanks(part(reader.rest, 0, close));
    reader.rest.remove_prefix(close + 1);
    constexpr std::size_t longest_length = 9;
    bool number = !length.empty() && length.size() <= longest_length;
    fields->length = 0;
    for (const char c : length) {
        number = number && c >= '0' && c <= '9';
        fields->length = fields->length * 10 + static_cast<std::size_t>(c - '0');
    }
    if (!number || !reader.word("attr") || !reader.bracketed(2, &attribute) ||
        !all_hex_digits(attribute) || !reader.word("->") ||
        (!reader.rest.empty() && !is_blank(reader.rest.front())) ||
        !all_hex_digits(fields->type_code)) {
        return dump_problem::no_layout;
    }
    fields->type = without_trailing_blanks(type);
    if (!is_bracketed_key(fields->key)) {
        return dump_problem::bad_key;
    }
    if (!is_bracketed_type(type)) {
        return dump_problem::bad_type;
    }
    fields->bytes = trim_blanks(reader.rest);
    if (!read_pairs(fields->bytes, bytes, count)) {
        return dump_problem::not_bytes;
    }
    std::uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        code = code << 8 | static_cast<unsigned char>(type[i]);
    }
    std::uint64_t written = 0;
    parse_hex_number(fields->type_code, 8, &written);
    if (written != code) {
        return dump_problem::type_code_mismatch;
    }
    return fields->length == *count ? dump_problem::none : dump_problem::length_mismatch;
}

// The types a dump names, each looked up once: a dump names a handful of
// types over and over. A slot per type, found by its characters packed
// into a number (see packed_type), in a table that is never full in
// practice: beyond its room, a type is looked up on every line.
struct known_type {
    std::uint64_t packed; // 0 for a free slot
    bool numeric;
    conversion how;
    // A numeric type's code that this type differs from only by letter case.
    const char *similar;
};
constexpr std::size_t known_type_slots = 64;
known_type known_types[known_type_slots];
std::size_t known_type_count = 0;

// A type of up to four characters, as a number no other such text and no
// free slot has: the characters, their number and a bit of its own.
std::uint64_t packed_type(std::string_view text) {
    std::uint64_t packed = std::uint64_t{1} << 40 | std::uint64_t{text.size()} << 32;
    for (std::size_t i = 0; i < text.size(); ++i) {
        packed |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return packed;
}

// The code of a numeric type that `text` names but for letter case; nullptr
// for none.
const char *similar_type(std::string_view text) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
    };
    for (std::size_t index = 0; index < SMC_VALUE_TYPE_COUNT; ++index) {
        const char *const code = smc_value_type_code(smc_value_type_at(index));
        const std::string_view name = without_trailing_blanks(code);
        bool same = name.size() == text.size();
        for (std::size_t i = 0; same && i < name.size(); ++i) {
            same = lower(name[i]) == lower(text[i]);
        }
        if (same) {
            return code;
        }
    }
    return nullptr;
}

// What `text`, a type of up to four characters, names; *first says that
// this is the first line of the run with it.
const known_type &dump_type(std::string_view text, bool *first) {
    const std::uint64_t packed = packed_type(text);
    constexpr unsigned slot_bits = 6;
    static_assert(known_type_slots == std::size_t{1} << slot_bits);
    std::size_t slot = static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15u) >> (64 - slot_bits));
    while (known_types[slot].packed != packed && known_types[slot].packed != 0) {
        slot = (slot + 1) % known_type_slots;
    }
    *first = false;
    if (known_types[slot].packed == packed) {
        return known_types[slot];
    }
    static known_type uncached{};
    const bool room = 4 * known_type_count < 3 * known_type_slots;
    known_type &found = room ? known_types[slot] : uncached;
    found = known_type{};
    found.numeric = find_type(text, &found.how);
    found.similar = found.numeric ? nullptr : similar_type(text);
    if (room) {
        found.packed = packed;
        ++known_type_count;
        *first = true;
    }
    return found;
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

int add_key_order(read_options &options, std::string_view text, std::string_view command) {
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

void forget_dump_types() {
    for (known_type &known : known_types) {
        known.packed = 0;
    }
    known_type_count = 0;
}

dump_problem split_dump_line(std::string_view line, dump_line *fields, std::uint8_t *bytes,
                             std::size_t *count) {
    *fields = dump_line{};
    *count = 0;
    if (!line.empty() && (is_blank(line.front()) || is_blank(line.back()))) {
        line = trim_blanks(line);
    }
    fields->line = line;
    if (line.empty()) {
        return dump_problem::blank;
    }
    // No line of the first layout has a key of five characters or more,
    // which the brackets of the others would make.
    if (line.size() > 5 && line[0] == '[' && line[5] == ']') {
        return split_arrow(line, fields, bytes, count);
    }
    if (line.size() > 11 && is_blank(line[4]) && is_blank(line[5]) && line[6] == '[' &&
        line[11] == ']') {
        return split_listing(line, fields, bytes, count);
    }
    return split_fields(line, fields, bytes, count);
}

dump_problem parse_dump_key(const read_options &options, std::string_view line, dump_key *key) {
    dump_line &fields = key->fields;
    key->similar_type = {};
    const dump_problem problem = split_dump_line(line, &fields, key->bytes, &key->count);
    if (problem != dump_problem::none) {
        return problem;
    }
    if (fields.no_data) {
        key->kind = key_kind::bytes;
        return dump_problem::none;
    }
    bool first = false;
    const known_type &type = dump_type(fields.type, &first);
    if (!type.numeric) {
        key->kind = fields.type == "ch8*" ? key_kind::text : key_kind::bytes;
        if (first && type.similar != nullptr) {
            key->similar_type = without_trailing_blanks(type.similar);
        }
        return dump_problem::none;
    }
    key->kind = key_kind::number;
    key->how = type.how;
    if (fields.bytes.empty() && fields.layout == dump_layout::fields) {
        return dump_problem::missing_bytes;
    }
    if (key->count != key->how.size) {
        return dump_problem::wrong_size;
    }
    if (options.order_count != 0) {
        set_order(key->how, order_of_key(options, fields.key));
    }
    key->raw = raw_of_bytes(key->how, key->bytes);
    return dump_problem::none;
}

void put_dump_problem(const dump_key &key, dump_problem problem, const origin &from) {
    const dump_line &fields = key.fields;
    switch (problem) {
    case dump_problem::none:
    case dump_problem::blank:
        return;
    case dump_problem::no_layout:
    case dump_problem::missing_bytes:
        begin_quoted_message(from, fields.line);
        switch (fields.layout) {
        case dump_layout::fields:
            std::fputs("not a dump line: expected KEY TYPE BYTES, separated by blanks\n", stderr);
            return;
        case dump_layout::listing:
            std::fputs("not a dump line: expected KEY  [TYPE]  and then (bytes HH HH ...), "
                       "after a value or not, or no data\n",
                       stderr);
            return;
        case dump_layout::arrow:
            std::fputs("not a dump line: expected [KEY] type [TYPE] XXXXXXXX len [ N] attr [HH] "
                       "-> HEX\n",
                       stderr);
            return;
        }
        return;
    case dump_problem::bad_key:
        begin_quoted_message(from, fields.key);
        std::fputs(fields.layout == dump_layout::fields
                       ? "not a key: expected four printable characters\n"
                       : "not a key: expected four printable characters, blanks only at the end\n",
                   stderr);
        return;
    case dump_problem::bad_type:
        begin_quoted_message(from, fields.layout == dump_layout::fields
                                       ? fields.type
                                       : std::string_view(fields.type.data(), 4));
        std::fputs(fields.layout == dump_layout::fields
                       ? "not a type: expected one to four printable characters\n"
                       : "not a type: expected four printable characters in brackets\n",
                   stderr);
        return;
    case dump_problem::not_bytes:
        put_not_bytes(fields.bytes, from);
        return;
    case dump_problem::wrong_size:
        begin_quoted_message(from, fields.key);
        put_size_mismatch(key.how, static_cast<long>(key.count));
        return;
    case dump_problem::length_mismatch:
        begin_quoted_message(from, fields.key);
        std::fprintf(stderr, "len [%zu], but %zu byte%s\n", fields.length, key.count,
                     key.count == 1 ? "" : "s");
        return;
    case dump_problem::type_code_mismatch:
        begin_quoted_message(from, fields.key);
        std::fprintf(stderr, "the type code %.*s is not that of [%.4s]\n",
                     static_cast<int>(fields.type_code.size()), fields.type_code.data(),
                     fields.type.data());
        return;
    }
}

dump_problem read_dump_key(const read_options &options, std::string_view line, const origin &from,
                           dump_key *key) {
    const dump_problem problem = parse_dump_key(options, line, key);
    put_dump_problem(*key, problem, from);
    if (problem == dump_problem::none && !key->similar_type.empty()) {
        begin_quoted_message(from, key->fields.type, true);
        std::fprintf(stderr,
                     "no such type, so its keys are shown as bytes; did you mean %.*s? "
                     "(type codes are case-sensitive)\n",
                     static_cast<int>(key->similar_type.size()), key->similar_type.data());
    }
    return problem;
}

} // namespace smc_convert
