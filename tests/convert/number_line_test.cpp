// SPDX-License-Identifier: MIT
// The usual lines of numeric keys take a quick way (read_number_line) past
// the dump reader; every line it takes must read as the long way
// (parse_dump_key) reads it: the same key, type, order, bytes and raw
// value. Each character of a few usual lines, set to each byte at the
// edges of what the layouts allow, must keep the two ways together, and
// the lines that only the long way may read (a type new to the run, an
// --order for the key) must take it.

#include "../check.h"
#include "../shown_text.h"

#include "dump.h"
#include "number_lines.h"

#include <smc_format.h>

#include <cstring>
#include <string>
#include <string_view>

namespace {

using smc_convert::dump_key;
using smc_convert::dump_problem;
using smc_convert::number_line;
using smc_convert::read_options;

// Whether the quick way took `line`; when it did, the long way must have
// read the same key.
bool check_same_number(const read_options &options, std::string_view line) {
    // The quick way first: the long way keeps the types it looks up.
    number_line quick{};
    const bool quickly = smc_convert::read_number_line(options, line, &quick);
    static dump_key long_way;
    long_way = dump_key{};
    const dump_problem problem = smc_convert::parse_dump_key(options, line, &long_way);
    if (!quickly) {
        return false;
    }
    const std::string text = shown_text(line);
    [&] {
        CHECK(problem == dump_problem::none && long_way.kind == smc_convert::key_kind::number,
              "'%s': the quick way read a number, the long way problem %d, kind %d", text.c_str(),
              static_cast<int>(problem), static_cast<int>(long_way.kind));
        CHECK(std::string_view(quick.key, smc_convert::key_length) == long_way.fields.key,
              "'%s': key", text.c_str());
        CHECK(quick.facts->name == long_way.fields.type, "'%s': type", text.c_str());
        CHECK(quick.facts->type == long_way.facts.type &&
                  quick.facts->size == long_way.facts.size &&
                  quick.facts->least_significant_first == long_way.facts.least_significant_first &&
                  quick.facts->order == long_way.facts.order,
              "'%s': type or order", text.c_str());
        CHECK(long_way.count == quick.facts->size &&
                  std::memcmp(quick.bytes, long_way.bytes, long_way.count) == 0,
              "'%s': bytes", text.c_str());
        CHECK(quick.raw == long_way.raw, "'%s': raw 0x%llX, the long way 0x%llX", text.c_str(),
              static_cast<unsigned long long>(quick.raw),
              static_cast<unsigned long long>(long_way.raw));
    }();
    return true;
}

// A run that has named each numeric type, as types are found the quick way
// only once a line has named them.
void name_every_numeric_type(const read_options &options) {
    smc_convert::forget_dump_types();
    for (std::size_t index = 0; index < SMC_VALUE_TYPE_COUNT; ++index) {
        const smc_value_type type = smc_value_type_at(index);
        std::string line = std::string("AAAA ") + smc_value_type_code(type) + " ";
        for (std::size_t i = 0; i < smc_value_type_size(type); ++i) {
            line += i == 0 ? "00" : " 00";
        }
        dump_key key{};
        smc_convert::parse_dump_key(options, line, &key);
    }
}

constexpr std::string_view usual_lines[] = {
    "TC0P flt  00 00 80 3F",
    "TC0P sp78 3a 80",
    "F0Ac fpe2 1F 40",
    "B0AV ui16 2E E0",
    "#KEY ui32 00 00 01 2C",
    "MSLD ui8  01",
    "FS!D flag 01",
    "TB0T si16 FF 9C",
    "PSTR ioft 00 00 00 00 00 80 3E 00",
    "TC0P  [sp78]  (bytes 3A 80)",
    "TC0P  [flt ]  1.5 (bytes 00 00 C0 3F)",
    "MSLD  [ui8 ]  1 (bytes 01)",
    "PSTR  [ioft]  62.5 (bytes 00 00 00 00 00 80 3E 00)",
};

void test_usual_lines_read_the_same() {
    const read_options options{};
    name_every_numeric_type(options);
    for (const std::string_view line : usual_lines) {
        CHECK(check_same_number(options, line), "'%s': not read the quick way",
              std::string(line).c_str());
    }
}

// Each character changed to each byte at the edges of the ranges the
// layouts allow: hexadecimal digits, blanks, brackets, printable ASCII.
void test_each_character_changed() {
    const read_options options{};
    name_every_numeric_type(options);
    constexpr unsigned char edges[] = {0x00, 0x09, 0x0A, 0x0D, 0x1F, 0x20, 0x21, 0x22, 0x28, 0x29,
                                       0x2F, 0x30, 0x39, 0x3A, 0x40, 0x41, 0x46, 0x47, 0x5B, 0x5C,
                                       0x5D, 0x60, 0x61, 0x66, 0x67, 0x7E, 0x7F, 0x80, 0xA0, 0xFF};
    for (const std::string_view usual : usual_lines) {
        for (std::size_t at = 0; at < usual.size(); ++at) {
            for (const unsigned char edge : edges) {
                std::string changed(usual);
                changed[at] = static_cast<char>(edge);
                check_same_number(options, changed);
                // A character taken out or put in: the bytes no longer
                // where the type's size puts them.
                check_same_number(options, std::string(usual).erase(at, 1));
                check_same_number(options,
                                  std::string(usual).insert(at, 1, static_cast<char>(edge)));
            }
        }
    }
}

// Lines that look usual but read otherwise, each as the long way reads it.
void test_near_misses() {
    const read_options options{};
    name_every_numeric_type(options);
    constexpr std::string_view lines[] = {
        "TC0P sp78 3a80",                         // one group of digits
        "TC0P sp78 3a 80 00",                     // more bytes than the type's
        "TC0P sp78 3a",                           // fewer
        "TC0P flt 00 00 80 3F",                   // one blank after a type of three
        "TC0P flt\t 00 00 80 3F",                 // a tab
        "TC0P SP78 3a 80",                        // a type that is none
        "TC0P  [sp78]  (bytes 3a 80) ",           // a blank after (trimmed by the reader)
        "TC0P  [sp78]  (x) (bytes 3A 80)",        // parentheses in the value
        "TC0P  [sp78]  (bytes 11) (bytes 3A 80)", // a value like the bytes
        "TC0P  [sp78]  58.5(bytes 3A 80)",        // no blank before the bytes
        "TC0P  [sp78]  (bytes  3A 80)",           // two blanks inside
        "TC0P  [sp78]  no data",                  // no bytes at all
        "TC0P  [sp78] (bytes 3A 80)",             // one blank after the type
        "[TC0P] type [sp78] 73703738 len [ 2] attr [D4] -> 3A80",
    };
    for (const std::string_view line : lines) {
        check_same_number(options, line);
    }
}

// A type that no earlier line named, and a key that --order names, take
// the long way, which reads and warns as it always did.
void test_lines_left_to_the_long_way() {
    read_options options{};
    smc_convert::forget_dump_types();
    CHECK(!check_same_number(options, "TC0P sp78 3A 80"),
          "the first line with a type went the quick way");
    CHECK(check_same_number(options, "TC0P sp78 3A 80"), "the second did not");
    CHECK(smc_convert::add_key_order(options, "TC0P=lsb") == 0, "--order TC0P=lsb refused");
    CHECK(!check_same_number(options, "TC0P sp78 3A 80"),
          "a key that --order names went the quick way");
    CHECK(check_same_number(options, "TC0Q sp78 3A 80"), "a key that it does not name did not");
}

} // namespace

int main() {
    test_usual_lines_read_the_same();
    test_each_character_changed();
    test_near_misses();
    test_lines_left_to_the_long_way();
    return check_status();
}
