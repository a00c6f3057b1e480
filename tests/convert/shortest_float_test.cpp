// SPDX-License-Identifier: MIT
// flt's decimals against the standard library's shortest round trip
// (std::to_chars): the same significant digits and exponent for every power
// of two, where a float's neighbours are unevenly spaced, their neighbours,
// the extremes and a fixed run of pseudo-random floats.

#include "../check.h"

#include "float_writing.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The significant digits (no leading or trailing zeros) and the decimal
// exponent of the first one, from either layout: 0.000001, 16777216,
// 1.2621775e-29.
struct normal_form {
    std::string digits;
    long exponent;
    bool operator==(const normal_form &) const = default;
};

normal_form normalized(std::string_view text) {
    if (!text.empty() && text[0] == '-') {
        text.remove_prefix(1);
    }
    long exponent = 0;
    const std::size_t e = text.find('e');
    if (e != std::string_view::npos) {
        exponent = std::strtol(std::string(text.substr(e + 1)).c_str(), nullptr, 10);
        text = text.substr(0, e);
    }
    const std::size_t point = text.find('.');
    const long integer_digits =
        static_cast<long>(point == std::string_view::npos ? text.size() : point);
    std::string digits;
    long first = -1; // position of the first nonzero digit among all digits
    long position = 0;
    for (const char c : text) {
        if (c == '.') {
            continue;
        }
        if (first < 0 && c != '0') {
            first = position;
        }
        if (first >= 0) {
            digits += c;
        }
        ++position;
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    return {digits, exponent + integer_digits - 1 - first};
}

std::uint64_t state = 0x5EED;
std::uint32_t next_random() { // splitmix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

void check_float(std::uint32_t bits) {
    const auto value = std::bit_cast<float>(bits);
    if (value != value || value == 0 || value - value != 0) {
        return; // NaN, zeros and infinities are written by name
    }
    char ours[smc_convert::decimal_capacity];
    const std::string_view written = smc_convert::shortest_float(value, ours);
    char theirs[64];
    const auto end =
        std::to_chars(theirs, theirs + sizeof theirs, value, std::chars_format::scientific).ptr;
    const normal_form expected = normalized(std::string_view(theirs, end - theirs));
    CHECK(normalized(written) == expected, "0x%08X: %.*s, expected %.*s",
          static_cast<unsigned>(bits), static_cast<int>(written.size()), written.data(),
          static_cast<int>(end - theirs), theirs);
    CHECK(std::strtof(std::string(written).c_str(), nullptr) == value,
          "0x%08X: %.*s does not read back", static_cast<unsigned>(bits),
          static_cast<int>(written.size()), written.data());
}

} // namespace

int main() {
    for (std::uint32_t exponent = 1; exponent < 255; ++exponent) {
        for (const std::uint32_t sign : {0U, 0x80000000U}) {
            const std::uint32_t power = sign | exponent << 23;
            check_float(power);
            check_float(power + 1);
            check_float(power - 1);
        }
    }
    for (const std::uint32_t bits : {0x00000001U, 0x007FFFFFU, 0x00800000U, 0x7F7FFFFFU,
                                     0x3DCCCCCDU, 0x41F00000U, 0x4B800000U}) {
        check_float(bits);
    }
    constexpr int random_floats = 20000;
    for (int i = 0; i < random_floats; ++i) {
        check_float(next_random());
    }
    return check_status();
}
