// SPDX-License-Identifier: MIT
// Fuzzes smc_convert's readers of text: hexadecimal numbers and bytes, dump
// lines, keys, type codes and read's KEY=msb|lsb, each judged against what
// its header says of it; and the forms it writes read back: decimals, bytes,
// ch8* text and JSON strings. (Decimals are read by the library, whose
// fuzz_encode_decimal judges them.)
//
// The input is the text, cut to the 4096 characters that smc_convert ever
// hands them, in a buffer of just its size without a terminator, so that a
// read beyond the view is one that AddressSanitizer reports. Its first
// bytes, zero-padded, are also numbers: [0..3] a float's bits, least
// significant byte first; [4..11] a 64-bit word and [12] a shift that make
// a multiple of 2^-16 for exact_scaled_decimal.

#include "fuzz_check.h"

#include "characters.h"
#include "decimal_writing.h"
#include "dump.h"
#include "escaping.h"
#include "float_writing.h"
#include "hex.h"
#include "key_order.h"
#include "number_lines.h"

#include <smc_format.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t max_text = 4096;
constexpr std::uint64_t two_to_63 = std::uint64_t{1} << 63;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
int hex_digit(char c) {
    return is_digit(c)            ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

std::string_view without_sign(std::string_view text) {
    return !text.empty() && (text[0] == '+' || text[0] == '-') ? text.substr(1) : text;
}

bool inside(std::string_view part, std::string_view whole) {
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

// A heap buffer of exactly `size` bytes, freed at the end of the scope.
struct exact_buffer {
    explicit exact_buffer(std::size_t size) : data(static_cast<char *>(std::malloc(size))) {
        FUZZ_CHECK(data != nullptr || size == 0);
    }
    ~exact_buffer() { std::free(data); }
    exact_buffer(const exact_buffer &) = delete;
    exact_buffer &operator=(const exact_buffer &) = delete;
    char *data;
};

void check_hex_number(std::string_view text) {
    // "One to max_digits hexadecimal digits of either case, optionally after
    // 0x or 0X" (a lone 0x is no number).
    std::string_view digits = text;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
    }
    bool all_hex = !digits.empty();
    std::uint64_t value = 0;
    for (const char c : digits) {
        all_hex = all_hex && hex_digit(c) >= 0;
        value = value << 4 | static_cast<std::uint64_t>(all_hex ? hex_digit(c) : 0);
    }
    for (std::size_t max_digits = 0; max_digits <= 17; ++max_digits) {
        std::uint64_t number = 0xA5A5A5A5A5A5A5A5;
        const bool accepted = smc_convert::parse_hex_number(text, max_digits, &number);
        const bool expected = all_hex && digits.size() <= max_digits && max_digits <= 16;
        FUZZ_CHECK(accepted == expected);
        FUZZ_CHECK(number == (accepted ? value : 0xA5A5A5A5A5A5A5A5));
    }
}

void check_bytes(std::string_view text) {
    // Groups separated by blanks, each an even number of hexadecimal digits.
    std::string expected;
    bool valid = true;
    for (std::size_t i = 0; i < text.size() && valid;) {
        if (is_blank(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !is_blank(text[end])) {
            valid = valid && hex_digit(text[end]) >= 0;
            ++end;
        }
        valid = valid && (end - i) % 2 == 0;
        for (; valid && i < end; i += 2) {
            expected.push_back(static_cast<char>(hex_digit(text[i]) << 4 | hex_digit(text[i + 1])));
        }
        i = end;
    }
    valid = valid && !expected.empty();

    for (const std::size_t capacity :
         {std::size_t{0}, std::size_t{1}, std::size_t{8}, text.size() / 2 + 1}) {
        exact_buffer bytes(capacity);
        std::memset(bytes.data, 0xA5, capacity);
        const long count =
            smc_convert::parse_bytes(text, reinterpret_cast<std::uint8_t *>(bytes.data), capacity);
        FUZZ_CHECK(count == (valid ? static_cast<long>(expected.size()) : -1));
        const std::size_t stored = valid && expected.size() < capacity ? expected.size() : capacity;
        if (valid) {
            // The first bytes stored, nothing beyond them (a refusal may have
            // stored some before it found the fault).
            FUZZ_CHECK(std::memcmp(bytes.data, expected.data(), stored) == 0);
            for (std::size_t i = stored; i < capacity; ++i) {
                FUZZ_CHECK(static_cast<unsigned char>(bytes.data[i]) == 0xA5);
            }
        }
    }

    // What smc_convert prints as bytes reads back as the same bytes.
    if (valid && expected.size() <= 21) {
        exact_buffer printed(smc_convert::decimal_capacity);
        const auto *const from = reinterpret_cast<const std::uint8_t *>(expected.data());
        const std::string_view hex = smc_convert::hex_bytes(from, expected.size(), printed.data);
        FUZZ_CHECK(hex.size() == 3 * expected.size() - 1);
        std::uint8_t again[21];
        FUZZ_CHECK(smc_convert::parse_bytes(hex, again, sizeof again) ==
                   static_cast<long>(expected.size()));
        FUZZ_CHECK(std::memcmp(again, expected.data(), expected.size()) == 0);
    }
}

// A dump line's parts, as split_dump_line gives them.
struct split_line {
    smc_convert::dump_problem problem;
    smc_convert::dump_line fields;
    std::uint8_t bytes[smc_convert::max_dump_bytes];
    std::size_t count;
};

void split(std::string_view line, split_line *parts) {
    parts->problem =
        smc_convert::split_dump_line(line, &parts->fields, parts->bytes, &parts->count);
}

// The line in the layout `layout`, from a split line's parts.
std::string written_line(const split_line &parts, smc_convert::dump_layout layout) {
    const smc_convert::dump_line &fields = parts.fields;
    std::string type(fields.type);
    type.resize(4, ' ');
    std::string pairs;
    std::string run;
    for (std::size_t i = 0; i < parts.count; ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", parts.bytes[i]);
        pairs += (i == 0 ? "" : " ") + std::string(pair);
        run += pair;
    }
    if (layout == smc_convert::dump_layout::listing) {
        return "  " + std::string(fields.key) + "  [" + type + "]  12 (bytes " + pairs + ")";
    }
    char head[64];
    std::snprintf(head, sizeof head, "[%.4s] type [%s] %02X%02X%02X%02X len [%2zu] attr [D0] -> ",
                  fields.key.data(), type.c_str(), static_cast<unsigned char>(type[0]),
                  static_cast<unsigned char>(type[1]), static_cast<unsigned char>(type[2]),
                  static_cast<unsigned char>(type[3]), parts.count);
    return head + run;
}

void check_dump_line(std::string_view line) {
    using smc_convert::dump_layout;
    using smc_convert::dump_problem;
    // The fields as blanks separate them.
    std::string_view words[3];
    std::size_t count = 0;
    for (std::size_t i = 0; i < line.size();) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < line.size() && !is_blank(line[end])) {
            ++end;
        }
        if (count < 3) {
            words[count] = line.substr(i, end - i);
        }
        ++count;
        i = end;
    }
    static split_line parts;
    split(line, &parts);
    const smc_convert::dump_line &fields = parts.fields;
    const auto within = [line](std::string_view part) {
        return part.empty() || inside(part, line);
    };
    FUZZ_CHECK(within(fields.line) && within(fields.key) && within(fields.type) &&
               within(fields.bytes));
    FUZZ_CHECK(parts.count <= smc_convert::max_dump_bytes);
    FUZZ_CHECK((parts.problem == dump_problem::blank) == (count == 0));
    FUZZ_CHECK(parts.problem != dump_problem::missing_bytes &&
               parts.problem != dump_problem::wrong_size);
    if (fields.layout == dump_layout::fields) {
        // KEY and TYPE as far as the line has them, BYTES the rest.
        FUZZ_CHECK(fields.key.data() == words[0].data() && fields.key.size() == words[0].size());
        FUZZ_CHECK(fields.type.size() == words[1].size() &&
                   (words[1].empty() || fields.type.data() == words[1].data()));
        FUZZ_CHECK((parts.problem == dump_problem::no_layout) == (count == 1));
        if (count >= 3 && parts.problem == dump_problem::none) {
            FUZZ_CHECK(fields.bytes.data() == words[2].data());
        }
    } else {
        FUZZ_CHECK(parts.problem == dump_problem::no_layout || fields.key.size() == 4);
    }
    // Beyond the longest line the reader hands over (the API takes any):
    // more pairs than there is room for are refused, never stored.
    static split_line longer;
    std::string repeated = "TC0P hex_ ";
    while (repeated.size() <= 2 * smc_convert::max_dump_bytes + 2) {
        repeated += std::string(line) + " ab ";
    }
    split(repeated, &longer);
    FUZZ_CHECK(longer.count <= smc_convert::max_dump_bytes);
    if (parts.problem != dump_problem::none) {
        return;
    }
    FUZZ_CHECK(!fields.no_data || parts.count == 0);
    // The bytes as the other byte reader reads them.
    std::uint8_t again[smc_convert::max_dump_bytes];
    const long again_count = smc_convert::parse_bytes(fields.bytes, again, sizeof again);
    FUZZ_CHECK(static_cast<std::size_t>(again_count < 0 ? 0 : again_count) == parts.count);
    FUZZ_CHECK(std::memcmp(again, parts.bytes, parts.count) == 0);
    // The same key, type and bytes written in the bracketed layouts read
    // back as they are; a key the first layout cannot hold only there.
    if (parts.count > 600) {
        return; // written out, more would not fit a line
    }
    static split_line back;
    for (const dump_layout layout : {dump_layout::listing, dump_layout::arrow}) {
        const std::string written = written_line(parts, layout);
        split(written, &back);
        FUZZ_CHECK(back.problem == dump_problem::none && back.fields.layout == layout);
        FUZZ_CHECK(back.fields.key == fields.key && back.fields.type == fields.type);
        FUZZ_CHECK(back.count == parts.count &&
                   std::memcmp(back.bytes, parts.bytes, parts.count) == 0);
    }
}

void check_words(std::string_view line) {
    bool key = line.size() == 4;
    for (const char c : line) {
        key = key && c > ' ' && c <= '~';
    }
    FUZZ_CHECK(smc_convert::is_key(line) == key);

    const std::string_view trimmed = smc_convert::trim_blanks(line);
    FUZZ_CHECK(inside(trimmed, line));
    FUZZ_CHECK(trimmed.empty() || (!is_blank(trimmed.front()) && !is_blank(trimmed.back())));
    bool blanks_only = true;
    for (const char c : line) {
        blanks_only = blanks_only && is_blank(c);
    }
    FUZZ_CHECK(trimmed.empty() == blanks_only);
}

// shortest_float reads back as the same float, positional from 1e-6 to
// below 1e21, with no more than nine significant digits.
void check_shortest_float(float f) {
    exact_buffer out(smc_convert::decimal_capacity);
    const std::string_view text = smc_convert::shortest_float(f, out.data);
    FUZZ_CHECK(text.data() == out.data && text.size() <= smc_convert::decimal_capacity);
    if (std::isnan(f)) {
        FUZZ_CHECK(text == "nan");
        return;
    }
    const std::string terminated(text);
    char *end = nullptr;
    const float back = std::strtof(terminated.c_str(), &end);
    FUZZ_CHECK(end == terminated.c_str() + terminated.size());
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(f));
    if (std::isinf(f) || f == 0) {
        return;
    }
    const std::string_view unsigned_text = without_sign(text);
    const std::size_t exponent_at = unsigned_text.find('e');
    const double magnitude = std::strtod(terminated.c_str() + (f < 0 ? 1 : 0), nullptr);
    const bool positional = magnitude >= 1e-6 && magnitude < 1e21;
    FUZZ_CHECK(positional == (exponent_at == std::string_view::npos));
    const std::string_view mantissa = unsigned_text.substr(0, exponent_at);
    if (!positional) {
        // d.ddde+XX: a nonzero digit, then at least two exponent digits.
        FUZZ_CHECK(is_digit(mantissa[0]) && mantissa[0] != '0');
        FUZZ_CHECK(mantissa.size() == 1 || (mantissa[1] == '.' && mantissa.size() > 2));
        const std::string_view exponent = unsigned_text.substr(exponent_at + 1);
        FUZZ_CHECK(exponent.size() >= 3 && (exponent[0] == '+' || exponent[0] == '-'));
    }
    const std::size_t point = mantissa.find('.');
    FUZZ_CHECK(point == std::string_view::npos || (point > 0 && mantissa.back() != '0'));
    FUZZ_CHECK(point == std::string_view::npos || point + 1 < mantissa.size());
    std::size_t first = mantissa.find_first_not_of("0.");
    std::size_t last = mantissa.find_last_not_of("0.");
    FUZZ_CHECK(first != std::string_view::npos);
    int significant = 0;
    for (std::size_t i = first; i <= last; ++i) {
        significant += is_digit(mantissa[i]) ? 1 : 0;
    }
    FUZZ_CHECK(significant <= 9);
    FUZZ_CHECK(mantissa[0] != '0' || (mantissa.size() > 1 && mantissa[1] == '.'));
}

// The exact decimal of ±magnitude / 2^16 reads back exactly: strtod's
// double, and ioft's raw value as the library's decimal encoder, which
// smc_convert encode hands its texts, takes it.
void check_exact_decimal(std::uint64_t magnitude, bool negative) {
    const double value = (negative ? -1.0 : 1.0) * std::ldexp(static_cast<double>(magnitude), -16);
    exact_buffer out(smc_convert::decimal_capacity);
    const std::string_view text =
        smc_convert::exact_scaled_decimal(negative, magnitude, 16, out.data);
    FUZZ_CHECK(text.size() <= smc_convert::decimal_capacity);
    FUZZ_CHECK(text.find_first_not_of("-.0123456789") == std::string_view::npos);
    const std::string_view digits = without_sign(text);
    FUZZ_CHECK(!digits.empty() && (digits[0] != '0' || digits.size() == 1 || digits[1] == '.'));
    FUZZ_CHECK(digits.find('.') == std::string_view::npos || digits.back() != '0');
    FUZZ_CHECK((text[0] == '-') == (value < 0));
    const std::string terminated(text);
    FUZZ_CHECK(std::strtod(terminated.c_str(), nullptr) == value);

    std::uint8_t bytes[8] = {};
    const smc_encode_result result = smc_value_encode_decimal(
        SMC_TYPE_IOFT, SMC_BYTE_ORDER_MSB_FIRST, text.data(), text.size(), bytes, sizeof bytes);
    std::uint64_t raw = 0;
    for (const std::uint8_t byte : bytes) {
        raw = raw << 8 | byte;
    }
    const bool beyond = magnitude > two_to_63 || (magnitude == two_to_63 && !negative);
    if (beyond) {
        FUZZ_CHECK(result == SMC_ENCODE_CLAMPED);
    } else {
        FUZZ_CHECK(result == SMC_ENCODE_EXACT);
        FUZZ_CHECK(raw == (negative ? 0 - magnitude : magnitude));
    }
}

bool is_key_text(std::string_view text) {
    bool key = text.size() == 4 && text[0] != ' ';
    bool blanks = false;
    for (const char c : text) {
        blanks = blanks || c == ' ';
        key = key && c >= ' ' && c <= '~' && (c == ' ' || !blanks);
    }
    return key;
}

// read's --order argument: KEY before the last '=', msb or lsb after it.
void check_key_order(std::string_view text) {
    smc_byte_order order = SMC_BYTE_ORDER_MAX_ENUM;
    const bool is_order = smc_convert::parse_byte_order(text, &order);
    FUZZ_CHECK(is_order == (text == "msb" || text == "lsb"));
    FUZZ_CHECK(order == (!is_order       ? SMC_BYTE_ORDER_MAX_ENUM
                         : text == "msb" ? SMC_BYTE_ORDER_MSB_FIRST
                                         : SMC_BYTE_ORDER_LSB_FIRST));
    if (is_order) {
        FUZZ_CHECK(smc_convert::byte_order_word(order) == text);
    }

    using smc_convert::key_order_status;
    smc_convert::key_order parsed{};
    const key_order_status status = smc_convert::parse_key_order(text, &parsed);
    std::size_t equals = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        equals = text[i] == '=' ? i : equals;
    }
    if (equals == text.size()) {
        FUZZ_CHECK(status == key_order_status::no_equals);
        return;
    }
    FUZZ_CHECK(parsed.key.data() == text.data() && parsed.key.size() == equals);
    FUZZ_CHECK(parsed.word.data() == text.data() + equals + 1 && inside(parsed.word, text) &&
               parsed.word.size() == text.size() - equals - 1);
    const std::string_view word = text.substr(equals + 1);
    const key_order_status expected =
        !is_key_text(text.substr(0, equals)) ? key_order_status::bad_key
        : word == "msb" || word == "lsb"     ? key_order_status::ok
                                             : key_order_status::bad_order;
    FUZZ_CHECK(status == expected);
    if (status == key_order_status::ok) {
        FUZZ_CHECK(parsed.order ==
                   (word == "msb" ? SMC_BYTE_ORDER_MSB_FIRST : SMC_BYTE_ORDER_LSB_FIRST));
    }
}

// The text of a ch8* value, and JSON strings: each reads back as what it
// was written from, in printable ASCII alone.
void check_escapes(std::string_view text) {
    const auto *const bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    exact_buffer hex(2 * text.size());
    const std::string_view digits = smc_convert::hex_string(bytes, text.size(), hex.data);
    FUZZ_CHECK(digits.data() == hex.data && digits.size() == 2 * text.size());
    if (!text.empty()) {
        exact_buffer again(text.size());
        FUZZ_CHECK(smc_convert::parse_bytes(digits, reinterpret_cast<std::uint8_t *>(again.data),
                                            text.size()) == static_cast<long>(text.size()));
        FUZZ_CHECK(std::memcmp(again.data, text.data(), text.size()) == 0);
    }

    const auto printable = [](char c) { return c >= ' ' && c <= '~'; };
    exact_buffer c_out(4 * text.size());
    const std::string_view c_text = smc_convert::c_text(bytes, text.size(), c_out.data);
    FUZZ_CHECK(c_text.data() == c_out.data && c_text.size() <= 4 * text.size());
    std::string unescaped;
    for (std::size_t i = 0; i < c_text.size(); ++i) {
        FUZZ_CHECK(printable(c_text[i]));
        if (c_text[i] != '\\') {
            unescaped.push_back(c_text[i]);
            continue;
        }
        FUZZ_CHECK(i + 1 < c_text.size());
        if (c_text[i + 1] == '\\') {
            unescaped.push_back('\\');
            ++i;
            continue;
        }
        FUZZ_CHECK(c_text[i + 1] == 'x' && i + 3 < c_text.size());
        const int high = hex_digit(c_text[i + 2]);
        const int low = hex_digit(c_text[i + 3]);
        // Uppercase digits, as smc_convert writes every hexadecimal digit.
        FUZZ_CHECK(high >= 0 && low >= 0 &&
                   c_text.substr(i + 2, 2).find_first_of("abcdef") == std::string_view::npos);
        const char byte = static_cast<char>(high << 4 | low);
        // Only what cannot stand for itself is escaped.
        FUZZ_CHECK(!printable(byte) && byte != '\0');
        unescaped.push_back(byte);
        i += 3;
    }
    FUZZ_CHECK(unescaped == text.substr(0, text.find('\0')));

    exact_buffer json(smc_convert::json_escape_capacity(text.size()));
    const std::string_view escaped = smc_convert::json_escape(text, json.data);
    FUZZ_CHECK(escaped.data() == json.data &&
               escaped.size() <= smc_convert::json_escape_capacity(text.size()));
    std::string decoded;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        // RFC 8259: no quote, no backslash but in an escape, no control
        // character; and ASCII alone, whatever the text held.
        FUZZ_CHECK(printable(escaped[i]) && escaped[i] != '"');
        if (escaped[i] != '\\') {
            decoded.push_back(escaped[i]);
            continue;
        }
        FUZZ_CHECK(i + 1 < escaped.size());
        const char kind = escaped[i + 1];
        if (kind == '"' || kind == '\\') {
            decoded.push_back(kind);
            ++i;
            continue;
        }
        FUZZ_CHECK(kind == 'u' && i + 5 < escaped.size() && escaped[i + 2] == '0' &&
                   escaped[i + 3] == '0');
        const int high = hex_digit(escaped[i + 4]);
        const int low = hex_digit(escaped[i + 5]);
        FUZZ_CHECK(high >= 0 && low >= 0);
        const char byte = static_cast<char>(high << 4 | low);
        FUZZ_CHECK(!printable(byte));
        decoded.push_back(byte);
        i += 5;
    }
    FUZZ_CHECK(decoded == text);
}

void check_hex_output(std::uint64_t raw) {
    exact_buffer out(smc_convert::decimal_capacity);
    for (std::size_t count = 1; count <= 8; ++count) {
        const std::uint64_t masked =
            count == 8 ? raw : raw & ((std::uint64_t{1} << (8 * count)) - 1);
        const std::string_view text = smc_convert::hex_number(masked, count, out.data);
        FUZZ_CHECK(text.size() == 2 + 2 * count && text.substr(0, 2) == "0x");
        FUZZ_CHECK(text.find_first_not_of("0123456789ABCDEF", 2) == std::string_view::npos);
        std::uint64_t back = 0;
        FUZZ_CHECK(smc_convert::parse_hex_number(text, 2 * count, &back) && back == masked);
    }
}

} // namespace

// The usual numeric lines' quick way reads a line as the dump reader does.
// The reader first, which keeps the line's type, so that the quick way can
// find it. The types kept are forgotten first: the reader keeps only the
// first few dozen a run names, and the fuzzer names that many in its first
// moments, after which no numeric type new to them would take the quick way.
void check_number_line(std::string_view line) {
    static const smc_convert::read_options options{};
    static smc_convert::dump_key key;
    smc_convert::forget_dump_types();
    key = smc_convert::dump_key{};
    const smc_convert::dump_problem problem = smc_convert::parse_dump_key(options, line, &key);
    smc_convert::number_line number{};
    if (!smc_convert::read_number_line(options, line, &number)) {
        return;
    }
    FUZZ_CHECK(problem == smc_convert::dump_problem::none &&
               key.kind == smc_convert::key_kind::number);
    FUZZ_CHECK(std::string_view(number.key, smc_convert::key_length) == key.fields.key &&
               number.facts->name == key.fields.type);
    FUZZ_CHECK(number.facts->type == key.facts.type &&
               number.facts->least_significant_first == key.facts.least_significant_first);
    FUZZ_CHECK(key.count == number.facts->size &&
               std::memcmp(number.bytes, key.bytes, key.count) == 0 && number.raw == key.raw);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::size_t length = size < max_text ? size : max_text;
    exact_buffer copy(length);
    if (length > 0) {
        std::memcpy(copy.data, data, length);
    }
    const std::string_view text(copy.data, length);
    check_hex_number(text);
    check_bytes(text);
    check_dump_line(text);
    check_number_line(text);
    check_words(text);
    check_key_order(text);
    check_escapes(text);

    const auto at = [data, size](std::size_t i) -> std::uint64_t { return i < size ? data[i] : 0; };
    std::uint32_t float_bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        float_bits |= static_cast<std::uint32_t>(at(i) << (8 * i));
    }
    check_shortest_float(std::bit_cast<float>(float_bits));

    std::uint64_t word = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        word |= at(4 + i) << (8 * i);
    }
    check_hex_output(word);
    // 53 significant bits at most, so that the double is exact, shifted to
    // reach up to 2^63: the ioft values and the next one beyond.
    const std::uint64_t shift = at(12);
    const std::uint64_t magnitude = shift == 0xFF ? two_to_63 : (word >> 11) << (shift % 11);
    check_exact_decimal(magnitude, (word & 1) != 0);
    return 0;
}
