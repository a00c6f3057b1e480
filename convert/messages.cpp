// SPDX-License-Identifier: MIT
// Messages on standard error: see messages.h.

#include "messages.h"

#include "io.h"
#include "streams.h"

#include <cstdio>
#include <string_view>

namespace smc_convert {

bool messages_in_order = false;

// Writes `text` to standard error so that no byte of it can act on a
// terminal: printable ASCII as it is, anything else as \xHH.
void put_escaped(std::string_view text) {
    constexpr char digits[] = "0123456789ABCDEF";
    char piece[256];
    std::size_t length = 0;
    for (const char c : text) {
        if (length + 4 > sizeof piece) {
            std::fwrite(piece, 1, length, stderr);
            length = 0;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            piece[length++] = '\\';
            piece[length++] = '\\';
        } else if (byte >= 0x20 && byte < 0x7F) {
            piece[length++] = c;
        } else {
            piece[length++] = '\\';
            piece[length++] = 'x';
            piece[length++] = digits[byte >> 4];
            piece[length++] = digits[byte & 0xF];
        }
    }
    std::fwrite(piece, 1, length, stderr);
}

// 'TEXT', escaped, or its first quoted_length characters and "...": a
// line of junk makes a message of a few lines, not of the whole line.
void put_quoted(std::string_view text) {
    std::fputc('\'', stderr);
    put_escaped(
        std::string_view(text.data(), text.size() < quoted_length ? text.size() : quoted_length));
    std::fputs(text.size() > quoted_length ? "'..." : "'", stderr);
}

// "smc_convert: [warning: ][FILE: ][line N: ]" and then the caller's text. Where
// the order shows, standard output is written first, so that the message
// follows the values printed before it.
void begin_message(const origin &from, bool warning) {
    if (messages_in_order) {
        flush(out);
    }
    std::fprintf(stderr, "%s: %s", program, warning ? "warning: " : "");
    if (!from.file.empty()) {
        put_escaped(from.file);
        std::fputs(": ", stderr);
    }
    if (from.line > 0) {
        std::fprintf(stderr, "line %ld: ", from.line);
    }
}

// As begin_message, then "'TEXT': ".
void begin_quoted_message(const origin &from, std::string_view text, bool warning) {
    begin_message(from, warning);
    put_quoted(text);
    std::fputs(": ", stderr);
}

int usage_error(const char *message, std::string_view subject) {
    return command_usage_error({}, message, subject);
}

int command_usage_error(std::string_view command, const char *message, std::string_view subject) {
    std::fprintf(stderr, "%s: ", program);
    if (!command.empty()) {
        std::fprintf(stderr, "%.*s: ", static_cast<int>(command.size()), command.data());
    }
    std::fputs(message, stderr);
    // An empty argument is quoted too ("--order ''"): only no subject at all
    // leaves the quotes out.
    if (subject.data() != nullptr) {
        std::fputc(' ', stderr);
        put_quoted(subject);
    }
    std::fprintf(stderr, "\nTry '%s --help' for more information.\n", program);
    return status_usage;
}

} // namespace smc_convert
