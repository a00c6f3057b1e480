// SPDX-License-Identifier: MIT
// The fields of read's lines: see field_writing.h. Here is the escaping of
// the texts that need it, which few do.

#include "field_writing.h"

#include <string_view>

namespace smc_convert {

// `prefix` and `text` as one field, between quotes where it needs them.
char *append_csv_text(char *to, std::string_view prefix, std::string_view text) {
    unsigned plain = 1;
    for (const char c : text) {
        plain &= csv_plain[static_cast<unsigned char>(c)];
    }
    if (plain != 0) {
        return append(append(to, prefix), text);
    }
    *to++ = '"';
    to = append(to, prefix);
    for (const char c : text) {
        if (c == '"') {
            *to++ = '"';
        }
        *to++ = c;
    }
    *to++ = '"';
    return to;
}

char *escape_label_value(char *to, std::string_view text) {
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            *to++ = '\\';
            *to++ = c;
        } else if (c == '\n') {
            *to++ = '\\';
            *to++ = 'n';
        } else {
            *to++ = c;
        }
    }
    return to;
}

} // namespace smc_convert
