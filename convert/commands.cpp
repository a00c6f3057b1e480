// SPDX-License-Identifier: MIT
// smc_convert's commands: decode, encode, formats, --help and --version;
// read, explain, diff and the usage have files of their own. The first value that
// cannot be converted ends the run with a message on standard error; what was
// printed before it stays, nothing follows it (read --keep-going reports and
// skips such a line instead). The library does every conversion; this file
// reads, prints and reports.

#include "commands.h"

#include "bytes_text.h"
#include "characters.h"
#include "decimal_writing.h"
#include "diff.h"
#include "explain.h"
#include "hex.h"
#include "io.h"
#include "key_order.h"
#include "lines.h"
#include "messages.h"
#include "options.h"
#include "read.h"
#include "status.h"
#include "streams.h"
#include "type_facts.h"
#include "usage.h"
#include "value_text.h"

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

// What decode's and encode's options and TYPE set: the type with the
// order of its bytes, and how values are given and taken.
struct decode_encode_settings {
    type_facts facts;
    bool bytes; // --bytes: a raw value as its bytes, not as a number
    bool clamp; // --clamp: a value beyond the range takes its nearest end
};

// An end of the type's range: what the library clamps `beyond` (-DBL_MAX
// or DBL_MAX) to. Printed from its bits, the integer over 2^Y, so that it is
// exact where a double is not (ioft's largest, 2^47 - 2^-16).
std::string_view range_end(const type_facts &facts, double beyond, char *text) {
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE];
    smc_value_encode_ordered(facts.type, facts.order, beyond, bytes, facts.size);
    return value_text(facts, raw_of_bytes(facts, bytes), text);
}

// The type's range as "SMALLEST to LARGEST".
void put_range(const type_facts &facts) {
    char text[decimal_capacity];
    put_escaped(range_end(facts, -DBL_MAX, text));
    std::fputs(" to ", stderr);
    put_escaped(range_end(facts, DBL_MAX, text));
}

int decode_one(const decode_encode_settings &settings, std::string_view text, const origin &from) {
    const type_facts &facts = settings.facts;
    std::uint64_t raw = 0;
    if (settings.bytes) {
        std::uint8_t bytes[SMC_VALUE_MAX_SIZE];
        long count = 0;
        if (read_bytes(text, from, bytes, &count) != status_ok ||
            raw_of_read_bytes(facts, bytes, count, text, from, &raw) != status_ok) {
            return status_usage;
        }
    } else if (!parse_hex_number(text, 2 * facts.size, &raw)) {
        begin_quoted_message(from, text);
        std::fprintf(stderr,
                     "not a raw value: expected 1 to %zu hexadecimal digits, optionally "
                     "after 0x\n",
                     2 * facts.size);
        return status_usage;
    }
    return put_line([&facts, raw](char *text) { return value_text(facts, raw, text); });
}

// The order encode has the library write a value's bytes in: the run's,
// with --bytes; otherwise most significant first, which is how a raw
// number's digits are printed, so that no raw value need be assembled.
smc_byte_order encoded_bytes_order(const decode_encode_settings &settings) {
    return settings.bytes ? settings.facts.order : SMC_BYTE_ORDER_MSB_FIRST;
}

// Bytes the library encoded (see encoded_bytes_order) as encode prints
// them: HH HH... with --bytes, 0xHH... otherwise.
std::string_view encoded_bytes_text(const decode_encode_settings &settings,
                                    const std::uint8_t *bytes, char *text) {
    const std::size_t size = settings.facts.size;
    if (settings.bytes) {
        return hex_bytes(bytes, size, text);
    }
    copy_characters(text, "0x");
    if (size == 2) { // the family's, which most values are: no loop
        std::memcpy(text + 2, &upper_digit_pairs[2 * std::size_t{bytes[0]}], 2);
        std::memcpy(text + 4, &upper_digit_pairs[2 * std::size_t{bytes[1]}], 2);
        return {text, 6};
    }
    return {text, 2 + hex_string(bytes, size, text + 2).size()};
}

// What encode says of text that is no decimal number.
int put_not_a_number(std::string_view text, const origin &from) {
    begin_quoted_message(from, text);
    std::fputs("not a number: expected a decimal number such as 25, -10.5 or 1.5e3\n", stderr);
    return status_usage;
}

// What encode prints for a value encoded with `result`: a message where
// the text is no number, or the value is out of range or NaN (the status
// says whether the run goes on), then what `encoded_text` writes, which is
// also what a clamped value became.
template <typename EncodedText>
int put_encoded(const decode_encode_settings &settings, std::string_view text, const origin &from,
                smc_encode_result result, EncodedText encoded_text) {
    const type_facts &facts = settings.facts;
    switch (result) {
    case SMC_ENCODE_EXACT:
    case SMC_ENCODE_ROUNDED:
        break;
    case SMC_ENCODE_BAD_TEXT:
        return put_not_a_number(text, from);
    case SMC_ENCODE_CLAMPED: {
        begin_quoted_message(from, text, settings.clamp);
        std::fprintf(stderr, "outside the %.*s range (", static_cast<int>(facts.name.size()),
                     facts.name.data());
        put_range(facts);
        if (!settings.clamp) {
            std::fputs("); --clamp would take the nearest end\n", stderr);
            return status_out_of_range;
        }
        char clamped[decimal_capacity];
        const std::string_view clamped_text = encoded_text(clamped);
        std::fprintf(stderr, "); clamped to %.*s\n", static_cast<int>(clamped_text.size()),
                     clamped_text.data());
        break;
    }
    case SMC_ENCODE_NOT_A_NUMBER:
        begin_quoted_message(from, text);
        std::fprintf(stderr, "NaN has no %.*s value\n", static_cast<int>(facts.name.size()),
                     facts.name.data());
        return status_out_of_range;
    case SMC_ENCODE_BAD_FORMAT:
    case SMC_ENCODE_BAD_SIZE:
    case SMC_ENCODE_BAD_ORDER:
    case SMC_ENCODE_RESULT_MAX_ENUM:
        // The type and its size came from the library, so this cannot happen.
        std::fprintf(stderr, "%s: internal error: %.*s refused\n", program,
                     static_cast<int>(facts.name.size()), facts.name.data());
        std::fflush(stderr);
        std::abort();
    }
    return put_line(encoded_text);
}

// The library rounds the decimal as written, once, from its exact value,
// and writes the value's bytes (see encoded_bytes_order).
int encode_one(const decode_encode_settings &settings, std::string_view text, const origin &from) {
    const type_facts &facts = settings.facts;
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE];
    const smc_encode_result result = smc_value_encode_decimal(
        facts.type, encoded_bytes_order(settings), text.data(), text.size(), bytes, facts.size);
    return put_encoded(settings, text, from, result, [&settings, &bytes](char *out) {
        return encoded_bytes_text(settings, bytes, out);
    });
}

using value_converter = int (*)(const decode_encode_settings &, std::string_view, const origin &);

int convert_arguments(const decode_encode_settings &settings, value_converter convert,
                      operands<decode_encode_settings> &values) {
    std::string_view value;
    while (next_operand(values, &value)) {
        if (value.size() > line_capacity) {
            begin_message(origin{0});
            std::fprintf(stderr, "a value of %zu characters: no value needs more than %zu\n",
                         value.size(), line_capacity);
            return status_usage;
        }
        const int status = convert(settings, value, origin{0});
        if (status != status_ok) {
            return status;
        }
    }
    return status_ok;
}

int take_bytes(decode_encode_settings &settings, std::string_view, std::string_view) {
    settings.bytes = true;
    return status_ok;
}

int take_clamp(decode_encode_settings &settings, std::string_view, std::string_view) {
    settings.clamp = true;
    return status_ok;
}

// decode's and encode's --order msb|lsb.
int take_order(decode_encode_settings &settings, std::string_view command, std::string_view word) {
    if (settings.facts.order != SMC_BYTE_ORDER_OF_TYPE) {
        return command_usage_error(command, "--order given twice");
    }
    if (!parse_byte_order(word, &settings.facts.order)) {
        return command_usage_error(command, "--order takes msb or lsb, not", word);
    }
    return status_ok;
}

constexpr option<decode_encode_settings> decode_options[] = {
    {"--bytes", {}, take_bytes},
    {"--order", "msb or lsb", take_order},
};
constexpr option<decode_encode_settings> encode_options[] = {
    {"--bytes", {}, take_bytes},
    {"--order", "msb or lsb", take_order},
    {"--clamp", {}, take_clamp},
};

} // namespace

int run_decode_or_encode(std::string_view command, int count, char **arguments) {
    const bool encoding = command == "encode";
    decode_encode_settings settings{};
    const std::span<const option<decode_encode_settings>> options =
        encoding ? std::span<const option<decode_encode_settings>>(encode_options) : decode_options;
    operands<decode_encode_settings> values{};
    const int read = read_command_line(command, options, settings, count, arguments, &values);
    if (read != status_ok) {
        return read;
    }
    if (settings.facts.order != SMC_BYTE_ORDER_OF_TYPE && !settings.bytes) {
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
    if (!find_type(type, &settings.facts)) {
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
        return convert_lines([&settings, convert](std::string_view line, const origin &from) {
            return convert(settings, line, from);
        });
    }
    return convert_arguments(settings, convert, values);
}

namespace {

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
        type_facts facts{};
        describe_type(smc_value_type_at(index), &facts);
        row &r = rows[index];
        std::snprintf(r.size, sizeof r.size, "%zu", facts.size);
        const char *order = facts.size == 1 ? "-" : facts.least_significant_first ? "lsb" : "msb";
        r.cells[0] = smc_value_type_code(facts.type);
        r.cells[1] = r.size;
        r.cells[2] = order;
        r.cells[3] = facts.is_signed ? "signed" : "unsigned";
        r.cells[4] = range_end(facts, -DBL_MAX, r.smallest);
        r.cells[5] = range_end(facts, DBL_MAX, r.largest);
        r.cells[6] = smc_value_type_resolution(facts.type) == 0
                         ? "-"
                         : exact_reading(facts, 1, r.resolution);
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
        return run_decode_or_encode(command, argc - 2, argv + 2);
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
    // Output lost to a full disk or a closed pipe must not pass as success,
    // nor as any other status: whatever else went wrong, output was lost.
    if (!flush(out)) {
        std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program,
                     std::strerror(out.error));
        status = status_write_failed;
    }
    std::fflush(stderr);
    return status;
}

} // namespace smc_convert
