/* SPDX-License-Identifier: MIT */
// What smc_convert's commands share: exit statuses, standard output and
// input, messages on standard error, and a type as a run converts it.

#ifndef SMC_CONVERT_PROGRAM_H
#define SMC_CONVERT_PROGRAM_H

#include "io.h"
#include "text.h"

#include <smc_format.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace smc_convert {

// Exit statuses, as --help lists them.
enum exit_status : int {
    status_ok = 0,
    status_out_of_range = 1, // out of range without --clamp, or NaN
    status_differs = 1,      // diff: a key differs
    status_usage = 2,        // bad usage, or a value or line that cannot be read
    status_write_failed = 3, // standard output could not be written
    // Not an exit status: --help after a command printed the usage, which
    // ends the run as a success (see run).
    status_help_shown = -1,
};

constexpr const char *program = "smc_convert";

// Standard output and input, one of each for the run.
extern output out;
extern line_reader reader;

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

std::string_view without_trailing_blanks(std::string_view code);

// Prints the usage on standard output, for --help before or after a
// command: returns status_help_shown, or status_write_failed.
int put_usage();

// What one run converts, as the command line asks.
struct conversion {
    smc_value_type type;
    std::string_view name; // its code without trailing blanks, for messages
    std::size_t size;
    unsigned fraction_bits; // Y of a value's integer over 2^Y; not for flt
    bool is_signed;
    bool clamp;
    bool bytes;
    smc_byte_order order;         // of the bytes; the type's own unless --order says
    bool least_significant_first; // the order the bytes are read and written in
    bool is_fixed;                // of the fpXY and spXY family
    char code[4];                 // the code as the SMC writes it, without a terminator
};

// Takes the bytes in `order`, or in the type's own order for
// SMC_BYTE_ORDER_OF_TYPE.
void set_order(conversion &how, smc_byte_order order);

// What printing and reading need of `type`, a type the library knows.
void describe_type(smc_value_type type, conversion *how);

// The type a code names, with what printing and reading need of it.
bool find_type(std::string_view code, conversion *how);

inline bool is_float(const conversion &how) { return how.type == SMC_TYPE_FLT; }

// The raw value of bytes in the conversion's order, and the bytes of a
// raw value. Reading is on every value's path, so it is done here with the
// order resolved once (the library's smc_value_raw_from_bytes_ordered finds
// the type again on every call, which read's budget does not allow);
// writing, for --bytes output and the range's ends, is the library's.
template <typename Unsigned>
inline std::uint64_t raw_of_sized_bytes(const std::uint8_t *bytes, bool least_significant_first) {
    Unsigned raw = 0;
    std::memcpy(&raw, bytes, sizeof raw); // one load
    if (least_significant_first == (std::endian::native == std::endian::little)) {
        return raw;
    }
    if constexpr (sizeof raw == 2) {
        return __builtin_bswap16(raw);
    } else if constexpr (sizeof raw == 4) {
        return __builtin_bswap32(raw);
    } else {
        return __builtin_bswap64(raw);
    }
}

inline std::uint64_t raw_of_bytes(const conversion &how, const std::uint8_t *bytes) {
    switch (how.size) {
    case 2:
        return raw_of_sized_bytes<std::uint16_t>(bytes, how.least_significant_first);
    case 4:
        return raw_of_sized_bytes<std::uint32_t>(bytes, how.least_significant_first);
    case 8:
        return raw_of_sized_bytes<std::uint64_t>(bytes, how.least_significant_first);
    default:
        return bytes[0];
    }
}

inline void bytes_of_raw(const conversion &how, std::uint64_t raw, std::uint8_t *bytes) {
    smc_value_raw_to_bytes_ordered(how.type, how.order, raw, bytes, how.size);
}

// The exact decimal of a raw value of any type but flt: its integer
// reading, two's complement in the type's width for a signed type, over
// 2^Y. ioft's widest values too, which no double holds.
inline std::string_view exact_reading(const conversion &how, std::uint64_t raw, char *text) {
    const unsigned value_bits = 8 * static_cast<unsigned>(how.size);
    const std::uint64_t sign = std::uint64_t{1} << (value_bits - 1);
    const bool negative = how.is_signed && (raw & sign) != 0;
    const std::uint64_t width_mask = ~std::uint64_t{0} >> (64 - value_bits);
    const std::uint64_t magnitude = negative ? (~raw + 1) & width_mask : raw;
    return exact_scaled_decimal(negative, magnitude, how.fraction_bits, text);
}

inline float float_of_raw(std::uint64_t raw) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(raw));
}

// A raw value's value as decode prints it: a float's shortest decimal, any
// other type's exact one.
inline std::string_view value_text(const conversion &how, std::uint64_t raw, char *text) {
    return is_float(how) ? shortest_float(float_of_raw(raw), text) : exact_reading(how, raw, text);
}

// Reports bytes that are not bytes: "'TEXT': not bytes: ...".
void put_not_bytes(std::string_view text, const origin &from);

// The bytes of `text` into `bytes`, their count into *count; or a message
// naming the text, and status_usage.
template <std::size_t capacity>
int read_bytes(std::string_view text, const origin &from, std::uint8_t (&bytes)[capacity],
               long *count) {
    *count = parse_bytes(text, bytes, sizeof bytes);
    if (*count < 0) {
        put_not_bytes(text, from);
        return status_usage;
    }
    return status_ok;
}

// "N bytes, but TYPE takes M" and a line end.
void put_size_mismatch(const conversion &how, long count);

// Prints what `format` writes (fewer than 2 x decimal_capacity characters,
// into the output buffer itself) and a line end; a failed write ends the
// run.
template <typename Formatter> int put_line(Formatter format) {
    char *const at = room(out, 2 * decimal_capacity);
    if (at == nullptr) {
        return status_write_failed;
    }
    const std::size_t length = format(at).size();
    at[length] = '\n';
    out.used += length + 1;
    return status_ok;
}

// The raw value of `count` bytes; or, when that is not the type's size, a
// message naming `subject` and the size, and status_usage.
inline int raw_of_read_bytes(const conversion &how, const std::uint8_t *bytes, long count,
                             std::string_view subject, const origin &from, std::uint64_t *raw) {
    if (count != static_cast<long>(how.size)) {
        begin_quoted_message(from, subject);
        put_size_mismatch(how, count);
        return status_usage;
    }
    *raw = raw_of_bytes(how, bytes);
    return status_ok;
}

} // namespace smc_convert

#endif // SMC_CONVERT_PROGRAM_H
