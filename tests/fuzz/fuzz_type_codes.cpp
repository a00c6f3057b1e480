// SPDX-License-Identifier: MIT
// Fuzzes the readers of type codes: smc_value_type_parse and
// smc_fixed_format_parse on any string, smc_value_type_from_fourcc and
// smc_fixed_format_from_fourcc on any word, smc_value_type_code and
// smc_value_type_size on any type value, all judged against the table of
// known types.
//
// The input is the string (up to its first NUL, if any), and also a series
// of words: each four bytes of it, the first in the most significant byte,
// taken both as a four-character code and as a type value.

#include "fuzz_check.h"
#include "known_types.h"

#include <smc_format.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// No type's value: refusals must leave it where it was.
constexpr smc_value_type canary_type = 0xA5A5A5A5;
constexpr auto canary_format = static_cast<smc_fixed_format>(0x5A5A5A5A);

// A code as the SMC writes it, or without its trailing blanks.
bool names(const fuzz::known_type &known, const char *text) {
    if (std::strcmp(text, known.code) == 0) {
        return true;
    }
    std::size_t length = 4;
    while (length > 0 && known.code[length - 1] == ' ') {
        --length;
    }
    return length < 4 && std::strlen(text) == length && std::strncmp(text, known.code, length) == 0;
}

const fuzz::known_type *named_by(const char *text) {
    for (const fuzz::known_type &known : fuzz::known_types) {
        if (names(known, text)) {
            return &known;
        }
    }
    return nullptr;
}

const fuzz::known_type *with_fourcc(std::uint32_t word) {
    for (const fuzz::known_type &known : fuzz::known_types) {
        if (fuzz::fourcc_of(known.code) == word) {
            return &known;
        }
    }
    return nullptr;
}

// What every accepted type must be: a four-character code that parses back
// to it, and a size of 1, 2, 4 or 8 bytes, both as the table has them.
void check_accepted_type(smc_value_type type, const fuzz::known_type &expected) {
    FUZZ_CHECK(type == expected.type);
    const char *const code = smc_value_type_code(type);
    FUZZ_CHECK(code != nullptr);
    FUZZ_CHECK(std::strlen(code) == 4);
    FUZZ_CHECK(std::strcmp(code, expected.code) == 0);
    smc_value_type again = canary_type;
    FUZZ_CHECK(smc_value_type_parse(code, &again) == 1);
    FUZZ_CHECK(again == type);
    again = canary_type;
    FUZZ_CHECK(smc_value_type_from_fourcc(fuzz::fourcc_of(code), &again) == 1);
    FUZZ_CHECK(again == type);
    const std::size_t size = smc_value_type_size(type);
    FUZZ_CHECK(size == 1 || size == 2 || size == 4 || size == 8);
    FUZZ_CHECK(size == expected.size);
}

void check_text(const char *text) {
    const fuzz::known_type *const expected = named_by(text);

    smc_value_type type = canary_type;
    const int accepted = smc_value_type_parse(text, &type);
    FUZZ_CHECK(accepted == (expected != nullptr ? 1 : 0));
    FUZZ_CHECK(smc_value_type_parse(text, nullptr) == accepted);
    if (accepted != 0) {
        check_accepted_type(type, *expected);
    } else {
        FUZZ_CHECK(type == canary_type);
    }

    // The family's parser takes exactly the family's codes among them.
    smc_fixed_format format = canary_format;
    const int fixed = smc_fixed_format_parse(text, &format);
    const bool family = expected != nullptr && expected->how == fuzz::kind::family;
    FUZZ_CHECK(fixed == (family ? 1 : 0));
    FUZZ_CHECK(smc_fixed_format_parse(text, nullptr) == fixed);
    if (fixed != 0) {
        FUZZ_CHECK(static_cast<smc_value_type>(format) == type);
    } else {
        FUZZ_CHECK(format == canary_format);
    }
}

void check_word(std::uint32_t word) {
    // As a four-character code: all four characters count.
    const fuzz::known_type *const expected = with_fourcc(word);
    smc_value_type type = canary_type;
    const int accepted = smc_value_type_from_fourcc(word, &type);
    FUZZ_CHECK(accepted == (expected != nullptr ? 1 : 0));
    FUZZ_CHECK(smc_value_type_from_fourcc(word, nullptr) == accepted);
    if (accepted != 0) {
        check_accepted_type(type, *expected);
    } else {
        FUZZ_CHECK(type == canary_type);
    }
    smc_fixed_format format = canary_format;
    const int fixed = smc_fixed_format_from_fourcc(word, &format);
    const bool family = expected != nullptr && expected->how == fuzz::kind::family;
    FUZZ_CHECK(fixed == (family ? 1 : 0));
    FUZZ_CHECK(smc_fixed_format_from_fourcc(word, nullptr) == fixed);
    if (fixed != 0) {
        FUZZ_CHECK(static_cast<smc_value_type>(format) == type);
    } else {
        FUZZ_CHECK(format == canary_format);
    }

    // As a type value: only the known ones have a code and a size.
    const fuzz::known_type *const known = fuzz::find_known(word);
    const char *const code = smc_value_type_code(word);
    if (known != nullptr) {
        check_accepted_type(word, *known);
    } else {
        FUZZ_CHECK(code == nullptr);
        FUZZ_CHECK(smc_value_type_size(word) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The string in a buffer of just its size and the terminator, so that a
    // read past the terminator is one that AddressSanitizer reports.
    auto *const text = static_cast<char *>(std::malloc(size + 1));
    FUZZ_CHECK(text != nullptr);
    if (size > 0) {
        std::memcpy(text, data, size);
    }
    text[size] = '\0';
    check_text(text);
    std::free(text);

    // The words, the last one completed with zero bytes.
    std::size_t at = 0;
    do {
        std::uint32_t word = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            word = word << 8 | (at + i < size ? data[at + i] : 0U);
        }
        check_word(word);
        at += 4;
    } while (at < size);
    return 0;
}
