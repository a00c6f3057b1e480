/* SPDX-License-Identifier: MIT */
// Messages on standard error: where they come from, quoted so that no
// byte can act on a terminal, and the usage errors that point to --help.

#ifndef SMC_CONVERT_MESSAGES_H
#define SMC_CONVERT_MESSAGES_H

#include "status.h"

#include <cstddef>
#include <string_view>

namespace smc_convert {

// Whether standard error goes where standard output goes (one terminal, or
// one file or pipe for both), so that the order of values and messages
// shows; set by run.
extern bool messages_in_order;

// Where a value came from, for messages: an argument, or a line of input.
struct origin {
    long line;                  // 0 for an argument
    std::string_view file = {}; // the file of the line, where a command reads more than one
};

// Writes `text` to standard error so that no byte of it can act on a
// terminal: printable ASCII as it is, anything else as \xHH.
void put_escaped(std::string_view text);

// How much of a value or line a message quotes.
constexpr std::size_t quoted_length = 80;

// Writes 'TEXT' to standard error, escaped as put_escaped does; of a text
// longer than quoted_length, its first quoted_length characters and then
// "...".
void put_quoted(std::string_view text);

// "smc_convert: [warning: ][FILE: ][line N: ]" and then the caller's text. Where
// the order shows, standard output is written first, so that the message
// follows the values printed before it.
void begin_message(const origin &from, bool warning = false);

// As begin_message, then "'TEXT': " as put_quoted writes it.
void begin_quoted_message(const origin &from, std::string_view text, bool warning = false);

// "smc_convert: MESSAGE[ 'SUBJECT']" and a pointer to --help; returns
// status_usage. A subject that is given but empty is shown as ''.
int usage_error(const char *message, std::string_view subject = {});

// As usage_error, for a command's own arguments: "smc_convert: COMMAND:
// MESSAGE[ 'SUBJECT']".
int command_usage_error(std::string_view command, const char *message,
                        std::string_view subject = {});

} // namespace smc_convert

#endif // SMC_CONVERT_MESSAGES_H
