// SPDX-License-Identifier: MIT
// Dump lines read into keys: see dump.h.

#include "dump.h"

#include "bytes_text.h"
#include "characters.h"
#include "hex.h"
#include "key_order.h"
#include "messages.h"
#include "number_lines.h"
#include "status.h"
#include "streams.h"
#include "type_facts.h"

#include <smc_format.h>

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>

namespace smc_convert {

namespace {

// `size` characters of `text` from `start`, which the caller keeps inside
// it: substr's range check would bring in the C++ runtime.
constexpr std::string_view part(std::string_view text, std::size_t start, std::size_t size) {
    return {text.data() + start, size};
}

// Printable ASCII, the blank included, as a bracketed key or type may hold.
constexpr bool is_printable(char c) { return c >= ' ' && c <= '~'; }

// read_pairs for a text that may hold more pairs than there is room for:
// room checked before each byte.
[[gnu::noinline, gnu::cold]] bool read_pairs_with_care(std::string_view text, std::uint8_t *bytes,
                                                       std::size_t *count) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        if (text.size() - i < 2 || n == max_dump_bytes) {
            return false;
        }
        const unsigned value = hex_pair_value(text.data() + i);
        if ((value & not_a_digit) != 0) {
            return false;
        }
        bytes[n++] = static_cast<std::uint8_t>(value);
        i += 2;
    }
    *count = n;
    return true;
}

// The bytes of `text`, two hexadecimal digits each, together or in groups
// separated by blanks, into `bytes` (room for max_dump_bytes); false for
// anything else. No bytes at all is none. Every line of a dump passes
// here: one pass, the usual pair and blank taken together, and a digit
// that is none found once at the end.
[[gnu::always_inline]] inline bool read_pairs(std::string_view text, std::uint8_t *bytes,
                                              std::size_t *count) {
    // A text of any line the reader hands over has room for no more
    // pairs than there is room for bytes; a longer one is read with care.
    if (text.size() / 2 > max_dump_bytes) {
        return read_pairs_with_care(text, bytes, count);
    }
    const char *at = text.data();
    const char *const end = at + text.size();
    std::uint8_t *byte = bytes;
    // The usual pairs and blanks; at a blank or a character that is no
    // digit, the loop after them decides.
    while (end - at > 2 && at[2] == ' ') {
        const unsigned value = hex_pair_value(at);
        if ((value & not_a_digit) != 0) {
            break;
        }
        *byte++ = static_cast<std::uint8_t>(value);
        at += 3;
    }
    if (end - at == 2) {
        const unsigned value = hex_pair_value(at);
        if ((value & not_a_digit) == 0) {
            *byte++ = static_cast<std::uint8_t>(value);
            at += 2;
        }
    }
    unsigned read = 0; // not_a_digit once a character of a pair is no digit
    while (end - at >= 2) {
        if (is_blank(at[0])) {
            ++at;
            continue;
        }
        const unsigned value = hex_pair_value(at);
        read |= value;
        *byte++ = static_cast<std::uint8_t>(value);
        at += 2;
    }
    if ((read & not_a_digit) != 0 || (at != end && !is_blank(*at))) {
        return false;
    }
    *count = static_cast<std::size_t>(byte - bytes);
    return true;
}

bool is_bracketed_type(std::string_view type) {
    return is_printable(type[0]) && is_printable(type[1]) && is_printable(type[2]) &&
           is_printable(type[3]);
}

// A character of a key or type of the first layout: printable, no blank.
constexpr bool is_code_character(char c) { return static_cast<unsigned char>(c - '!') < '~' - ' '; }

// KEY TYPE BYTES, separated by blanks; the line has no blanks around it,
// so that no run of blanks reaches its end. The usual line, a key of four
// characters and a blank, is checked as it is split.
[[gnu::always_inline]] inline dump_problem split_fields(std::string_view line, dump_line *fields,
                                                        std::uint8_t *bytes, std::size_t *count) {
    fields->layout = dump_layout::fields;
    const char *const end = line.data() + line.size();
    const char *at = line.data();
    const bool usual_key = line.size() > key_length && is_blank(line[4]) &&
                           is_code_character(line[0]) && is_code_character(line[1]) &&
                           is_code_character(line[2]) && is_code_character(line[3]);
    if (usual_key) {
        at += key_length;
    } else {
        while (at != end && !is_blank(*at)) {
            ++at;
        }
    }
    fields->key = std::string_view(line.data(), static_cast<std::size_t>(at - line.data()));
    if (at != end) {
        while (is_blank(*at)) {
            ++at;
        }
    }
    const char *const type = at;
    while (at != end && is_code_character(*at)) {
        ++at;
    }
    // Any other character that is no blank is part of the type, which it
    // makes no type.
    bool usual_type = true;
    if (at != end && !is_blank(*at)) {
        usual_type = false;
        while (at != end && !is_blank(*at)) {
            ++at;
        }
    }
    fields->type = std::string_view(type, static_cast<std::size_t>(at - type));
    if (at != end) {
        while (is_blank(*at)) {
            ++at;
        }
    }
    fields->bytes = std::string_view(at, static_cast<std::size_t>(end - at));
    if (fields->type.empty()) {
        return dump_problem::no_layout;
    }
    if (!usual_key && !is_key(fields->key)) {
        return dump_problem::bad_key;
    }
    if (!usual_type || fields->type.size() > 4) {
        return dump_problem::bad_type;
    }
    return read_pairs(fields->bytes, bytes, count) ? dump_problem::none : dump_problem::not_bytes;
}

// The bytes of a listing's line: "(bytes HH HH ...)" from `open` to the
// line's `end`, after `start`, the value, and a blank if there is one.
dump_problem listing_bytes(const char *start, const char *open, const char *end, dump_line *fields,
                           std::uint8_t *bytes, std::size_t *count) {
    constexpr std::string_view opening = "(bytes";
    if (end - open < static_cast<std::ptrdiff_t>(opening.size() + 1) ||
        std::memcmp(open, opening.data(), opening.size()) != 0 ||
        (open != start && !is_blank(open[-1]))) {
        return dump_problem::no_layout;
    }
    const char *inside = open + opening.size();
    const char *close = end - 1;
    if (inside != close) {
        if (!is_blank(*inside)) {
            return dump_problem::no_layout;
        }
        while (is_blank(*inside)) { // the ')' ends the run at the latest
            ++inside;
        }
        while (close != inside && is_blank(close[-1])) {
            --close;
        }
    }
    fields->bytes = std::string_view(inside, static_cast<std::size_t>(close - inside));
    return read_pairs(fields->bytes, bytes, count) ? dump_problem::none : dump_problem::not_bytes;
}

// KEY  [TYPE]  [VALUE ](bytes HH HH ...) or KEY  [TYPE]  no data: the key
// first, the type's '[' at `open` (6 as a listing puts it; the caller
// checked the brackets), and the value is what the tool made of the bytes,
// which is not read.
[[gnu::always_inline]] inline dump_problem split_listing(std::string_view line, std::size_t open,
                                                         dump_line *fields, std::uint8_t *bytes,
                                                         std::size_t *count) {
    fields->layout = dump_layout::listing;
    const char *const text = line.data();
    const char *const end = text + line.size();
    const char *const type = text + open + 1;
    fields->key = std::string_view(text, key_length);
    std::size_t type_length = 4;
    while (type_length > 0 && type[type_length - 1] == ' ') {
        --type_length;
    }
    fields->type = std::string_view(type, type_length);
    if (line.size() < open + 7 || !is_blank(line[open + 6])) {
        return dump_problem::no_layout;
    }
    const char *at = type + 6;
    while (is_blank(*at)) { // the line ends in a character that is no blank
        ++at;
    }
    const bool usual_key = is_code_character(text[0]) && is_code_character(text[1]) &&
                           is_code_character(text[2]) && is_code_character(text[3]);
    if (!usual_key && !is_padded_key(fields->key)) {
        return dump_problem::bad_key;
    }
    if (!is_bracketed_type(std::string_view(type, 4))) {
        return dump_problem::bad_type;
    }
    if (std::string_view(at, static_cast<std::size_t>(end - at)) == "no data") {
        fields->no_data = true;
        return dump_problem::none;
    }
    if (end[-1] != ')') {
        return dump_problem::no_layout;
    }
    // The bytes are in the last parentheses: the first, unless the value
    // holds one (a ch8* key's may).
    const char *first = at;
    while (*first != '(' && first != end - 1) {
        ++first;
    }
    const dump_problem problem = listing_bytes(at, first, end, fields, bytes, count);
    if (problem == dump_problem::none) {
        return problem;
    }
    const char *last = end - 1;
    while (*last != '(' && last != first) {
        --last;
    }
    return last == first ? problem : listing_bytes(at, last, end, fields, bytes, count);
}

// A line that the first layout refused, read again as a listing whose
// blanks between its fields were changed on the way, as a web page shows
// it (runs of blanks made one, or tabs): any run of blanks or tabs after
// the key (none where the key ends in a blank), the type in brackets, and
// any run before the rest. A line that is almost a listing or an arrow
// line, but not quite, is not one of that layout rather than a line of
// the first layout with a bad field. `problem` is the first layout's.
[[gnu::noinline, gnu::cold]] dump_problem
read_as_other_layout(std::string_view line, dump_line *fields, std::uint8_t *bytes,
                     std::size_t *count, dump_problem problem) {
    if (line.size() > key_length) {
        std::size_t open = key_length;
        while (open < line.size() && is_blank(line[open])) {
            ++open;
        }
        const bool parted = open > key_length || line[key_length - 1] == ' ';
        if (parted && open + 5 < line.size() && line[open] == '[' && line[open + 5] == ']') {
            const dump_line first = *fields;
            fields->bytes = {};
            const dump_problem listed = split_listing(line, open, fields, bytes, count);
            if (listed != dump_problem::no_layout) {
                return listed;
            }
            *fields = first;
        }
    }
    constexpr std::string_view no_data = "no data";
    const bool like_listing = (!fields->type.empty() && fields->type.front() == '[') ||
                              line.find("(bytes") != std::string_view::npos ||
                              (line.size() > no_data.size() &&
                               part(line, line.size() - no_data.size(), no_data.size()) == no_data);
    if (like_listing) {
        fields->layout = dump_layout::listing;
        // A bracketed type of another size than four is the type's fault.
        const std::string_view type = fields->type;
        const bool bracketed = type.size() >= 2 && type.front() == '[' && type.back() == ']';
        return bracketed && type.size() != 6 && fields->key.size() == key_length
                   ? dump_problem::bad_type
                   : dump_problem::no_layout;
    }
    if (line.front() == '[') {
        fields->layout = dump_layout::arrow;
        return dump_problem::no_layout;
    }
    return problem;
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
    if (!is_padded_key(fields->key)) {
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

// raw_of_bytes for a key's bytes, which have room for eight whatever the
// type's size: one load of eight, in the order the bytes are read in, and
// the type's size of them. Every line of a dump passes here: a call of the
// library's byte helpers costs some 25 instructions a line
// (smc_raw_from_bytes_sized) or 35 (smc_value_raw_from_bytes_ordered, which
// looks the type up again), more than read's budget has room for.
[[gnu::always_inline]] inline std::uint64_t raw_of_key_bytes(const type_facts &facts,
                                                             const std::uint8_t *bytes) {
    static_assert(max_dump_bytes >= sizeof(std::uint64_t));
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    const unsigned unused_bits = 64 - 8 * static_cast<unsigned>(facts.size);
    if (facts.least_significant_first) {
        return word << unused_bits >> unused_bits;
    }
    return __builtin_bswap64(word) >> unused_bits;
}

// The types a dump names, each looked up once: a dump names a handful of
// types over and over. A slot per type, found by its characters packed
// into a number (see packed_type), in a table that is never full in
// practice: beyond its room, a type is looked up on every line.
struct known_type {
    std::uint64_t packed; // 0 for a free slot
    bool numeric;
    type_facts facts;
    // A numeric type's code that this type differs from only by letter case.
    const char *similar;
};
constexpr std::size_t known_type_slots = 64;
known_type known_types[known_type_slots];
std::size_t known_type_count = 0;
// For the types looked up on every line once the table has no room: the
// numeric types that a warning has named, so that each is named once.
bool similar_named[SMC_VALUE_TYPE_COUNT];

// A type of up to four characters, as a number no other such text and no
// free slot has: its number of characters, a bit of its own, and its first
// two and last two characters, which overlap in a type of three and
// together are all of one of two or more. Two loads, whatever the length.
[[gnu::always_inline]] inline std::uint64_t packed_type(std::string_view text) {
    std::uint64_t packed = std::uint64_t{1} << 40 | std::uint64_t{text.size()} << 32;
    if (text.size() < 2) {
        return text.empty() ? packed : packed | static_cast<unsigned char>(text[0]);
    }
    std::uint16_t first = 0;
    std::uint16_t last = 0;
    std::memcpy(&first, text.data(), sizeof first);
    std::memcpy(&last, text.data() + text.size() - 2, sizeof last);
    return packed | std::uint64_t{first} | std::uint64_t{last} << 16;
}

// The index of a numeric type that `text` names but for letter case;
// no_similar_type for none.
constexpr std::size_t no_similar_type = SMC_VALUE_TYPE_COUNT;
std::size_t similar_type(std::string_view text) {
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
            return index;
        }
    }
    return no_similar_type;
}

} // namespace

numeric_code numeric_codes[numeric_code_slots];

namespace {

void keep_numeric_code(const type_facts &facts) {
    const std::uint32_t code = code_word(facts.code);
    const std::size_t slot = numeric_code_slot(code);
    for (const std::size_t at : {slot, slot ^ 1}) {
        if (numeric_codes[at].code == 0) {
            numeric_codes[at] = numeric_code{code, &facts};
            return;
        }
    }
}

// What `text`, a type of up to four characters, names, when it is not
// found in `slot`, its free slot: looked up, and kept there while the table
// has room. *first says that this is the first line of the run with it.
[[gnu::noinline]] const known_type &add_type(std::string_view text, std::uint64_t packed,
                                             std::size_t slot, bool *first) {
    static known_type uncached{};
    const bool room = 4 * known_type_count < 3 * known_type_slots;
    known_type &found = room ? known_types[slot] : uncached;
    found = known_type{};
    found.numeric = find_type(text, &found.facts);
    const std::size_t similar = found.numeric ? no_similar_type : similar_type(text);
    if (similar != no_similar_type) {
        found.similar = smc_value_type_code(smc_value_type_at(similar));
    }
    if (room) {
        found.packed = packed;
        ++known_type_count;
        *first = true;
        if (found.numeric) {
            keep_numeric_code(found.facts);
        }
    } else if (similar != no_similar_type) {
        // Not kept, so this line cannot tell whether the run has seen the
        // type before: the warning is given once for the type it names.
        *first = !similar_named[similar];
        similar_named[similar] = true;
    }
    return found;
}

// The slot of the type packed as `packed`: its own, or the free slot where
// it is to be kept.
[[gnu::always_inline]] inline std::size_t type_slot(std::uint64_t packed) {
    constexpr unsigned slot_bits = 6;
    static_assert(known_type_slots == std::size_t{1} << slot_bits);
    std::size_t slot = static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15U) >> (64 - slot_bits));
    while (known_types[slot].packed != packed && known_types[slot].packed != 0) {
        slot = (slot + 1) % known_type_slots;
    }
    return slot;
}

[[gnu::always_inline]] inline const known_type &dump_type(std::string_view text, bool *first) {
    const std::uint64_t packed = packed_type(text);
    const std::size_t slot = type_slot(packed);
    *first = false;
    if (known_types[slot].packed == packed) {
        return known_types[slot];
    }
    return add_type(text, packed, slot, first);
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
    switch (status) {
    case key_order_status::ok:
        break;
    case key_order_status::no_equals:
    case key_order_status::bad_order:
        return command_usage_error(command, "--order takes KEY=msb or KEY=lsb, not", text);
    case key_order_status::bad_key:
        return command_usage_error(command,
                                   "--order: the key before '=' must be four printable "
                                   "characters, blanks only at the end, not",
                                   text);
    }
    if (order_of_key(options, parsed.key) != SMC_BYTE_ORDER_OF_TYPE) {
        return command_usage_error(command, "--order given twice for the key", parsed.key);
    }
    if (options.order_count == max_key_orders) {
        char limit[64];
        std::snprintf(limit, sizeof limit, "--order for more than %zu keys", max_key_orders);
        return command_usage_error(command, limit);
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
    for (numeric_code &numeric : numeric_codes) {
        numeric = numeric_code{};
    }
    for (bool &named : similar_named) {
        named = false;
    }
}

namespace {

#ifndef __OPTIMIZE_SIZE__ // builds for size (the web page's module) take the long way alone
// The usual line of the first layout, KEY TYPE BYTES with a key of four
// characters and a type of three or four (padded to four with a blank),
// each followed by one blank, with no blanks around the line and no
// bracket in front: its parts are where they are, found by looking at each
// once, as split_fields would find them. False, with nothing decided, for
// any other line.
[[gnu::always_inline]] inline bool split_usual_fields(std::string_view line, dump_line *fields,
                                                      std::uint8_t *bytes, std::size_t *count) {
    // Blanks other than ' ' between the fields take the long way. The key
    // and the type's first three characters are checked in one word, the
    // key's blank made a code character there (it is checked by itself).
    if (!(line.size() > 10 && line[4] == ' ' && line[9] == ' ' && line[0] != '[')) {
        return false;
    }
    if (!(bytes_within(characters_word(line.data()) | std::uint64_t{1} << 32, '!' * each_byte) &&
          is_printable(line[8]) && !is_blank(line[10]) && !is_blank(line.back()))) {
        return false;
    }
    fields->bytes = part(line, 10, line.size() - 10);
    if (!read_pairs(fields->bytes, bytes, count)) {
        return false; // the long way says what the line is
    }
    fields->layout = dump_layout::fields;
    fields->key = part(line, 0, key_length);
    fields->type = part(line, 5, line[8] == ' ' ? 3 : 4);
    return true;
}

// The usual line of a listing, trimmed: KEY  [TYPE]  (bytes HH HH ...) or
// with a value before the bytes, a key of four characters, single blanks
// in the bytes' parentheses, the first '(' theirs. The same parts as
// split_listing finds; false, with nothing decided, for any other line.
[[gnu::always_inline]] inline bool split_usual_listing(std::string_view line, dump_line *fields,
                                                       std::uint8_t *bytes, std::size_t *count) {
    constexpr std::size_t opening_size = 7; // "(bytes "
    const char *const text = line.data();
    const char *const end = text + line.size();
    if (!(line.size() > 22 && text[4] == ' ' && text[5] == ' ' && text[6] == '[' &&
          text[11] == ']' && text[12] == ' ' && text[13] == ' ' && !is_blank(text[14]) &&
          end[-1] == ')' && !is_blank(end[-2]) &&
          // The key's characters, its blanks and '[' in one word, the
          // type's in another.
          bytes_within(characters_word(text), '!' * (each_byte >> 32) | ' ' * (each_byte << 32)) &&
          bytes_within(characters_word(text + 4), ' ' * each_byte))) {
        return false;
    }
    const char *const at = text + 14;
    const char *open = at;
    while (*open != '(' && open != end - 1) { // at once where the tool showed no value
        ++open;
    }
    // "(bytes " compared as two words of four characters, which compilers
    // do without a call.
    if (end - open < static_cast<std::ptrdiff_t>(opening_size + 2) ||
        std::memcmp(open, "(byt", 4) != 0 || std::memcmp(open + 3, "tes ", 4) != 0 ||
        (open != at && !is_blank(open[-1])) || is_blank(open[opening_size])) {
        return false;
    }
    fields->bytes = std::string_view(open + opening_size,
                                     static_cast<std::size_t>(end - 1 - open - opening_size));
    if (!read_pairs(fields->bytes, bytes, count)) {
        return false;
    }
    std::size_t type_length = 4;
    while (type_length > 0 && text[7 + type_length - 1] == ' ') {
        --type_length;
    }
    fields->layout = dump_layout::listing;
    fields->key = part(line, 0, key_length);
    fields->type = part(line, 7, type_length);
    return true;
}

#endif

// split_dump_line, for parse_dump_key too without a call.
[[gnu::always_inline]] inline dump_problem split_line(std::string_view line, dump_line *fields,
                                                      std::uint8_t *bytes, std::size_t *count) {
    fields->line = line;
    fields->no_data = false;
    fields->type_code = {};
    fields->length = 0;
#ifndef __OPTIMIZE_SIZE__
    // A listing's key is followed by two blanks, the first layout's by one.
    if (line.size() > 10 && (line[5] == ' ' ? split_usual_listing(line, fields, bytes, count)
                                            : split_usual_fields(line, fields, bytes, count))) {
        return dump_problem::none;
    }
#endif
    if (!line.empty() && (is_blank(line.front()) || is_blank(line.back()))) {
        line = trim_blanks(line);
    }
    // Each part is set here or by the layout's reader, but for those of
    // the arrow layout, which only it sets: a line at a time, every line of
    // a dump passes here.
    fields->line = line;
    fields->no_data = false;
    fields->type_code = {};
    fields->length = 0;
    *count = 0;
    if (line.empty()) {
        fields->layout = dump_layout::fields;
        fields->key = fields->type = fields->bytes = {};
        return dump_problem::blank;
    }
    // No line of the first layout has a key of five characters or more,
    // which the brackets of the others would make.
    if (line.size() > 5 && line[0] == '[' && line[5] == ']') {
        fields->type = fields->bytes = {};
        return split_arrow(line, fields, bytes, count);
    }
    if (line.size() > 11 && line[6] == '[' && line[11] == ']' && is_blank(line[4]) &&
        is_blank(line[5])) {
        fields->bytes = {};
        return split_listing(line, 6, fields, bytes, count);
    }
    const dump_problem problem = split_fields(line, fields, bytes, count);
    return problem == dump_problem::none
               ? problem
               : read_as_other_layout(line, fields, bytes, count, problem);
}

} // namespace

dump_problem split_dump_line(std::string_view line, dump_line *fields, std::uint8_t *bytes,
                             std::size_t *count) {
    return split_line(line, fields, bytes, count);
}

namespace {

// parse_dump_key, for read_dump_key too without a call.
[[gnu::always_inline]] inline dump_problem parse_line(const read_options &options,
                                                      std::string_view line, dump_key *key) {
    dump_line &fields = key->fields;
    key->similar_type = {};
    const dump_problem problem = split_line(line, &fields, key->bytes, &key->count);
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
    key->facts = type.facts;
    if (fields.bytes.empty() && fields.layout == dump_layout::fields) {
        return dump_problem::missing_bytes;
    }
    if (key->count != key->facts.size) {
        return dump_problem::wrong_size;
    }
    if (options.order_count != 0) {
        set_order(key->facts, order_of_key(options, fields.key));
    }
    key->raw = raw_of_key_bytes(key->facts, key->bytes);
    return dump_problem::none;
}

} // namespace

dump_problem parse_dump_key(const read_options &options, std::string_view line, dump_key *key) {
    return parse_line(options, line, key);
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
        // A listing's type as its four characters, blanks and all; one of
        // another size with its brackets.
        begin_quoted_message(from, fields.layout == dump_layout::fields ||
                                           (!fields.type.empty() && fields.type.back() == ']')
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
        put_size_mismatch(key.facts, static_cast<long>(key.count));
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
    const dump_problem problem = parse_line(options, line, key);
    if (problem != dump_problem::none) {
        put_dump_problem(*key, problem, from);
    } else if (!key->similar_type.empty()) {
        begin_quoted_message(from, key->fields.type, true);
        std::fprintf(stderr,
                     "no such type, so its keys are shown as bytes; did you mean %.*s? "
                     "(type codes are case-sensitive)\n",
                     static_cast<int>(key->similar_type.size()), key->similar_type.data());
    }
    return problem;
}

} // namespace smc_convert
