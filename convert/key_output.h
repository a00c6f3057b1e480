/* SPDX-License-Identifier: MIT */
// One key of a dump printed as read prints it: its value's text, a text
// line, a JSON line.

#ifndef SMC_CONVERT_KEY_OUTPUT_H
#define SMC_CONVERT_KEY_OUTPUT_H

#include "dump.h"
#include "program.h"

#include <cstddef>
#include <string_view>

namespace smc_convert {

// The order a number's bytes were read in, as --json gives it.
std::string_view order_used(const conversion &how);

// Writes `text` to standard output as the contents of a JSON string,
// escaped as JSON requires; false once a write has failed.
bool put_json_escaped(std::string_view text);

// Writes ,"NAME":"TEXT", escaped as JSON requires.
bool put_json_string(std::string_view name, std::string_view text);

// The value's text: the number as decode prints it, the ch8* text, or the
// bytes as --bytes prints them. `text` has room for key_text_capacity.
constexpr std::size_t key_text_capacity = 4 * max_dump_bytes;
static_assert(key_text_capacity >= decimal_capacity);

std::string_view key_text(const dump_key &key, char *text);

// One object of JSON Lines: "key", "type" as the dump writes it, "bytes" as
// hexadecimal digits in the order delivered; for a number "order" (msb or
// lsb) and "value", a number, or "nan", "inf" or "-inf" for those floats;
// for ch8* "value", its text. False once a write has failed.
bool put_json_key(const dump_key &key);

// KEY, TYPE and the value, two blanks apart; a numeric type by its code,
// any other as the dump writes it, padded to four characters. An empty
// value leaves no blanks at the end of the line. False once a write has failed.
bool put_text_key(const dump_key &key);

} // namespace smc_convert

#endif // SMC_CONVERT_KEY_OUTPUT_H
