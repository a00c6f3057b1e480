// SPDX-License-Identifier: MIT
// What smc_convert's commands share: see program.h.

#include "program.h"

#include <smc_format.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace smc_convert {

output out;
line_reader reader;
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

std::string_view without_trailing_blanks(std::string_view code) {
    while (!code.empty() && code.back() == ' ') {
        code.remove_suffix(1);
    }
    return code;
}

// Takes the bytes in `order`, or in the type's own order for
// SMC_BYTE_ORDER_OF_TYPE.
void set_order(conversion &how, smc_byte_order order) {
    how.order = order;
    const smc_byte_order used =
        order != SMC_BYTE_ORDER_OF_TYPE ? order : smc_value_type_byte_order(how.type);
    how.least_significant_first = used == SMC_BYTE_ORDER_LSB_FIRST;
}

// What printing and reading need of `type`, a type the library knows.
void describe_type(smc_value_type type, conversion *how) {
    how->type = type;
    const char *const code_text = smc_value_type_code(type);
    std::memcpy(how->code, code_text, sizeof how->code);
    how->name = without_trailing_blanks(code_text);
    how->size = smc_value_type_size(type);
    // The resolution is 2^-Y, or 0 for flt, which has no Y.
    const double resolution = smc_value_type_resolution(type);
    constexpr int double_bias = 1023;
    constexpr int mantissa_bits = 52;
    const auto biased = static_cast<int>(std::bit_cast<std::uint64_t>(resolution) >> mantissa_bits);
    how->fraction_bits = resolution != 0 ? static_cast<unsigned>(double_bias - biased) : 0;
    how->is_signed = smc_value_type_is_signed(type) != 0;
    how->is_fixed = smc_fixed_format_parse(code_text, nullptr) != 0;
    set_order(*how, how->order);
}

// The type a code names, with what printing and reading need of it.
bool find_type(std::string_view code, conversion *how) {
    // A NUL would end the code early: "flt\0" from a dump is no type.
    char terminated[8] = {};
    if (code.size() >= sizeof terminated || code.find('\0') != std::string_view::npos) {
        return false;
    }
    std::memcpy(terminated, code.data(), code.size());
    smc_value_type type = 0;
    if (smc_value_type_parse(terminated, &type) == 0) {
        return false;
    }
    describe_type(type, how);
    return true;
}

void put_not_bytes(std::string_view text, const origin &from) {
    begin_quoted_message(from, text);
    std::fputs("not bytes: expected two hexadecimal digits a byte, together or separated by "
               "blanks\n",
               stderr);
}

void put_size_mismatch(const conversion &how, long count) {
    std::fprintf(stderr, "%ld byte%s, but %.*s takes %zu\n", count, count == 1 ? "" : "s",
                 static_cast<int>(how.name.size()), how.name.data(), how.size);
}

} // namespace smc_convert
