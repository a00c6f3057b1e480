// SPDX-License-Identifier: MIT
// The usual dump lines take a quick way that checks a key's and a type's
// characters a word at a time; a line with a blank in front takes the long
// way, which checks each by itself. Every character of the key and the
// type, set to each byte at the edges of the ranges they allow, must split
// the same both ways.

#include "../check.h"
#include "../shown_text.h"

#include "dump.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

struct split {
    smc_convert::dump_problem problem;
    smc_convert::dump_line fields;
    std::uint8_t bytes[smc_convert::max_dump_bytes];
    std::size_t count;
};

void split_line(std::string_view line, split *into) {
    *into = split{};
    into->problem = smc_convert::split_dump_line(line, &into->fields, into->bytes, &into->count);
}

void check_same_split(const std::string &line) {
    static split quick;
    static split long_way;
    split_line(line, &quick);
    const std::string blank_first = " " + line;
    split_line(blank_first, &long_way);
    const auto shown = [&line] { return shown_text(line); };
    CHECK(quick.problem == long_way.problem, "'%s': problem %d, the long way %d", shown().c_str(),
          static_cast<int>(quick.problem), static_cast<int>(long_way.problem));
    if (quick.problem != smc_convert::dump_problem::none) {
        return;
    }
    CHECK(quick.fields.layout == long_way.fields.layout, "'%s': layout", shown().c_str());
    CHECK(quick.fields.key == long_way.fields.key, "'%s': key", shown().c_str());
    CHECK(quick.fields.type == long_way.fields.type, "'%s': type", shown().c_str());
    CHECK(quick.fields.bytes == long_way.fields.bytes, "'%s': bytes' text", shown().c_str());
    CHECK(quick.count == long_way.count &&
              std::memcmp(quick.bytes, long_way.bytes, quick.count) == 0,
          "'%s': bytes", shown().c_str());
}

void test_key_and_type_characters() {
    // The line, and where its key's and type's characters are.
    struct usual_line {
        std::string_view text;
        std::size_t key;
        std::size_t type;
        std::size_t type_length;
    };
    constexpr usual_line lines[] = {
        {"ABCD flt  00 00 80 3F", 0, 5, 4},
        {"ABCD sp78 3A 80", 0, 5, 4},
        {"ABCD  [sp78]  (bytes 3A 80)", 0, 7, 4},
        {"ABCD  [flt ]  1.5 (bytes 00 00 C0 3F)", 0, 7, 4},
    };
    constexpr unsigned char edges[] = {0x00, 0x09, 0x0A, 0x1F, 0x20, 0x21, 0x22, 0x28, 0x5B,
                                       0x5D, 0x7E, 0x7F, 0x80, 0x81, 0xA0, 0xFE, 0xFF};
    for (const usual_line &line : lines) {
        check_same_split(std::string(line.text));
        for (std::size_t i = 0; i < 4 + line.type_length; ++i) {
            const std::size_t at = i < 4 ? line.key + i : line.type + i - 4;
            for (const unsigned char edge : edges) {
                std::string changed(line.text);
                changed[at] = static_cast<char>(edge);
                check_same_split(changed);
                // Two at once: a borrow or carry from one must not hide
                // the other.
                std::string both = changed;
                both[i < 4 ? line.type : line.key] = static_cast<char>(0x7F);
                check_same_split(both);
            }
        }
    }
}

} // namespace

int main() {
    test_key_and_type_characters();
    return check_status();
}
