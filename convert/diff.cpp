// SPDX-License-Identifier: MIT
// smc_convert diff: two dumps compared key by key. OLD is read whole and
// kept, each line as it came, its bytes and type for comparing, and its key
// in a hash table; NEW is then streamed, and each key that differs is
// printed as it is read. Every line of either dump is read by the dump
// reader, as read reads it, and every value printed as read prints it.

#include "diff.h"

#include "characters.h"
#include "dump.h"
#include "hex.h"
#include "io.h"
#include "key_hash.h"
#include "key_order.h"
#include "key_output.h"
#include "lines.h"
#include "messages.h"
#include "number_lines.h"
#include "options.h"
#include "status.h"
#include "streams.h"
#include "type_facts.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace smc_convert {

namespace {

// A key of OLD: where its line, bytes and type are kept in `kept_text`.
struct old_key {
    std::size_t line_at;
    std::size_t bytes_at;
    std::uint32_t line_length;
    std::uint32_t byte_count;
    long line;
    char type[4];
    std::uint8_t type_length;
    bool in_new;
};

// A key's slot in the hash table: the key's four characters, the index of
// its old_key plus one (0: not in OLD), and the line NEW has it on (0:
// not yet seen in NEW).
struct key_slot {
    std::uint32_t name;
    std::uint32_t old_index;
    long new_line;
};

// What one diff keeps, grown with realloc as OLD is read: about 100 bytes
// a key, some 10 MiB for a dump of 100,000 keys.
struct diff_state {
    char *kept_text;
    std::size_t kept_size;
    std::size_t kept_capacity;
    old_key *old_keys;
    std::size_t old_count;
    std::size_t old_capacity;
    key_slot *slots;
    std::size_t slot_count; // a power of two, or 0
    int slot_bits;          // of slot_count
    std::size_t used_slots;
    key_hash hash;
};

void release(diff_state &state) {
    std::free(state.kept_text);
    std::free(state.old_keys);
    std::free(state.slots);
    state = diff_state{};
}

int out_of_memory() {
    begin_message(origin{0});
    std::fputs("out of memory for the keys of the dumps\n", stderr);
    return status_usage;
}

// Makes room for `more` elements after `used` of them in the array at
// *items, of *capacity elements: realloc'd to twice its size, or more.
template <typename Item>
bool reserve(Item **items, std::size_t *capacity, std::size_t used, std::size_t more) {
    if (more <= *capacity - used) {
        return true;
    }
    std::size_t wanted = *capacity < 256 ? 256 : *capacity * 2;
    while (wanted - used < more) {
        wanted *= 2;
    }
    void *const grown = std::realloc(*items, wanted * sizeof(Item));
    if (grown == nullptr) {
        return false;
    }
    *items = static_cast<Item *>(grown);
    *capacity = wanted;
    return true;
}

// The slot of `name`: its own, or the empty one where it would go.
key_slot *find_slot(const diff_state &state, std::uint32_t name) {
    const std::size_t mask = state.slot_count - 1;
    std::size_t at = slot_of_key_bits(state.hash, name, state.slot_bits);
    for (;;) {
        key_slot &slot = state.slots[at];
        if ((slot.old_index == 0 && slot.new_line == 0) || slot.name == name) {
            return &slot;
        }
        at = (at + 1) & mask;
    }
}

// The table grown for one more key; false when there is no memory.
[[gnu::noinline]] bool grow_slots(diff_state &state) {
    // Four times the slots at a time: each key is put again fewer times.
    const int grown_bits = state.slot_count == 0 ? 10 : state.slot_bits + 2;
    const std::size_t grown_count = std::size_t{1} << grown_bits;
    auto *const grown = static_cast<key_slot *>(std::calloc(grown_count, sizeof(key_slot)));
    if (grown == nullptr) {
        return false;
    }
    diff_state resized = state;
    resized.slots = grown;
    resized.slot_count = grown_count;
    resized.slot_bits = grown_bits;
    for (std::size_t i = 0; i < state.slot_count; ++i) {
        const key_slot &slot = state.slots[i];
        if (slot.old_index != 0 || slot.new_line != 0) {
            *find_slot(resized, slot.name) = slot;
        }
    }
    std::free(state.slots);
    state.slots = grown;
    state.slot_count = grown_count;
    state.slot_bits = grown_bits;
    return true;
}

// Room for one more key, the table grown to keep it at most half full;
// false when there is no memory.
inline bool make_room_for_key(diff_state &state) {
    return 2 * (state.used_slots + 1) <= state.slot_count || grow_slots(state);
}

// Takes `slot`, the empty one find_slot gave for `name`, for the key.
void take_slot(diff_state &state, key_slot *slot, std::uint32_t name) {
    ++state.used_slots;
    slot->name = name;
}

// What comparing a key takes of its line, read the quick way or the long
// way (a dump_key, which printing it takes).
struct compared_key {
    std::string_view key;
    std::string_view type; // as written
    const std::uint8_t *bytes;
    std::size_t count;
};

compared_key compared(const dump_key &key) {
    return {key.fields.key, key.fields.type, key.bytes, key.count};
}

// A number's type as written is its code's name.
compared_key compared(const number_line &number) {
    return {std::string_view(number.key, key_length), number.facts->name, number.bytes,
            number.facts->size};
}

// A key that is on two lines of one dump.
int put_duplicate(const compared_key &key, const origin &from, long first_line) {
    begin_quoted_message(from, key.key);
    std::fprintf(stderr, "the key is on line %ld too: a dump holds each key once\n", first_line);
    return status_usage;
}

// A type's characters (four at most) and a number's bytes (1, 2, 4 or 8)
// copied and compared with copies of a size known to the compiler, which
// it makes a move or two, rather than with a call; other sizes with one.
void copy_few(void *to, const void *from, std::size_t size) {
    switch (size) {
    case 1:
        std::memcpy(to, from, 1);
        return;
    case 2:
        std::memcpy(to, from, 2);
        return;
    case 3:
        std::memcpy(to, from, 3);
        return;
    case 4:
        std::memcpy(to, from, 4);
        return;
    case 8:
        std::memcpy(to, from, 8);
        return;
    default:
        std::memcpy(to, from, size);
        return;
    }
}

bool same_few(const void *kept, const void *bytes, std::size_t size) {
    switch (size) {
    case 1:
        return std::memcmp(kept, bytes, 1) == 0;
    case 2:
        return std::memcmp(kept, bytes, 2) == 0;
    case 4:
        return std::memcmp(kept, bytes, 4) == 0;
    case 8:
        return std::memcmp(kept, bytes, 8) == 0;
    default:
        return std::memcmp(kept, bytes, size) == 0;
    }
}

[[gnu::always_inline]] inline int keep_old_key(diff_state &state, std::string_view line,
                                               const compared_key &key, const origin &from) {
    const std::uint32_t name = key_name(key.key);
    if (!make_room_for_key(state)) {
        return out_of_memory();
    }
    key_slot *const slot = find_slot(state, name);
    if (slot->old_index != 0) {
        return put_duplicate(key, from, state.old_keys[slot->old_index - 1].line);
    }
    if (!reserve(&state.kept_text, &state.kept_capacity, state.kept_size,
                 line.size() + key.count) ||
        !reserve(&state.old_keys, &state.old_capacity, state.old_count, 1)) {
        return out_of_memory();
    }
    take_slot(state, slot, name);
    old_key &kept = state.old_keys[state.old_count++];
    slot->old_index = static_cast<std::uint32_t>(state.old_count);
    // The line, then its bytes, at the end of kept_text.
    kept = old_key{state.kept_size,
                   state.kept_size + line.size(),
                   static_cast<std::uint32_t>(line.size()),
                   static_cast<std::uint32_t>(key.count),
                   from.line,
                   {},
                   static_cast<std::uint8_t>(key.type.size()),
                   false};
    std::memcpy(state.kept_text + kept.line_at, line.data(), line.size());
    copy_few(state.kept_text + kept.bytes_at, key.bytes, key.count);
    state.kept_size = kept.bytes_at + key.count;
    copy_few(kept.type, key.type.data(), key.type.size());
    return status_ok;
}

bool same_key(const diff_state &state, const old_key &old, const compared_key &key) {
    return std::string_view(old.type, old.type_length) == key.type && old.byte_count == key.count &&
           same_few(state.kept_text + old.bytes_at, key.bytes, key.count);
}

// OLD's key read again from its line, as it was read the first time.
const dump_key &old_dump_key(const read_options &options, const diff_state &state,
                             const old_key &old) {
    static dump_key key{};
    const std::string_view line(state.kept_text + old.line_at, old.line_length);
    parse_dump_key(options, line, &key);
    return key;
}

enum class change { changed, added, removed };

// The type as a message or JSON names it: a numeric type by its code
// without trailing blanks, any other as the dump writes it.
std::string_view type_name(const dump_key &key) {
    return key.kind == key_kind::number ? key.facts.name : key.fields.type;
}

// KEY  TYPE  OLD -> NEW, KEY  TYPE  + NEW or KEY  TYPE  - OLD, each value
// as read shows it, and a changed type as OLD (OLDTYPE) -> NEW, or OLD (no
// type) -> NEW for a blank one. The parts
// after the type are a blank apart; an empty value leaves no blank behind.
bool put_text_change(change kind, const dump_key *old, const dump_key *now) {
    static char old_text[key_text_capacity];
    static char new_text[key_text_capacity];
    const dump_key &shown = now != nullptr ? *now : *old;
    const std::string_view old_value = old != nullptr ? key_text(*old, old_text) : "";
    const std::string_view new_value = now != nullptr ? key_text(*now, new_text) : "";
    char old_type[type_column_width + 2] = {};
    std::string_view parts[4];
    switch (kind) {
    case change::changed:
        parts[0] = old_value;
        if (old->fields.type != now->fields.type && type_name(*old).empty()) {
            // A listing's blank type, which () would not show.
            parts[1] = "(no type)";
        } else if (old->fields.type != now->fields.type) {
            const std::string_view name = type_name(*old);
            old_type[0] = '(';
            std::memcpy(old_type + 1, name.data(), name.size());
            old_type[name.size() + 1] = ')';
            parts[1] = std::string_view(old_type, name.size() + 2);
        }
        parts[2] = "->";
        parts[3] = new_value;
        break;
    case change::added:
        parts[0] = "+";
        parts[1] = new_value;
        break;
    case change::removed:
        parts[0] = "-";
        parts[1] = old_value;
        break;
    }
    char type[type_column_width];
    bool written = put(out, shown.fields.key) && put(out, "  ") &&
                   put(out, type_column(shown, type)) && put(out, " ");
    for (const std::string_view part : parts) {
        written = written && (part.empty() || (put(out, " ") && put(out, part)));
    }
    return written && put(out, "\n");
}

// {"key", "change", "type" (NEW's, or OLD's for a removed key), "old_type"
// when it changed, "old" and "new" as read --json gives a value, and
// "old_bytes" and "new_bytes"}; what a dump does not have is left out.
bool put_json_change(change kind, const dump_key *old, const dump_key *now) {
    static constexpr std::string_view change_words[] = {"changed", "added", "removed"};
    const dump_key &shown = now != nullptr ? *now : *old;
    char text[key_text_capacity];
    bool written = put(out, "{\"key\":\"") && put_json_escaped(shown.fields.key) &&
                   put(out, "\"") &&
                   put_json_string("change", change_words[static_cast<int>(kind)]) &&
                   put_json_string("type", shown.fields.type);
    if (old != nullptr && now != nullptr && old->fields.type != now->fields.type) {
        written = written && put_json_string("old_type", old->fields.type);
    }
    written =
        written && (old == nullptr || put_json_value("old", *old)) &&
        (now == nullptr || put_json_value("new", *now)) &&
        (old == nullptr ||
         put_json_string("old_bytes", hex_string(old->bytes, old->count, text))) &&
        (now == nullptr || put_json_string("new_bytes", hex_string(now->bytes, now->count, text)));
    return written && put(out, "}\n");
}

struct diff_run {
    read_options options;
    bool json;
    diff_state state;
    bool differs;
};

int put_change(diff_run &run, change kind, const dump_key *old, const dump_key *now) {
    run.differs = true;
    const bool written =
        run.json ? put_json_change(kind, old, now) : put_text_change(kind, old, now);
    return written ? status_ok : status_write_failed;
}

// NEW's key, read the long way into *parsed or, where it was read the quick
// way, `line` read again the long way when it is to be printed.
int compare_new_key(diff_run &run, std::string_view line, const compared_key &key, dump_key *parsed,
                    bool is_parsed, const origin &from) {
    const auto parsed_key = [&run, line, parsed, is_parsed]() -> const dump_key * {
        if (!is_parsed) {
            parse_dump_key(run.options, line, parsed);
        }
        return parsed;
    };
    diff_state &state = run.state;
    const std::uint32_t name = key_name(key.key);
    key_slot *slot = state.slot_count != 0 ? find_slot(state, name) : nullptr;
    if (slot != nullptr && slot->new_line != 0) {
        return put_duplicate(key, from, slot->new_line);
    }
    if (slot == nullptr || slot->old_index == 0) {
        if (!make_room_for_key(state)) {
            return out_of_memory();
        }
        slot = find_slot(state, name);
        take_slot(state, slot, name);
        slot->new_line = from.line;
        return put_change(run, change::added, nullptr, parsed_key());
    }
    slot->new_line = from.line;
    old_key &old = state.old_keys[slot->old_index - 1];
    old.in_new = true;
    if (same_key(state, old, key)) {
        return status_ok;
    }
    const dump_key *const now = parsed_key();
    return put_change(run, change::changed, &old_dump_key(run.options, state, old), now);
}

// A dump operand: standard input for -, else the file it names.
struct dump_file {
    std::string_view operand;
    std::string_view name; // as messages give it
    int fd;
};

int open_dump(dump_file &file) {
    if (file.operand == "-") {
        file.name = "standard input";
        file.fd = 0;
        return status_ok;
    }
    file.name = file.operand;
    file.fd = ::open(file.operand.data(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0) {
        const int error = errno;
        begin_message(origin{0});
        std::fputs("cannot open '", stderr);
        put_escaped(file.operand);
        std::fprintf(stderr, "': %s\n", std::strerror(error));
        return status_usage;
    }
    return status_ok;
}

void close_dump(const dump_file &file) {
    if (file.fd > 0) {
        ::close(file.fd);
    }
}

int diff_dumps(diff_run &run, const dump_file &old_file, const dump_file &new_file) {
    forget_dump_types();
    dump_key key{};
    int status = convert_lines(
        [&run, &key](std::string_view line, const origin &from) -> int {
            number_line number;
            if (read_number_line(run.options, line, &number)) {
                return keep_old_key(run.state, line, compared(number), from);
            }
            const dump_problem problem = read_dump_key(run.options, line, from, &key);
            if (problem != dump_problem::none) {
                return problem == dump_problem::blank ? status_ok : status_usage;
            }
            return keep_old_key(run.state, line, compared(key), from);
        },
        nullptr, line_source{old_file.fd, old_file.name});
    if (status != status_ok) {
        return status;
    }
    status = convert_lines(
        [&run, &key](std::string_view line, const origin &from) -> int {
            number_line number;
            if (read_number_line(run.options, line, &number)) {
                return compare_new_key(run, line, compared(number), &key, false, from);
            }
            const dump_problem problem = read_dump_key(run.options, line, from, &key);
            if (problem != dump_problem::none) {
                return problem == dump_problem::blank ? status_ok : status_usage;
            }
            return compare_new_key(run, line, compared(key), &key, true, from);
        },
        nullptr, line_source{new_file.fd, new_file.name});
    if (status != status_ok) {
        return status;
    }
    for (std::size_t i = 0; i < run.state.old_count; ++i) {
        const old_key &old = run.state.old_keys[i];
        if (!old.in_new) {
            status = put_change(run, change::removed, &old_dump_key(run.options, run.state, old),
                                nullptr);
            if (status != status_ok) {
                return status;
            }
        }
    }
    return run.differs ? status_differs : status_ok;
}

int take_json(diff_run &run, std::string_view, std::string_view) {
    run.json = true;
    return status_ok;
}

int take_key_order(diff_run &run, std::string_view command, std::string_view text) {
    return add_key_order(run.options, text, command);
}

constexpr option<diff_run> diff_options[] = {
    {"--json", {}, take_json},
    {"--order", "KEY=msb or KEY=lsb", take_key_order},
};

} // namespace

// diff [--json] [--order KEY=msb|lsb]... OLD NEW.
int run_diff(int count, char **arguments) {
    static diff_run run;
    run = diff_run{};
    run.state.hash = random_key_hash();
    operands<diff_run> rest{};
    const int read =
        read_command_line<diff_run>("diff", diff_options, run, count, arguments, &rest);
    if (read != status_ok) {
        return read;
    }
    std::string_view dumps[2];
    for (int i = 0; i < 2; ++i) {
        if (!next_operand(rest, &dumps[i])) {
            return usage_error(i == 0 ? "diff: missing OLD and NEW" : "diff: missing NEW");
        }
    }
    std::string_view extra;
    if (next_operand(rest, &extra)) {
        return usage_error("diff: unexpected argument", extra);
    }
    dump_file old_file{dumps[0], {}, -1};
    dump_file new_file{dumps[1], {}, -1};
    if (old_file.operand == "-" && new_file.operand == "-") {
        return usage_error("diff: standard input ('-') can be OLD or NEW, not both");
    }
    int status = open_dump(old_file);
    if (status == status_ok) {
        status = open_dump(new_file);
        if (status == status_ok) {
            status = diff_dumps(run, old_file, new_file);
        }
    }
    close_dump(old_file);
    close_dump(new_file);
    release(run.state);
    // Differences that could not all be written are a failed write, not a
    // diff.
    if (status == status_differs && !flush(out)) {
        status = status_write_failed;
    }
    return status;
}

} // namespace smc_convert
