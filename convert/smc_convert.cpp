// smc_convert: decodes and encodes SMC fixed-point values from the command
// line and from scripts.
//
//   smc_convert decode TYPE RAW...            exact values, one per line
//   smc_convert encode [--clamp] TYPE VALUE... raw values as 0xHHHH
//   smc_convert formats                       the family as a table
//
// With no RAW or VALUE, the values are read from standard input, one per
// line. The first value that cannot be converted ends the run with a message
// on standard error; what was printed before it stays, nothing follows it.
// The library does every conversion; this file reads, prints and reports.

#include <smc_format.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#ifndef SMC_CONVERT_VERSION
#error "SMC_CONVERT_VERSION must be defined by the build"
#endif

namespace {

// Exit statuses, as --help lists them.
enum exit_status : int {
    status_ok = 0,
    status_out_of_range = 1, // out of range without --clamp, or NaN
    status_usage = 2,        // bad usage, or a value that cannot be read
    status_write_failed = 3, // standard output could not be written
};

constexpr const char *program = "smc_convert";

constexpr const char *usage_text =
    "Usage: smc_convert decode TYPE RAW...\n"
    "       smc_convert encode [--clamp] TYPE VALUE...\n"
    "       smc_convert formats\n"
    "       smc_convert --help | --version\n"
    "\n"
    "Converts values of the SMC's fixed-point formats. TYPE is one of the 31\n"
    "type codes fp1f ... fpf1 and sp0f ... spf0, as 'smc_convert formats' lists.\n"
    "\n"
    "  decode   prints the exact value of each RAW: one to four hexadecimal\n"
    "           digits, optionally after 0x.\n"
    "  encode   prints the raw value of each VALUE, a decimal number, as 0x and\n"
    "           four hexadecimal digits: the nearest value of the format, ties\n"
    "           to even. A VALUE outside the format's range is an error.\n"
    "  --clamp  prints the nearest end of the range instead, with a warning.\n"
    "  formats  lists every type with its sign, range and resolution.\n"
    "\n"
    "With no RAW or VALUE, the values are read from standard input, one per\n"
    "line; blanks around a value and blank lines are ignored.\n"
    "\n"
    "Exit status: 0 when every value was converted; 1 when a value is out of\n"
    "range (without --clamp) or NaN; 2 for a usage error or a value that cannot\n"
    "be read; 3 when standard output cannot be written.\n";

// No value of the family needs more characters than this; a longer value,
// argument or line, is refused (a line without being kept whole).
constexpr std::size_t value_capacity = 4096;

// Where a value came from, for messages: an argument, or a line of input.
struct origin {
    long line; // 0 for an argument
};

// Writes `text` to standard error so that no byte of it can act on a
// terminal: printable ASCII as it is, anything else as \xHH.
void put_escaped(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            std::fputc(c, stderr);
        } else if (c == '\\') {
            std::fputs("\\\\", stderr);
        } else {
            std::fprintf(stderr, "\\x%02X", static_cast<unsigned>(byte));
        }
    }
}

// "smc_convert: [warning: ][line N: ]" and then the caller's text. Standard
// output is flushed first, so that on a terminal the message follows the
// values printed before it.
void begin_message(const origin &from, bool warning = false) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s", program, warning ? "warning: " : "");
    if (from.line > 0) {
        std::fprintf(stderr, "line %ld: ", from.line);
    }
}

// As begin_message, then "'VALUE': ".
void begin_value_message(const origin &from, std::string_view value, bool warning = false) {
    begin_message(from, warning);
    std::fputc('\'', stderr);
    put_escaped(value);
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

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One to four hexadecimal digits of either case, optionally after 0x or 0X.
bool parse_raw(std::string_view text, std::uint16_t *raw) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
    }
    constexpr std::size_t max_digits = 4;
    if (text.empty() || text.size() > max_digits) {
        return false;
    }
    unsigned value = 0;
    for (const char c : text) {
        if (!is_hex_digit(c)) {
            return false;
        }
        const unsigned digit = is_digit(c) ? static_cast<unsigned>(c - '0')
                                           : static_cast<unsigned>((c | 0x20) - 'a' + 10);
        value = value << 4 | digit;
    }
    *raw = static_cast<std::uint16_t>(value);
    return true;
}

bool equals_ignoring_case(std::string_view text, std::string_view lowercase) {
    if (text.size() != lowercase.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c =
            text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] | 0x20) : text[i];
        if (c != lowercase[i]) {
            return false;
        }
    }
    return true;
}

// A decimal number as C writes it: an optional sign, digits with an
// optional point (at least one digit), an optional exponent; or nan, inf or
// infinity in any case. Hexadecimal floats, nan(...) and blanks are not.
bool is_decimal_number(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        text.remove_prefix(1);
    }
    if (equals_ignoring_case(text, "nan") || equals_ignoring_case(text, "inf") ||
        equals_ignoring_case(text, "infinity")) {
        return true;
    }
    std::size_t i = 0;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t exponent_start = i;
        while (i < text.size() && is_digit(text[i])) {
            ++i;
        }
        if (i == exponent_start) {
            return false;
        }
    }
    return i == text.size();
}

// The value of `text`, which is_decimal_number accepted. The program never
// sets a locale, so strtod reads a point as the decimal point whatever the
// environment says. Overflow gives an infinity and underflow a tiny value or
// zero, which encode as any other value does.
double decimal_value(std::string_view text) {
    char copy[value_capacity + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return std::strtod(copy, nullptr);
}

// Writes the exact decimal form of `value` into `out`: a minus sign when
// negative, the integer part, and a point and exactly the digits needed when
// there is a fractional part. Every value of the family is a multiple of
// 2^-15, whose decimal expansion ends within 15 places, so printing 15
// places is exact; the trailing zeros are then dropped.
void exact_decimal(double value, char (&out)[64]) {
    constexpr int places = 15;
    std::snprintf(out, sizeof out, "%.*f", places, value);
    char *end = out + std::strlen(out);
    while (end[-1] == '0') {
        --end;
    }
    if (end[-1] == '.') {
        --end;
    }
    *end = '\0';
}

bool is_signed(smc_fixed_format format) { return (format & SMC_FIXED_SIGNED_FLAG) != 0; }

std::uint16_t smallest_raw(smc_fixed_format format) { return is_signed(format) ? 0x8000 : 0x0000; }

std::uint16_t largest_raw(smc_fixed_format format) { return is_signed(format) ? 0x7FFF : 0xFFFF; }

struct conversion {
    smc_fixed_format format;
    std::string_view type;
    bool clamp;
};

int decode_one(const conversion &how, std::string_view text, const origin &from) {
    std::uint16_t raw = 0;
    if (!parse_raw(text, &raw)) {
        begin_value_message(from, text);
        std::fputs("not a raw value: expected one to four hexadecimal digits, "
                   "optionally after 0x\n",
                   stderr);
        return status_usage;
    }
    char decimal[64];
    exact_decimal(smc_fixed_decode(how.format, raw), decimal);
    std::puts(decimal);
    return status_ok;
}

void put_range(smc_fixed_format format) {
    char smallest[64];
    char largest[64];
    exact_decimal(smc_fixed_decode(format, smallest_raw(format)), smallest);
    exact_decimal(smc_fixed_decode(format, largest_raw(format)), largest);
    std::fprintf(stderr, "%s to %s", smallest, largest);
}

int encode_one(const conversion &how, std::string_view text, const origin &from) {
    if (!is_decimal_number(text)) {
        begin_value_message(from, text);
        std::fputs("not a number: expected a decimal number such as 25, -10.5 or 1.5e3\n", stderr);
        return status_usage;
    }
    std::uint16_t raw = 0;
    const smc_encode_result result = smc_fixed_encode(how.format, decimal_value(text), &raw);
    switch (result) {
    case SMC_ENCODE_EXACT:
    case SMC_ENCODE_ROUNDED:
        break;
    case SMC_ENCODE_CLAMPED:
        begin_value_message(from, text, how.clamp);
        std::fprintf(stderr, "outside the %.*s range (", static_cast<int>(how.type.size()),
                     how.type.data());
        put_range(how.format);
        if (!how.clamp) {
            std::fputs("); --clamp would take the nearest end\n", stderr);
            return status_out_of_range;
        }
        std::fprintf(stderr, "); clamped to 0x%04X\n", static_cast<unsigned>(raw));
        break;
    case SMC_ENCODE_NOT_A_NUMBER:
        begin_value_message(from, text);
        std::fprintf(stderr, "NaN has no %.*s value\n", static_cast<int>(how.type.size()),
                     how.type.data());
        return status_out_of_range;
    case SMC_ENCODE_BAD_FORMAT:
        // The type was parsed by the library, so this cannot happen.
        std::fprintf(stderr, "%s: internal error: %.*s refused as a format\n", program,
                     static_cast<int>(how.type.size()), how.type.data());
        std::abort();
    }
    std::printf("0x%04X\n", static_cast<unsigned>(raw));
    return status_ok;
}

using value_converter = int (*)(const conversion &, std::string_view, const origin &);

// Converts one value, refusing one too long to be any value of the family.
int convert_value(const conversion &how, value_converter convert, std::string_view text,
                  const origin &from) {
    if (text.size() > value_capacity) {
        begin_message(from);
        std::fprintf(stderr, "a value of %zu characters: no value needs more than %zu\n",
                     text.size(), value_capacity);
        return status_usage;
    }
    return convert(how, text, from);
}

int convert_arguments(const conversion &how, value_converter convert, int count, char **values) {
    for (int i = 0; i < count; ++i) {
        const int status = convert_value(how, convert, values[i], origin{0});
        if (status != status_ok) {
            return status;
        }
    }
    return status_ok;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Reads one line of standard input into `buffer` without its line end.
// Returns false at the end of input with nothing read. Of a longer line,
// the buffer keeps the start and `length` counts the whole.
template <std::size_t capacity> bool read_line(char (&buffer)[capacity], std::size_t *length) {
    *length = 0;
    int c = std::getchar();
    if (c == EOF) {
        return false;
    }
    for (; c != EOF && c != '\n'; c = std::getchar()) {
        if (*length < capacity) {
            buffer[*length] = static_cast<char>(c);
        }
        ++*length;
    }
    return true;
}

int convert_standard_input(const conversion &how, value_converter convert) {
    // One more than any value, so that an overlong line still tells.
    static char buffer[value_capacity + 1];
    std::size_t length = 0;
    for (long line = 1; read_line(buffer, &length); ++line) {
        const origin from{line};
        if (length > sizeof buffer) {
            begin_message(from);
            std::fprintf(stderr, "a line of %zu characters: no value needs more than %zu\n", length,
                         value_capacity);
            return status_usage;
        }
        const std::string_view value = trim_blanks(std::string_view(buffer, length));
        if (value.empty()) {
            continue;
        }
        const int status = convert_value(how, convert, value, from);
        if (status != status_ok) {
            return status;
        }
        // A script may wait for each answer before it writes the next value.
        if (std::fflush(stdout) != 0) {
            return status_write_failed;
        }
    }
    if (std::ferror(stdin) != 0) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: cannot read standard input: %s\n", program, std::strerror(errno));
        return status_usage;
    }
    return status_ok;
}

// decode TYPE RAW... and encode [--clamp] TYPE VALUE...; `arguments` start
// after the command's name.
int run_conversion(std::string_view command, int count, char **arguments) {
    const bool encoding = command == "encode";
    conversion how{SMC_FIXED_SP78, {}, false};
    int next = 0;
    for (; next < count && std::strncmp(arguments[next], "--", 2) == 0; ++next) {
        if (encoding && std::string_view(arguments[next]) == "--clamp") {
            how.clamp = true;
        } else {
            return usage_error("unknown option", arguments[next]);
        }
    }
    if (next == count) {
        return usage_error(encoding ? "encode: missing TYPE" : "decode: missing TYPE");
    }
    how.type = arguments[next];
    if (smc_fixed_format_parse(arguments[next], &how.format) == 0) {
        std::fprintf(stderr, "%s: unknown type '", program);
        put_escaped(how.type);
        std::fprintf(stderr,
                     "': expected a fixed-point type code such as sp78 or fpe2\n"
                     "Try '%s formats' for the list.\n",
                     program);
        return status_usage;
    }
    ++next;
    const value_converter convert = encoding ? encode_one : decode_one;
    if (next == count) {
        return convert_standard_input(how, convert);
    }
    return convert_arguments(how, convert, count - next, arguments + next);
}

// The formats table: the type and its sign to the left, the three numbers
// to the right, two blanks between columns.
constexpr int table_columns = 5;
constexpr int text_columns = 2;

void put_table_row(const char *const (&cells)[table_columns], const int (&widths)[table_columns]) {
    for (int column = 0; column < table_columns; ++column) {
        const int width = column < text_columns ? -widths[column] : widths[column];
        std::printf("%s%*s", column == 0 ? "" : "  ", width, cells[column]);
    }
    std::fputc('\n', stdout);
}

int list_formats() {
    struct row {
        char code[5];
        char smallest[64];
        char largest[64];
        char resolution[64];
        const char *cells[table_columns];
    };
    // Every candidate "fpXY" and "spXY", kept where the library accepts it.
    constexpr int family_size = 31;
    row rows[family_size];
    int found = 0;
    const char digits[] = "0123456789abcdef";
    for (const char *prefix : {"fp", "sp"}) {
        for (int integer = 0; integer < 16; ++integer) {
            for (int fraction = 0; fraction < 16; ++fraction) {
                const char code[5] = {prefix[0], prefix[1], digits[integer], digits[fraction],
                                      '\0'};
                smc_fixed_format format = SMC_FIXED_SP78;
                if (smc_fixed_format_parse(code, &format) == 0 || found == family_size) {
                    continue;
                }
                row &r = rows[found++];
                std::memcpy(r.code, code, sizeof r.code);
                exact_decimal(smc_fixed_decode(format, smallest_raw(format)), r.smallest);
                exact_decimal(smc_fixed_decode(format, largest_raw(format)), r.largest);
                exact_decimal(smc_fixed_decode(format, 1), r.resolution);
                const char *sign = is_signed(format) ? "signed" : "unsigned";
                const char *cells[table_columns] = {r.code, sign, r.smallest, r.largest,
                                                    r.resolution};
                std::memcpy(r.cells, cells, sizeof r.cells);
            }
        }
    }
    const char *const headings[table_columns] = {"type", "sign", "smallest", "largest",
                                                 "resolution"};
    int widths[table_columns] = {};
    auto widen = [&widths](const char *const(&cells)[table_columns]) {
        for (int column = 0; column < table_columns; ++column) {
            const auto width = static_cast<int>(std::strlen(cells[column]));
            widths[column] = width > widths[column] ? width : widths[column];
        }
    };
    widen(headings);
    for (int i = 0; i < found; ++i) {
        widen(rows[i].cells);
    }
    put_table_row(headings, widths);
    for (int i = 0; i < found; ++i) {
        put_table_row(rows[i].cells, widths);
    }
    return status_ok;
}

int run(int argc, char **argv) {
    if (argc < 2) {
        return usage_error("missing command: decode, encode or formats");
    }
    const std::string_view command = argv[1];
    if (command == "--help") {
        std::fputs(usage_text, stdout);
        return status_ok;
    }
    if (command == "--version") {
        std::printf("%s %s\n", program, SMC_CONVERT_VERSION);
        return status_ok;
    }
    if (command == "decode" || command == "encode") {
        return run_conversion(command, argc - 2, argv + 2);
    }
    if (command == "formats") {
        if (argc > 2) {
            return usage_error("formats: unexpected argument", argv[2]);
        }
        return list_formats();
    }
    return usage_error("unknown command", command);
}

} // namespace

int main(int argc, char **argv) {
    int status = run(argc, argv);
    // Output lost to a full disk or a closed pipe must not pass as success.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "%s: cannot write to standard output%s%s\n", program,
                     errno != 0 ? ": " : "", errno != 0 ? std::strerror(errno) : "");
        if (status == status_ok) {
            status = status_write_failed;
        }
    }
    return status;
}
