// SPDX-License-Identifier: MIT
// smc_convert's commands: decode, encode, read, formats, --help and
// --version. The first value that cannot be converted ends the run with a
// message on standard error; what was printed before it stays, nothing
// follows it (read --keep-going reports and skips such a line instead). The
// library does every conversion; this file reads, prints and reports.

#include "commands.h"

#include "io.h"
#include "text.h"

#include <smc_format.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include <sys/stat.h>

namespace smc_convert {

namespace {

// Exit statuses, as --help lists them.
enum exit_status : int {
    status_ok = 0,
    status_out_of_range = 1, // out of range without --clamp, or NaN
    status_usage = 2,        // bad usage, or a value or line that cannot be read
    status_write_failed = 3, // standard output could not be written
};

constexpr const char *program = "smc_convert";

constexpr std::string_view usage_text =
    "Usage: smc_convert decode [--bytes] [--order msb|lsb] TYPE RAW...\n"
    "       smc_convert encode [--bytes] [--order msb|lsb] [--clamp] TYPE VALUE...\n"
    "       smc_convert read [--order KEY=msb|lsb]... [--keep-going] [--json]\n"
    "       smc_convert formats\n"
    "       smc_convert --help | -h | help\n"
    "       smc_convert --version\n"
    "\n"
    "Converts values of the SMC's numeric types. TYPE is a type code as the SMC\n"
    "writes it, with or without its trailing blanks: the fixed-point fp1f ...\n"
    "fpf1 and sp0f ... spf0, the integers ui8, ui16, ui32, si8, si16, si32, and\n"
    "flag, flt and ioft, as 'smc_convert formats' lists them.\n"
    "\n"
    "  decode   prints the value of each RAW, the value's bits as a hexadecimal\n"
    "           number: 1 to 2 x size digits, optionally after 0x. flt prints\n"
    "           the shortest decimal that reads back as the same float, with an\n"
    "           exponent below 1e-6 and from 1e21 on; every other type its\n"
    "           exact decimal.\n"
    "  encode   prints the raw value of each VALUE, a decimal number, as 0x and\n"
    "           2 x size hexadecimal digits: the value of the type nearest to\n"
    "           the decimal as written, ties to even. A VALUE whose nearest\n"
    "           value lies outside the type's range is an error.\n"
    "  --clamp  prints the nearest end of the range instead, with a warning.\n"
    "  --bytes  RAW, and encode's output, are the bytes in the order the SMC\n"
    "           delivers them: two hexadecimal digits a byte, together or\n"
    "           separated by blanks (flt 30 is 00 00 F0 41).\n"
    "  --order  with --bytes: the bytes come most (msb) or least (lsb)\n"
    "           significant byte first. The default is the type's usual order,\n"
    "           as formats lists it: flt and ioft lsb, the others msb. Some\n"
    "           keys of Macs with Apple silicon differ (ui16 12239 as CF 2F).\n"
    "  read     converts a dump on standard input, one key a line, as\n"
    "           KEY TYPE BYTES, and prints KEY, TYPE and the value, two blanks\n"
    "           apart: a numeric type's value as decode prints it; ch8*'s text\n"
    "           up to its first NUL, a backslash as \\\\ and any byte that is\n"
    "           not printable ASCII as \\xHH; the bytes of any other type as\n"
    "           --bytes prints them. A key without bytes has an empty value.\n"
    "  --order KEY=msb|lsb\n"
    "           read the bytes of the numeric key KEY in that order; once a\n"
    "           key, for up to 256 keys. Other keys keep their type's order.\n"
    "  --keep-going\n"
    "           reports a line that cannot be read, skips it and goes on.\n"
    "  --json   prints a JSON object a line: \"key\"; \"type\", the code as the\n"
    "           dump writes it; \"bytes\", hexadecimal digits in the order\n"
    "           delivered; for a numeric type \"order\", \"msb\" or \"lsb\", and\n"
    "           \"value\", the number as read prints it, or the string \"nan\",\n"
    "           \"inf\" or \"-inf\"; for ch8* \"value\", its text as read prints it.\n"
    "  formats  lists every type with its size, byte order, sign, range and\n"
    "           resolution.\n"
    "  --       ends the options.\n"
    "\n"
    "With no RAW or VALUE, the values are read from standard input, one per\n"
    "line; blanks around a value and blank lines are ignored. A line may hold\n"
    "4096 characters besides those blanks, and 1 MiB in all; a longer line\n"
    "is refused (read --keep-going skips it to its end).\n"
    "\n"
    "Exit status: 0 when every value was converted; 1 when a value is out of\n"
    "range (without --clamp) or NaN; 2 for a usage error or a value or line\n"
    "that cannot be read (with --keep-going, once the input is read); 3 when\n"
    "standard output cannot be written.\n";

// Standard output and input, one of each for the run.
output out;
line_reader reader;

// Whether standard error goes where standard output goes (one terminal, or
// one file or pipe for both), so that the order of values and messages
// shows; see set_up_messages.
bool messages_in_order = false;

// Where a value came from, for messages: an argument, or a line of input.
struct origin {
    long line; // 0 for an argument
};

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

// "smc_convert: [warning: ][line N: ]" and then the caller's text. Where
// the order shows, standard output is written first, so that the message
// follows the values printed before it.
void begin_message(const origin &from, bool warning = false) {
    if (messages_in_order) {
        flush(out);
    }
    std::fprintf(stderr, "%s: %s", program, warning ? "warning: " : "");
    if (from.line > 0) {
        std::fprintf(stderr, "line %ld: ", from.line);
    }
}

// As begin_message, then "'TEXT': ".
void begin_quoted_message(const origin &from, std::string_view text, bool warning = false) {
    begin_message(from, warning);
    std::fputc('\'', stderr);
    put_escaped(text);
    std::fputs("': ", stderr);
}

int usage_error(const char *message, std::string_view subject = {}) {
    std::fprintf(stderr, "%s: %s", program, message);
    if (!subject.empty()) {
        std::fputs(" '", stderr);
        put_escaped(subject);
        std::fputc('\'', stderr);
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

bool is_float(const conversion &how) { return how.type == SMC_TYPE_FLT; }

// The raw value of bytes in the conversion's order, and the bytes of a
// raw value. Reading is on every value's path, so it is done here with the
// order resolved once (the library's smc_value_raw_from_bytes_ordered finds
// the type again on every call, which read's budget does not allow);
// writing, for --bytes output and the range's ends, is the library's.
std::uint64_t raw_of_bytes(const conversion &how, const std::uint8_t *bytes) {
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < how.size; ++i) {
        raw = raw << 8 | bytes[how.least_significant_first ? how.size - 1 - i : i];
    }
    return raw;
}

void bytes_of_raw(const conversion &how, std::uint64_t raw, std::uint8_t *bytes) {
    smc_value_raw_to_bytes_ordered(how.type, how.order, raw, bytes, how.size);
}

// The exact decimal of a raw value of any type but flt: its integer
// reading, two's complement in the type's width for a signed type, over
// 2^Y. ioft's widest values too, which no double holds.
std::string_view exact_reading(const conversion &how, std::uint64_t raw, char *text) {
    const unsigned value_bits = 8 * static_cast<unsigned>(how.size);
    const std::uint64_t sign = std::uint64_t{1} << (value_bits - 1);
    const bool negative = how.is_signed && (raw & sign) != 0;
    const std::uint64_t width_mask = ~std::uint64_t{0} >> (64 - value_bits);
    const std::uint64_t magnitude = negative ? (~raw + 1) & width_mask : raw;
    return exact_scaled_decimal(negative, magnitude, how.fraction_bits, text);
}

float float_of_raw(std::uint64_t raw) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(raw));
}

// A raw value's value as decode prints it: a float's shortest decimal, any
// other type's exact one.
std::string_view value_text(const conversion &how, std::uint64_t raw, char *text) {
    return is_float(how) ? shortest_float(float_of_raw(raw), text) : exact_reading(how, raw, text);
}

// A raw value as encode prints it: 0xHH... or, with --bytes, HH HH...
std::string_view raw_text(const conversion &how, std::uint64_t raw, char *text) {
    if (how.bytes) {
        std::uint8_t bytes[SMC_VALUE_MAX_SIZE];
        bytes_of_raw(how, raw, bytes);
        return hex_bytes(bytes, how.size, text);
    }
    return hex_number(raw, how.size, text);
}

// An end of the type's range: what the library clamps `beyond` (-DBL_MAX
// or DBL_MAX) to. Printed from its bits, the integer over 2^Y, so that it is
// exact where a double is not (ioft's largest, 2^47 - 2^-16).
std::string_view range_end(const conversion &how, double beyond, char *text) {
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE];
    smc_value_encode_ordered(how.type, how.order, beyond, bytes, how.size);
    return value_text(how, raw_of_bytes(how, bytes), text);
}

// The type's range as "SMALLEST to LARGEST".
void put_range(const conversion &how) {
    char text[decimal_capacity];
    put_escaped(range_end(how, -DBL_MAX, text));
    std::fputs(" to ", stderr);
    put_escaped(range_end(how, DBL_MAX, text));
}

// The bytes of `text` into `bytes`, their count into *count; or a message
// naming the text, and status_usage.
template <std::size_t capacity>
int read_bytes(std::string_view text, const origin &from, std::uint8_t (&bytes)[capacity],
               long *count) {
    *count = parse_bytes(text, bytes, sizeof bytes);
    if (*count < 0) {
        begin_quoted_message(from, text);
        std::fputs("not bytes: expected two hexadecimal digits a byte, together or separated by "
                   "blanks\n",
                   stderr);
        return status_usage;
    }
    return status_ok;
}

void put_size_mismatch(const conversion &how, long count) {
    std::fprintf(stderr, "%ld byte%s, but %.*s takes %zu\n", count, count == 1 ? "" : "s",
                 static_cast<int>(how.name.size()), how.name.data(), how.size);
}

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
int raw_of_read_bytes(const conversion &how, const std::uint8_t *bytes, long count,
                      std::string_view subject, const origin &from, std::uint64_t *raw) {
    if (count != static_cast<long>(how.size)) {
        begin_quoted_message(from, subject);
        put_size_mismatch(how, count);
        return status_usage;
    }
    *raw = raw_of_bytes(how, bytes);
    return status_ok;
}

int decode_one(const conversion &how, std::string_view text, const origin &from) {
    std::uint64_t raw = 0;
    if (how.bytes) {
        std::uint8_t bytes[SMC_VALUE_MAX_SIZE];
        long count = 0;
        if (read_bytes(text, from, bytes, &count) != status_ok ||
            raw_of_read_bytes(how, bytes, count, text, from, &raw) != status_ok) {
            return status_usage;
        }
    } else if (!parse_hex_number(text, 2 * how.size, &raw)) {
        begin_quoted_message(from, text);
        std::fprintf(stderr,
                     "not a raw value: expected 1 to %zu hexadecimal digits, optionally "
                     "after 0x\n",
                     2 * how.size);
        return status_usage;
    }
    return put_line([&how, raw](char *text) { return value_text(how, raw, text); });
}

// ioft's raw value nearest to a decimal, ties to even, from the decimal's
// exact value: its integers over 2^16 reach 2^63, which no double holds
// exactly. Beyond the range, the nearest end.
smc_encode_result nearest_ioft(const scaled_decimal &scaled, std::uint64_t *raw) {
    constexpr std::uint64_t top = std::uint64_t{1} << 63; // -2^47 as an integer over 2^16
    const bool up = scaled.fraction == fraction_class::above_half ||
                    (scaled.fraction == fraction_class::half && (scaled.integer & 1) != 0);
    // scale_decimal saturates at 2^63, so adding one cannot wrap.
    const std::uint64_t magnitude = scaled.integer + (up ? 1 : 0);
    if (scaled.saturated || magnitude > (scaled.negative ? top : top - 1)) {
        *raw = scaled.negative ? top : top - 1;
        return SMC_ENCODE_CLAMPED;
    }
    *raw = scaled.negative ? 0 - magnitude : magnitude;
    return scaled.fraction != fraction_class::none ? SMC_ENCODE_ROUNDED : SMC_ENCODE_EXACT;
}

// The raw value nearest to the decimal `text`, as the library rounds it:
// false when the text is no decimal number. ioft's finite decimals are
// rounded here from their exact value (see nearest_ioft); the library
// takes every other.
bool encode_text(const conversion &how, std::string_view text, std::uint64_t *raw,
                 smc_encode_result *result) {
    if (how.type == SMC_TYPE_IOFT) {
        scaled_decimal scaled{};
        if (scale_short_decimal(text, how.fraction_bits, &scaled)) {
            *result = nearest_ioft(scaled, raw);
            return true;
        }
        if (is_decimal_number(text) && !is_nan_text(text) && !is_infinity_text(text)) {
            *result = nearest_ioft(scale_decimal(text, how.fraction_bits), raw);
            return true;
        }
    }
    double value = 0;
    const bool read = is_float(how) ? read_float_decimal(text, &value)
                                    : read_decimal(text, how.fraction_bits, &value);
    if (!read) {
        return false;
    }
    if (how.is_fixed) {
        std::uint16_t bits = 0;
        *result = smc_fixed_encode(static_cast<smc_fixed_format>(how.type), value, &bits);
        *raw = bits;
        return true;
    }
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
    *result = smc_value_encode_ordered(how.type, how.order, value, bytes, how.size);
    *raw = raw_of_bytes(how, bytes);
    return true;
}

int encode_one(const conversion &how, std::string_view text, const origin &from) {
    std::uint64_t raw = 0;
    smc_encode_result result = SMC_ENCODE_EXACT;
    if (!encode_text(how, text, &raw, &result)) {
        begin_quoted_message(from, text);
        std::fputs("not a number: expected a decimal number such as 25, -10.5 or 1.5e3\n", stderr);
        return status_usage;
    }
    switch (result) {
    case SMC_ENCODE_EXACT:
    case SMC_ENCODE_ROUNDED:
        break;
    case SMC_ENCODE_CLAMPED: {
        begin_quoted_message(from, text, how.clamp);
        std::fprintf(stderr, "outside the %.*s range (", static_cast<int>(how.name.size()),
                     how.name.data());
        put_range(how);
        if (!how.clamp) {
            std::fputs("); --clamp would take the nearest end\n", stderr);
            return status_out_of_range;
        }
        char clamped[decimal_capacity];
        const std::string_view clamped_text = raw_text(how, raw, clamped);
        std::fprintf(stderr, "); clamped to %.*s\n", static_cast<int>(clamped_text.size()),
                     clamped_text.data());
        break;
    }
    case SMC_ENCODE_NOT_A_NUMBER:
        begin_quoted_message(from, text);
        std::fprintf(stderr, "NaN has no %.*s value\n", static_cast<int>(how.name.size()),
                     how.name.data());
        return status_out_of_range;
    case SMC_ENCODE_BAD_FORMAT:
    case SMC_ENCODE_BAD_SIZE:
    case SMC_ENCODE_BAD_ORDER:
    case SMC_ENCODE_RESULT_MAX_ENUM:
        // The type and its size came from the library, so this cannot happen.
        std::fprintf(stderr, "%s: internal error: %.*s refused\n", program,
                     static_cast<int>(how.name.size()), how.name.data());
        std::fflush(stderr);
        std::abort();
    }
    return put_line([&how, raw](char *text) { return raw_text(how, raw, text); });
}

using value_converter = int (*)(const conversion &, std::string_view, const origin &);

int convert_arguments(const conversion &how, value_converter convert, int count, char **values) {
    for (int i = 0; i < count; ++i) {
        const std::string_view value = values[i];
        if (value.size() > line_capacity) {
            begin_message(origin{0});
            std::fprintf(stderr, "a value of %zu characters: no value needs more than %zu\n",
                         value.size(), line_capacity);
            return status_usage;
        }
        const int status = convert(how, value, origin{0});
        if (status != status_ok) {
            return status;
        }
    }
    return status_ok;
}

// Reports a line that next_line refused as too long or endless.
void put_too_long(line_status status) {
    begin_message(origin{reader.line_number});
    if (status == line_status::too_long) {
        std::fprintf(stderr, "a line of more than %zu characters: no value needs more\n",
                     line_capacity);
    } else {
        std::fprintf(stderr, "a line of more than %zu bytes, blanks and all: no value needs more\n",
                     line_byte_limit);
    }
}

int put_read_error() {
    begin_message(origin{0});
    std::fprintf(stderr, "cannot read standard input: %s\n", std::strerror(reader.error));
    return status_usage;
}

// Hands each nonblank line of standard input to `convert_line` until one
// fails, and reports what ends the input early. With a `skipped_long`, a
// line too long to be a value is reported and skipped instead, and
// *skipped_long set.
template <typename LineConverter>
int convert_lines(LineConverter convert_line, bool *skipped_long = nullptr) {
    start_reading(reader, 0);
    for (;;) {
        std::string_view line;
        const line_status status = next_line(reader, out, &line);
        if (skipped_long != nullptr &&
            (status == line_status::too_long || status == line_status::endless)) {
            put_too_long(status);
            *skipped_long = true;
            const line_status skipped = skip_line(reader, out);
            if (skipped == line_status::line) {
                continue;
            }
            return skipped == line_status::write_error ? status_write_failed : put_read_error();
        }
        switch (status) {
        case line_status::line:
            if (!line.empty()) {
                const int status = convert_line(line, origin{reader.line_number});
                if (status != status_ok) {
                    return status;
                }
            }
            break;
        case line_status::end:
            return status_ok;
        case line_status::too_long:
        case line_status::endless:
            put_too_long(status);
            return status_usage;
        case line_status::read_error:
            return put_read_error();
        case line_status::write_error:
            return status_write_failed;
        }
    }
}

// The word after decode's or encode's --order, at arguments[*next + 1]:
// msb or lsb. *next moves past it.
int read_order_option(std::string_view command, int count, char **arguments, int *next,
                      smc_byte_order *order) {
    char message[64];
    if (*order != SMC_BYTE_ORDER_OF_TYPE) {
        std::snprintf(message, sizeof message, "%.*s: --order given twice",
                      static_cast<int>(command.size()), command.data());
        return usage_error(message);
    }
    if (*next + 1 == count) {
        std::snprintf(message, sizeof message, "%.*s: --order: missing msb or lsb",
                      static_cast<int>(command.size()), command.data());
        return usage_error(message);
    }
    ++*next;
    if (!parse_byte_order(arguments[*next], order)) {
        return usage_error("--order takes msb or lsb, not", arguments[*next]);
    }
    return status_ok;
}

// decode [--bytes] TYPE RAW... and encode [--bytes] [--clamp] TYPE VALUE...;
// `arguments` start after the command's name.
int run_conversion(std::string_view command, int count, char **arguments) {
    const bool encoding = command == "encode";
    conversion how{};
    int next = 0;
    for (; next < count && std::strncmp(arguments[next], "--", 2) == 0; ++next) {
        const std::string_view option = arguments[next];
        if (option == "--") {
            ++next;
            break;
        }
        if (encoding && option == "--clamp") {
            how.clamp = true;
        } else if (option == "--bytes") {
            how.bytes = true;
        } else if (option == "--order") {
            const int status = read_order_option(command, count, arguments, &next, &how.order);
            if (status != status_ok) {
                return status;
            }
        } else {
            return usage_error("unknown option", option);
        }
    }
    if (how.order != SMC_BYTE_ORDER_OF_TYPE && !how.bytes) {
        return usage_error(encoding ? "encode: --order needs --bytes: without it a raw value is a "
                                      "number, which has no byte order"
                                    : "decode: --order needs --bytes: without it RAW is a number, "
                                      "which has no byte order");
    }
    if (next == count) {
        return usage_error(encoding ? "encode: missing TYPE" : "decode: missing TYPE");
    }
    if (!find_type(arguments[next], &how)) {
        std::fprintf(stderr, "%s: unknown type '", program);
        put_escaped(arguments[next]);
        std::fprintf(stderr,
                     "': expected a numeric type code such as sp78, flt or ui16\n"
                     "Try '%s formats' for the list.\n",
                     program);
        return status_usage;
    }
    ++next;
    const value_converter convert = encoding ? encode_one : decode_one;
    if (next == count) {
        return convert_lines([&how, convert](std::string_view line, const origin &from) {
            return convert(how, line, from);
        });
    }
    return convert_arguments(how, convert, count - next, arguments + next);
}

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
smc_byte_order order_of_key(const read_options &options, std::string_view key) {
    for (std::size_t i = 0; i < options.order_count; ++i) {
        if (std::string_view(options.orders[i].key, key_length) == key) {
            return options.orders[i].order;
        }
    }
    return SMC_BYTE_ORDER_OF_TYPE;
}

// Adds read's --order KEY=msb|lsb; or a usage error.
int add_key_order(read_options &options, std::string_view text) {
    key_order parsed{};
    switch (parse_key_order(text, &parsed)) {
    case key_order_status::ok:
        break;
    case key_order_status::no_equals:
    case key_order_status::bad_order:
        return usage_error("read: --order takes KEY=msb or KEY=lsb, not", text);
    case key_order_status::bad_key:
        return usage_error("read: --order: the key before '=' must be four printable characters "
                           "other than blanks, not",
                           text);
    }
    if (order_of_key(options, parsed.key) != SMC_BYTE_ORDER_OF_TYPE) {
        return usage_error("read: --order given twice for the key", parsed.key);
    }
    if (options.order_count == max_key_orders) {
        char message[64];
        std::snprintf(message, sizeof message, "read: --order for more than %zu keys",
                      max_key_orders);
        return usage_error(message);
    }
    auto &entry = options.orders[options.order_count++];
    std::memcpy(entry.key, parsed.key.data(), key_length);
    entry.order = parsed.order;
    return status_ok;
}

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

// The types a dump names, each looked up once: a dump names a handful of
// types over and over. A type's text as the dump writes it, and what it
// names; texts of eight characters or more name no type and are not kept.
struct known_type {
    char text[8];
    std::size_t length;
    bool numeric;
    conversion how;
};
known_type known_types[32];
std::size_t known_type_count = 0;

// The numeric type that `text` names, or nullptr for none.
const conversion *dump_type(std::string_view text) {
    for (std::size_t i = 0; i < known_type_count; ++i) {
        const known_type &known = known_types[i];
        bool same = known.length == text.size();
        for (std::size_t c = 0; same && c < text.size(); ++c) {
            same = known.text[c] == text[c];
        }
        if (same) {
            return known.numeric ? &known.how : nullptr;
        }
    }
    static conversion uncached{};
    known_type found{};
    found.numeric = find_type(text, &found.how);
    if (text.size() >= sizeof found.text || known_type_count == std::size(known_types)) {
        uncached = found.how;
        return found.numeric ? &uncached : nullptr;
    }
    std::memcpy(found.text, text.data(), text.size());
    found.length = text.size();
    known_types[known_type_count] = found;
    const known_type &kept = known_types[known_type_count++];
    return kept.numeric ? &kept.how : nullptr;
}

// Reads one line of a dump into *key; or reports why it is no such line,
// and status_usage. The type decides what the bytes must be before they are
// read: a numeric type exactly its size, any other type any number of
// bytes, none included.
int read_dump_key(const read_options &options, std::string_view line, const origin &from,
                  dump_key *key) {
    dump_line &fields = key->fields;
    const bool has_bytes = split_dump_line(line, &fields);
    if (fields.type.empty()) {
        begin_quoted_message(from, line);
        std::fputs("not a dump line: expected KEY TYPE BYTES, separated by blanks\n", stderr);
        return status_usage;
    }
    if (!is_key(fields.key)) {
        begin_quoted_message(from, fields.key);
        std::fputs("not a key: expected four printable characters\n", stderr);
        return status_usage;
    }
    if (!is_type_code(fields.type)) {
        begin_quoted_message(from, fields.type);
        std::fputs("not a type: expected one to four printable characters\n", stderr);
        return status_usage;
    }
    const conversion *const numeric = dump_type(fields.type);
    key->kind = numeric != nullptr      ? key_kind::number
                : fields.type == "ch8*" ? key_kind::text
                                        : key_kind::bytes;
    long count = 0;
    if (has_bytes) {
        if (read_bytes(fields.bytes, from, key->bytes, &count) != status_ok) {
            return status_usage;
        }
    } else if (key->kind == key_kind::number) {
        begin_quoted_message(from, line);
        std::fputs("not a dump line: expected KEY TYPE BYTES, separated by blanks\n", stderr);
        return status_usage;
    }
    key->count = static_cast<std::size_t>(count);
    if (key->kind == key_kind::number) {
        key->how = *numeric;
        if (options.order_count != 0) {
            set_order(key->how, order_of_key(options, fields.key));
        }
        return raw_of_read_bytes(key->how, key->bytes, count, fields.key, from, &key->raw);
    }
    return status_ok;
}

// The order a number's bytes were read in, as --json gives it.
std::string_view order_used(const conversion &how) {
    return byte_order_word(
        how.order != SMC_BYTE_ORDER_OF_TYPE ? how.order : smc_value_type_byte_order(how.type));
}

// Writes `text` as the contents of a JSON string, a piece at a time.
bool put_json_escaped(std::string_view text) {
    constexpr std::size_t piece = 512;
    char escaped[json_escape_capacity(piece)];
    bool written = true;
    while (written && !text.empty()) {
        // No substr: its range check would bring in the C++ runtime.
        const std::string_view part(text.data(), text.size() < piece ? text.size() : piece);
        text.remove_prefix(part.size());
        written = put(out, json_escape(part, escaped));
    }
    return written;
}

// ,"NAME":"TEXT", escaped as JSON requires.
bool put_json_string(std::string_view name, std::string_view text) {
    return put(out, ",\"") && put(out, name) && put(out, "\":\"") && put_json_escaped(text) &&
           put(out, "\"");
}

// The value's text: the number as decode prints it, the ch8* text, or the
// bytes as --bytes prints them. `text` has room for 4 x max_dump_bytes.
constexpr std::size_t key_text_capacity = 4 * max_dump_bytes;
static_assert(key_text_capacity >= decimal_capacity);

std::string_view key_text(const dump_key &key, char *text) {
    switch (key.kind) {
    case key_kind::number:
        return value_text(key.how, key.raw, text);
    case key_kind::text:
        return c_text(key.bytes, key.count, text);
    case key_kind::bytes:
        break;
    }
    return hex_bytes(key.bytes, key.count, text);
}

// One object of JSON Lines: "key", "type" as the dump writes it, "bytes" as
// hexadecimal digits in the order delivered; for a number "order" (msb or
// lsb) and "value", a number, or "nan", "inf" or "-inf" for those floats;
// for ch8* "value", its text.
bool put_json_key(const dump_key &key) {
    char text[key_text_capacity];
    bool written = put(out, "{\"key\":\"") && put_json_escaped(key.fields.key) && put(out, "\"") &&
                   put_json_string("type", key.fields.type) &&
                   put_json_string("bytes", hex_string(key.bytes, key.count, text));
    switch (key.kind) {
    case key_kind::number: {
        written = written && put_json_string("order", order_used(key.how));
        const std::string_view value = key_text(key, text);
        const float number = is_float(key.how) ? float_of_raw(key.raw) : 0;
        if (std::isfinite(number)) {
            written = written && put(out, ",\"value\":") && put(out, value);
        } else {
            written = written && put_json_string("value", std::isnan(number) ? "nan" : value);
        }
        break;
    }
    case key_kind::text:
        written = written && put_json_string("value", key_text(key, text));
        break;
    case key_kind::bytes:
        break;
    }
    return written && put(out, "}\n");
}

// KEY, TYPE and the value, two blanks apart; a numeric type by its code,
// any other as the dump writes it, padded to four characters. An empty
// value leaves no blanks behind.
bool put_text_key(const dump_key &key) {
    if (key.kind == key_kind::number) {
        // KEY, two blanks, the type's four characters, two blanks, the
        // value: written straight into the output.
        constexpr std::size_t prefix = 12;
        return put_line([&key](char *text) {
                   std::memcpy(text, key.fields.key.data(), 4);
                   copy_characters(text + 4, "  ");
                   std::memcpy(text + 6, key.how.code, 4);
                   copy_characters(text + 10, "  ");
                   return std::string_view(
                       text, prefix + value_text(key.how, key.raw, text + prefix).size());
               }) == status_ok;
    }
    char text[key_text_capacity];
    const std::string_view value = key_text(key, text);
    constexpr std::string_view padding = "    ";
    bool written = put(out, key.fields.key) && put(out, "  ") && put(out, key.fields.type);
    if (!value.empty()) {
        written =
            written &&
            put(out, std::string_view(padding.data(), padding.size() - key.fields.type.size())) &&
            put(out, "  ") && put(out, value);
    }
    return written && put(out, "\n");
}

// read [--order KEY=msb|lsb]... [--keep-going] [--json]: a dump on
// standard input, one key a line, as KEY TYPE BYTES.
int run_read(int count, char **arguments) {
    read_options options{};
    int next = 0;
    for (; next < count && std::strncmp(arguments[next], "--", 2) == 0; ++next) {
        const std::string_view option = arguments[next];
        if (option == "--") {
            ++next;
            break;
        }
        if (option == "--keep-going") {
            options.keep_going = true;
        } else if (option == "--json") {
            options.json = true;
        } else if (option == "--order") {
            if (next + 1 == count) {
                return usage_error("read: --order: missing KEY=msb or KEY=lsb");
            }
            const int status = add_key_order(options, arguments[++next]);
            if (status != status_ok) {
                return status;
            }
        } else {
            return usage_error("unknown option", option);
        }
    }
    if (next < count) {
        return usage_error("read: unexpected argument", arguments[next]);
    }
    bool bad_line = false;
    known_type_count = 0;
    dump_key key{};
    const int status = convert_lines(
        [&options, &bad_line, &key](std::string_view line, const origin &from) {
            if (read_dump_key(options, line, from, &key) != status_ok) {
                bad_line = true;
                return options.keep_going ? status_ok : status_usage;
            }
            const bool written = options.json ? put_json_key(key) : put_text_key(key);
            return written ? status_ok : status_write_failed;
        },
        options.keep_going ? &bad_line : nullptr);
    return status == status_ok && bad_line ? status_usage : status;
}

// The formats table: a row per type, two blanks between columns; the code,
// byte order and sign to the left, the numbers to the right.
constexpr int table_columns = 7;
constexpr bool left_aligned[table_columns] = {true, false, true, true, false, false, false};

bool put_table_row(const std::string_view (&cells)[table_columns],
                   const std::size_t (&widths)[table_columns]) {
    bool written = true;
    for (int column = 0; column < table_columns; ++column) {
        const std::size_t padding = widths[column] - cells[column].size();
        written = written && (column == 0 || put(out, "  "));
        for (std::size_t i = 0; written && !left_aligned[column] && i < padding; ++i) {
            written = put(out, " ");
        }
        written = written && put(out, cells[column]);
        const bool last = column == table_columns - 1;
        for (std::size_t i = 0; written && left_aligned[column] && !last && i < padding; ++i) {
            written = put(out, " ");
        }
    }
    return written && put(out, "\n");
}

int list_formats() {
    struct row {
        char size[4];
        char smallest[decimal_capacity];
        char largest[decimal_capacity];
        char resolution[decimal_capacity];
        std::string_view cells[table_columns];
    };
    row rows[SMC_VALUE_TYPE_COUNT];
    for (std::size_t index = 0; index < SMC_VALUE_TYPE_COUNT; ++index) {
        conversion how{};
        describe_type(smc_value_type_at(index), &how);
        row &r = rows[index];
        std::snprintf(r.size, sizeof r.size, "%zu", how.size);
        const char *order = how.size == 1                 ? "-"
                            : how.least_significant_first ? "little-endian"
                                                          : "big-endian";
        r.cells[0] = smc_value_type_code(how.type);
        r.cells[1] = r.size;
        r.cells[2] = order;
        r.cells[3] = how.is_signed ? "signed" : "unsigned";
        r.cells[4] = range_end(how, -DBL_MAX, r.smallest);
        r.cells[5] = range_end(how, DBL_MAX, r.largest);
        r.cells[6] =
            smc_value_type_resolution(how.type) == 0 ? "-" : exact_reading(how, 1, r.resolution);
    }
    const std::string_view headings[table_columns] = {"type",     "size",    "order",     "sign",
                                                      "smallest", "largest", "resolution"};
    std::size_t widths[table_columns] = {};
    const auto widen = [&widths](const std::string_view(&cells)[table_columns]) {
        for (int column = 0; column < table_columns; ++column) {
            widths[column] =
                cells[column].size() > widths[column] ? cells[column].size() : widths[column];
        }
    };
    widen(headings);
    for (const row &r : rows) {
        widen(r.cells);
    }
    bool written = put_table_row(headings, widths);
    for (const row &r : rows) {
        written = written && put_table_row(r.cells, widths);
    }
    return written ? status_ok : status_write_failed;
}

int run_command(int argc, char **argv) {
    if (argc < 2) {
        return usage_error("missing command: decode, encode, read or formats");
    }
    const std::string_view command = argv[1];
    const bool takes_arguments = command == "decode" || command == "encode" || command == "read";
    const bool help = command == "--help" || command == "-h" || command == "help";
    if (!takes_arguments && argc > 2) {
        const bool known = help || command == "--version" || command == "formats";
        if (known) {
            char message[64];
            std::snprintf(message, sizeof message, "%s: unexpected argument", argv[1]);
            return usage_error(message, argv[2]);
        }
    }
    if (help) {
        return put(out, usage_text) ? status_ok : status_write_failed;
    }
    if (command == "--version") {
        return put(out, program) && put(out, " ") && put(out, SMC_FORMAT_VERSION) && put(out, "\n")
                   ? status_ok
                   : status_write_failed;
    }
    if (command == "decode" || command == "encode") {
        return run_conversion(command, argc - 2, argv + 2);
    }
    if (command == "read") {
        return run_read(argc - 2, argv + 2);
    }
    if (command == "formats") {
        return list_formats();
    }
    return usage_error("unknown command", command);
}

// Messages are collected in standard error's buffer and written with the
// output they belong to (see io.h), not a write per piece of a message.
// Where standard error goes where standard output goes, each message is
// written at its end instead, after the values printed before it. The
// buffering is set before anything is written to standard error, as C
// asks, by the first run in a process.
void set_up_messages() {
    static char buffer[1 << 16];
    static bool buffered = false;
    struct stat output_status {};
    struct stat error_status {};
    messages_in_order = ::fstat(1, &output_status) == 0 && ::fstat(2, &error_status) == 0 &&
                        output_status.st_dev == error_status.st_dev &&
                        output_status.st_ino == error_status.st_ino;
    if (!buffered) {
        std::setvbuf(stderr, buffer, messages_in_order ? _IOLBF : _IOFBF, sizeof buffer);
        buffered = true;
    }
}

} // namespace

int run(int argc, char **argv) {
    out.fd = 1;
    out.error = 0;
    out.used = 0;
    set_up_messages();
    int status = run_command(argc, argv);
    // Output lost to a full disk or a closed pipe must not pass as success.
    if (!flush(out)) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                     std::strerror(out.error));
        if (status == status_ok) {
            status = status_write_failed;
        }
    }
    std::fflush(stderr);
    return status;
}

} // namespace smc_convert
