/* SPDX-License-Identifier: MIT */
// Dumps of SMC keys, one key a line, read into keys: the layouts, the
// checks, the messages for lines that are no key, and read's options that
// decide how a key's bytes are read.

#ifndef SMC_CONVERT_DUMP_H
#define SMC_CONVERT_DUMP_H

#include "program.h"
#include "text.h"

#include <smc_format.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace smc_convert {

// read's options: the order of each key that --order names (a handful, as
// a rule; looked up one by one), --keep-going and --json.
constexpr std::size_t max_key_orders = 256;
constexpr std::size_t key_length = 4;

struct read_options {
    bool keep_going;
    bool json;
    std::size_t order_count;
    struct {
        char key[key_length];
        smc_byte_order order;
    } orders[max_key_orders];
};

// The order --order gave `key`; SMC_BYTE_ORDER_OF_TYPE if none.
smc_byte_order order_of_key(const read_options &options, std::string_view key);

// Takes an --order KEY=msb|lsb of `command` (read, diff), as an option's
// entry takes its value (see options.h); or a usage error that names the
// command.
int take_key_order(read_options &options, std::string_view command, std::string_view text);

// Takes --json, of read and diff.
int take_json(read_options &options, std::string_view command, std::string_view value);

// The most bytes a dump line can hold: two digits each in a line of
// line_capacity characters.
constexpr std::size_t max_dump_bytes = line_capacity / 2;

// What read makes of a line: the value of a numeric type; the text of ch8*;
// the bytes as delivered for any other type.
enum class key_kind { number, text, bytes };

// A line of a dump, read and checked, as it is printed.
struct dump_key {
    dump_line fields;
    key_kind kind;
    conversion how; // for a number
    std::uint8_t bytes[max_dump_bytes];
    std::size_t count;
    std::uint64_t raw; // for a number
};

// Forgets the types looked up so far: a dump's types are looked up once
// each (see dump.cpp), and a run starts with none.
void forget_dump_types();

// Reads one line of a dump into *key; or reports why it is no such line,
// and status_usage. The type decides what the bytes must be before they are
// read: a numeric type exactly its size, any other type any number of
// bytes, none included. *key's views point into `line`.
int read_dump_key(const read_options &options, std::string_view line, const origin &from,
                  dump_key *key);

} // namespace smc_convert

#endif // SMC_CONVERT_DUMP_H
