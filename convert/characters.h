/* SPDX-License-Identifier: MIT */
// The characters and blanks that every reader of smc_convert's texts
// looks for.

#ifndef SMC_CONVERT_CHARACTERS_H
#define SMC_CONVERT_CHARACTERS_H

#include <cstddef>
#include <cstring>
#include <string_view>

namespace smc_convert {

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The blanks around values and between a dump line's fields.
constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

inline std::string_view trim_blanks(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && is_blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Whether `text` begins with `prefix`: std::string_view::starts_with goes
// through substr, whose range check brings in the C++ runtime where it is
// not inlined (at -O0).
constexpr bool begins_with(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::string_view(text.data(), prefix.size()) == prefix;
}

// Copies the characters of a string literal, without its terminator, to
// `to`: a fixed-size copy, which compilers turn into a move or two.
template <std::size_t size> void copy_characters(char *to, const char (&text)[size]) {
    std::memcpy(to, text, size - 1);
}

} // namespace smc_convert

#endif // SMC_CONVERT_CHARACTERS_H
