// SPDX-License-Identifier: MIT
// smc_convert's commands: decode, encode, read, formats, --help and --version;
// explain, diff and the usage have files of their own. The first value that
// cannot be converted ends the run with a message on standard error; what was
// printed before it stays, nothing follows it (read --keep-going reports and
// skips such a line instead). The library does every conversion; this file
// reads, prints and reports.

#include "commands.h"

#include "diff.h"
#include "dump.h"
#include "explain.h"
#include "io.h"
#include "key_output.h"
#include "lines.h"
#include "options.h"
#include "output_file.h"
#include "program.h"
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
#include <span>
#include <string_view>

#include <sys/stat.h>

namespace smc_convert {

namespace {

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
    case SMC_ENCODE_BAD_TEXT:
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

int convert_arguments(const conversion &how, value_converter convert,
                      operands<conversion> &values) {
    std::string_view value;
    while (next_operand(values, &value)) {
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

int take_bytes(conversion &how, std::string_view, std::string_view) {
    how.bytes = true;
    return status_ok;
}

int take_clamp(conversion &how, std::string_view, std::string_view) {
    how.clamp = true;
    return status_ok;
}

// decode's and encode's --order msb|lsb.
int take_order(conversion &how, std::string_view command, std::string_view word) {
    if (how.order != SMC_BYTE_ORDER_OF_TYPE) {
        return command_usage_error(command, "--order given twice");
    }
    if (!parse_byte_order(word, &how.order)) {
        return command_usage_error(command, "--order takes msb or lsb, not", word);
    }
    return status_ok;
}

constexpr option<conversion> decode_options[] = {
    {"--bytes", {}, take_bytes},
    {"--order", "msb or lsb", take_order},
};
constexpr option<conversion> encode_options[] = {
    {"--bytes", {}, take_bytes},
    {"--order", "msb or lsb", take_order},
    {"--clamp", {}, take_clamp},
};

} // namespace

int run_conversion(std::string_view command, int count, char **arguments) {
    const bool encoding = command == "encode";
    conversion how{};
    const std::span<const option<conversion>> options =
        encoding ? std::span<const option<conversion>>(encode_options) : decode_options;
    operands<conversion> values{};
    const int read = read_command_line(command, options, how, count, arguments, &values);
    if (read != status_ok) {
        return read;
    }
    if (how.order != SMC_BYTE_ORDER_OF_TYPE && !how.bytes) {
        return usage_error(encoding ? "encode: --order needs --bytes: without it a raw value is a "
                                      "number, which has no byte order"
                                    : "decode: --order needs --bytes: without it RAW is a number, "
                                      "which has no byte order");
    }
    std::string_view type;
    if (!next_operand(values, &type)) {
        return usage_error(encoding ? "encode: missing TYPE" : "decode: missing TYPE");
    }
    if (type == "ch8*") {
        // A type of dumps, which read shows; there is no number to convert.
        std::fprintf(stderr,
                     "%s: 'ch8*': not a numeric type; '%s read' shows ch8* keys, as text\n"
                     "Try '%s --help' for more information.\n",
                     program, program, program);
        return status_usage;
    }
    if (!find_type(type, &how)) {
        std::fprintf(stderr, "%s: unknown type ", program);
        put_quoted(type);
        std::fprintf(stderr,
                     ": expected a numeric type code such as sp78, flt or ui16\n"
                     "Try '%s formats' for the list.\n",
                     program);
        return status_usage;
    }
    const value_converter convert = encoding ? encode_one : decode_one;
    if (values.size == 1) {
        return convert_lines([&how, convert](std::string_view line, const origin &from) {
            return convert(how, line, from);
        });
    }
    return convert_arguments(how, convert, values);
}

namespace {

// What read's options set: how keys are read, what they are printed as,
// and where.
struct read_settings {
    read_options dump;
    key_format format;
    const char *output_path; // nullptr for standard output
};

int take_keep_going(read_settings &settings, std::string_view, std::string_view) {
    settings.dump.keep_going = true;
    return status_ok;
}

int take_json(read_settings &settings, std::string_view, std::string_view) {
    settings.format = key_format::json;
    return status_ok;
}

int take_format(read_settings &settings, std::string_view, std::string_view name) {
    if (!parse_key_format(name, &settings.format)) {
        return usage_error("read: --format takes text, json, csv or prometheus, not", name);
    }
    return status_ok;
}

int take_output(read_settings &settings, std::string_view, std::string_view path) {
    if (settings.output_path != nullptr) {
        return usage_error("read: --output given twice");
    }
    if (path.empty()) {
        return usage_error("read: --output: missing FILE");
    }
    // The value is an argument of the command line, so it ends in a NUL.
    settings.output_path = path.data();
    return status_ok;
}

int take_key_order(read_settings &settings, std::string_view, std::string_view text) {
    return add_key_order(settings.dump, text);
}

constexpr option<read_settings> read_command_options[] = {
    {"--order", "KEY=msb or KEY=lsb", take_key_order},
    {"--keep-going", {}, take_keep_going},
    {"--format", "text, json, csv or prometheus", take_format},
    {"--json", {}, take_json},
    {"--output", "FILE", take_output},
};

// read [--order KEY=msb|lsb]... [--keep-going] [--format FORMAT] [--json]
// [--output FILE]: a dump on standard input, one key a line, in any of the
// layouts that dump.h lists.
int run_read(int count, char **arguments) {
    read_settings settings{};
    operands<read_settings> rest{};
    const int read = read_command_line<read_settings>("read", read_command_options, settings, count,
                                                      arguments, &rest);
    if (read != status_ok) {
        return read;
    }
    std::string_view extra;
    if (next_operand(rest, &extra)) {
        // Most often a dump's file, which diff takes but read does not.
        std::fprintf(stderr, "%s: read: unexpected argument ", program);
        put_quoted(extra);
        std::fprintf(stderr,
                     ": read takes the dump on standard input ('%s read < FILE')\n"
                     "Try '%s --help' for more information.\n",
                     program, program);
        return status_usage;
    }
    if (settings.output_path != nullptr) {
        const int status = start_replacing(settings.output_path);
        if (status != status_ok) {
            return status;
        }
    }
    bool bad_line = false;
    forget_dump_types();
    dump_key key{};
    const read_options &options = settings.dump;
    int status = put_format_start(settings.format) ? status_ok : status_write_failed;
    if (status == status_ok) {
        status = with_key_printer(settings.format, [&options, &bad_line, &key](auto put_key) {
            return convert_lines(
                [&options, &bad_line, &key, put_key](std::string_view line, const origin &from) {
                    const dump_problem problem = read_dump_key(options, line, from, &key);
                    if (problem == dump_problem::blank) {
                        return status_ok;
                    }
                    if (problem != dump_problem::none) {
                        bad_line = true;
                        return options.keep_going ? status_ok : status_usage;
                    }
                    return put_key(key) ? status_ok : status_write_failed;
                },
                options.keep_going ? &bad_line : nullptr);
        });
    }
    if (settings.output_path != nullptr) {
        // A run that read its input to the end, with or without bad lines
        // skipped, replaces the file; any other leaves it as it was.
        status = finish_replacing(status == status_ok, status);
    }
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
        const char *order = how.size == 1 ? "-" : how.least_significant_first ? "lsb" : "msb";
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

// formats takes no options yet.
struct formats_settings {};

int run_formats(int count, char **arguments) {
    formats_settings settings{};
    operands<formats_settings> rest{};
    const int read =
        read_command_line<formats_settings>("formats", {}, settings, count, arguments, &rest);
    if (read != status_ok) {
        return read;
    }
    std::string_view extra;
    if (next_operand(rest, &extra)) {
        return usage_error("formats: unexpected argument", extra);
    }
    return list_formats();
}

int run_command(int argc, char **argv) {
    if (argc < 2) {
        return usage_error("missing command: decode, encode, read, explain, diff or formats");
    }
    const std::string_view command = argv[1];
    if (command == "decode" || command == "encode") {
        return run_conversion(command, argc - 2, argv + 2);
    }
    if (command == "read") {
        return run_read(argc - 2, argv + 2);
    }
    if (command == "explain") {
        return run_explain(argc - 2, argv + 2);
    }
    if (command == "diff") {
        return run_diff(argc - 2, argv + 2);
    }
    if (command == "formats") {
        return run_formats(argc - 2, argv + 2);
    }
    const bool help = command == "--help" || command == "-h" || command == "help";
    if (!help && command != "--version") {
        return usage_error("unknown command", command);
    }
    if (argc > 2) {
        return command_usage_error(command, "unexpected argument", argv[2]);
    }
    if (help) {
        return put_usage();
    }
    return put(out, program) && put(out, " ") && put(out, SMC_FORMAT_VERSION) && put(out, "\n")
               ? status_ok
               : status_write_failed;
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
    if (status == status_help_shown) {
        status = status_ok;
    }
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
