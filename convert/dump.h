/* SPDX-License-Identifier: MIT */
// Dumps of SMC keys, one key a line, read into keys: the layouts, the
// checks, the messages for lines that are no key, and read's options that
// decide how a key's bytes are read. Every command that reads dumps reads
// them here.

#ifndef SMC_CONVERT_DUMP_H
#define SMC_CONVERT_DUMP_H

#include "io.h"
#include "key_order.h"
#include "messages.h"
#include "type_facts.h"

#include <smc_format.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace smc_convert {

// read's options that decide how a key is read: the order of each key that
// --order names (a handful, as a rule; looked up one by one) and
// --keep-going.
constexpr std::size_t max_key_orders = 256;
constexpr std::size_t key_length = 4;

struct read_options {
    bool keep_going;
    std::size_t order_count;
    struct {
        char key[key_length];
        smc_byte_order order;
    } orders[max_key_orders];
};

// The order --order gave `key`; SMC_BYTE_ORDER_OF_TYPE if none.
smc_byte_order order_of_key(const read_options &options, std::string_view key);

// Adds an --order KEY=msb|lsb of `command` (read, diff); or a usage error
// that names the command.
int add_key_order(read_options &options, std::string_view text, std::string_view command = "read");

// The most bytes a dump line can hold: two digits each in a line of
// line_capacity characters.
constexpr std::size_t max_dump_bytes = line_capacity / 2;

// The layouts a line of a dump may have: the first is this program's own;
// dumps are posted as often in the two that key-listing tools print.
enum class dump_layout {
    fields,  // KEY TYPE BYTES, separated by blanks: TC0P sp78 3a 80
    listing, // KEY  [TYPE]  [VALUE ](bytes HH HH ...), or no data for the bytes
    arrow,   // [KEY] type [TYPE] XXXXXXXX len [ N] attr [HH] -> HEX
};

// What keeps a line from being a key.
enum class dump_problem {
    none,
    blank,              // the line holds only blanks: nothing to read, nothing to report
    no_layout,          // the line fits no layout
    bad_key,            // the key is not four printable characters
    bad_type,           // the type is not one to four (bracketed: four) printable characters
    missing_bytes,      // KEY TYPE alone, for a numeric type
    not_bytes,          // the bytes are not two hexadecimal digits each
    wrong_size,         // a numeric type with another number of bytes than its size
    length_mismatch,    // an arrow line's len is not its number of bytes
    type_code_mismatch, // an arrow line's hexadecimal type code is not its bracketed type
};

// A line of a dump split into its parts; the views point into the line.
struct dump_line {
    dump_layout layout;
    std::string_view line;      // without the blanks around it, for messages
    std::string_view key;       // four characters; in brackets they may end in blanks ("FS! ")
    std::string_view type;      // as written, without trailing blanks ("flt", "ui8", "")
    std::string_view bytes;     // the bytes' text: "00 80 3b 45", "00000071"; empty for none
    bool no_data;               // a listing's "no data"
    std::string_view type_code; // an arrow line's eight hexadecimal digits
    std::size_t length;         // an arrow line's len
};

// Splits `line`, blanks around it allowed, into its parts, and reads its
// bytes into `bytes`, which has room for max_dump_bytes, and their number
// into *count (a listing's no data has none). Checks what the line itself
// says: its layout, the key's and type's characters, the bytes' digits, and
// an arrow line's len and type code; not what the type takes, which
// parse_dump_key checks. Any text is taken; on a problem the fields are set
// as far as they were read.
dump_problem split_dump_line(std::string_view line, dump_line *fields, std::uint8_t *bytes,
                             std::size_t *count);

// What read makes of a line: the value of a numeric type; the text of ch8*;
// the bytes as delivered for any other type.
enum class key_kind { number, text, bytes };

// A line of a dump, read and checked, as it is printed.
struct dump_key {
    dump_line fields;
    key_kind kind;
    type_facts facts; // for a number
    std::uint8_t bytes[max_dump_bytes];
    std::size_t count;
    std::uint64_t raw; // for a number
    // A numeric type's code that the line's type differs from only by
    // letter case ("sp78" for SP78): a likely typo, set on the first line
    // of a run with that type. The key is still read as bytes.
    std::string_view similar_type;
};

// Forgets the types looked up so far: a dump's types are looked up once
// each (see dump.cpp), and a run starts with none.
void forget_dump_types();

// Reads one line of a dump into *key, or says what keeps it from being a
// key. The type decides what the bytes must be: a numeric type exactly its
// size, any other type any number of bytes, none included. A listing's
// no data is a key without bytes whatever its type. *key's views point
// into `line`.
dump_problem parse_dump_key(const read_options &options, std::string_view line, dump_key *key);

// Writes the message for a line that parse_dump_key refused ("smc_convert:
// line N: 'SUBJECT': ...").
void put_dump_problem(const dump_key &key, dump_problem problem, const origin &from);

// parse_dump_key, then the message for a refused line, or the warning for
// a similar_type.
dump_problem read_dump_key(const read_options &options, std::string_view line, const origin &from,
                           dump_key *key);

} // namespace smc_convert

#endif // SMC_CONVERT_DUMP_H
