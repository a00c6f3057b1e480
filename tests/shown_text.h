/* SPDX-License-Identifier: MIT */
// A text as a test's message shows it: printable ASCII as it is, any other
// byte as \xHH, so that a line of any bytes prints as one line.

#ifndef SMC_TESTS_SHOWN_TEXT_H
#define SMC_TESTS_SHOWN_TEXT_H

#include <cstdio>
#include <string>
#include <string_view>

inline std::string shown_text(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        }
    }
    return shown;
}

#endif // SMC_TESTS_SHOWN_TEXT_H
