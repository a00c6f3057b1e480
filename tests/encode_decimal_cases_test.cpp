// SPDX-License-Identifier: MIT
// smc_value_encode_decimal against the shared table of cases that every
// layer runs (encode_decimal_cases.txt, named on the command line): the
// result, and the bytes stored or, where none are, the bytes left alone.

#include "check.h"

#include <smc_format.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Reads the table into memory, walks it line by line, and hands each line that is neither empty
// nor a # comment to check_case. That splits the line at its tabs into type code, byte order,
// text, result name and bytes, encodes the text and compares both outcomes. The fields are views
// into the table's contents, which must stay unchanged meanwhile. This filler goes into the output
// buffer before each call, so that bytes the encoder did not touch can be told from stored ones.
constexpr std::uint8_t canary = 0xA5;

struct named_result {
    const char *name;
    smc_encode_result result;
};

constexpr named_result results[] = {{"EXACT", SMC_ENCODE_EXACT},
                                    {"ROUNDED", SMC_ENCODE_ROUNDED},
                                    {"CLAMPED", SMC_ENCODE_CLAMPED},
                                    {"NOT_A_NUMBER", SMC_ENCODE_NOT_A_NUMBER},
                                    {"BAD_TEXT", SMC_ENCODE_BAD_TEXT}};

// Keeps empty fields, so a line with four tabs always gives five fields, and an empty text can be
// a case of its own. The views point into the caller's line.
std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (std::size_t tab = line.find('\t'); tab != std::string_view::npos;
         tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

// Takes uppercase digits only; a lowercase one gives -1, which the caller reports as bad bytes.
int hex_value(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Goes up only at the end of check_case, so main can tell whether a case was carried through.
std::size_t cases_checked = 0;

void check_case(std::size_t line_number, std::string_view line) {
    const std::vector<std::string_view> fields = fields_of(line);
    CHECK(fields.size() == 5, "line %zu: %zu fields, not 5", line_number, fields.size());
    const std::string code(fields[0]);
    smc_value_type type = 0;
    CHECK(smc_value_type_parse(code.c_str(), &type) == 1, "line %zu: no type %s", line_number,
          code.c_str());
    // The MAX_ENUM value stands for no match yet, so a misspelt order in the table is reported and
    // not run with some default. The expected result below starts the same way.
    smc_byte_order order = SMC_BYTE_ORDER_MAX_ENUM;
    if (fields[1] == "type") {
        order = SMC_BYTE_ORDER_OF_TYPE;
    } else if (fields[1] == "msb") {
        order = SMC_BYTE_ORDER_MSB_FIRST;
    } else if (fields[1] == "lsb") {
        order = SMC_BYTE_ORDER_LSB_FIRST;
    }
    CHECK(order != SMC_BYTE_ORDER_MAX_ENUM, "line %zu: no order", line_number);
    smc_encode_result expected = SMC_ENCODE_RESULT_MAX_ENUM;
    for (const named_result &named : results) {
        if (fields[3] == named.name) {
            expected = named.result;
        }
    }
    CHECK(expected != SMC_ENCODE_RESULT_MAX_ENUM, "line %zu: no result", line_number);
    const std::size_t size = smc_value_type_size(type);
    // A "-" in the last field leaves the filler in place, which makes the comparison at the end
    // demand that the encoder stored nothing.
    std::vector<std::uint8_t> expected_bytes(size, canary);
    if (fields[4] != "-") {
        CHECK(fields[4].size() == 2 * size, "line %zu: not %zu bytes", line_number, size);
        for (std::size_t i = 0; i < size; ++i) {
            const int high = hex_value(fields[4][2 * i]);
            const int low = hex_value(fields[4][2 * i + 1]);
            CHECK(high >= 0 && low >= 0, "line %zu: bad bytes", line_number);
            // Bytes are written in the order they have in memory, two digits each: 3A80 expects
            // 3A, then 80, whatever the byte order of the case.
            expected_bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
        }
    }

    // The text is copied into a buffer of its own length, with no NUL after it.
    const std::vector<char> text(fields[2].begin(), fields[2].end());
    std::vector<std::uint8_t> bytes(size, canary);
    const smc_encode_result result =
        smc_value_encode_decimal(type, order, text.data(), text.size(), bytes.data(), size);
    CHECK(result == expected, "line %zu: %s %.*s gave result %d, not %.*s", line_number,
          code.c_str(), static_cast<int>(fields[2].size()), fields[2].data(),
          static_cast<int>(result), static_cast<int>(fields[3].size()), fields[3].data());
    CHECK(bytes == expected_bytes, "line %zu: %s %.*s stored other bytes", line_number,
          code.c_str(), static_cast<int>(fields[2].size()), fields[2].data());
    ++cases_checked;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: encode_decimal_cases_test CASES_FILE\n", stderr);
        return 2;
    }
    // Binary mode keeps the bytes as they are; a carriage return before a newline would stay in
    // the line's last field.
    std::FILE *file = std::fopen(argv[1], "rb");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    std::string contents;
    char buffer[4096];
    for (std::size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        contents.append(buffer, read);
    }
    std::fclose(file);
    std::size_t line_number = 0;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        // The last line may lack its newline and is still checked; start then moves past the end
        // and the loop stops.
        if (end == std::string::npos) {
            end = contents.size();
        }
        const std::string_view line(contents.data() + start, end - start);
        // Comments and empty lines are counted too, so a reported number is the line's place in
        // the file.
        ++line_number;
        if (!line.empty() && line[0] != '#') {
            check_case(line_number, line);
        }
        start = end + 1;
    }
    // A table that reads as empty checks nothing.
    if (cases_checked == 0 && check_failures == 0) {
        std::fprintf(stderr, "%s: no cases\n", argv[1]);
        return 1;
    }
    return check_status();
}
