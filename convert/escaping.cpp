// SPDX-License-Identifier: MIT
// Texts escaped for where they go: see escaping.h.

#include "escaping.h"

#include "hex.h"

#include <cstdint>
#include <string_view>

namespace smc_convert {

// Both functions here append to the caller's buffer without checking its room and add no closing
// NUL; the view they return points into that buffer.
std::string_view c_text(const std::uint8_t *bytes, std::size_t count, char *out) {
    std::size_t length = 0;
    // The count is tested first, so a value without a NUL ends at its last byte.
    for (std::size_t i = 0; i < count && bytes[i] != 0; ++i) {
        const std::uint8_t byte = bytes[i];
        if (byte == '\\') {
            out[length++] = '\\';
            out[length++] = '\\';
        } else if (byte >= 0x20 && byte < 0x7F) {
            out[length++] = static_cast<char>(byte);
        } else {
            out[length++] = '\\';
            out[length++] = 'x';
            // High digit first: byte 0x1B becomes \x1B.
            out[length++] = upper_hex_digits[byte >> 4];
            out[length++] = upper_hex_digits[byte & 0xF];
        }
    }
    return {out, length};
}

std::string_view json_escape(std::string_view text, char *out) {
    std::size_t length = 0;
    for (const char c : text) {
        // Where char is signed, a byte from 0x80 on would be negative and index before the digit
        // table.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out[length++] = '\\';
            out[length++] = c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            out[length++] = c;
        } else {
            for (const char e : {'\\', 'u', '0', '0'}) {
                out[length++] = e;
            }
            out[length++] = upper_hex_digits[byte >> 4];
            out[length++] = upper_hex_digits[byte & 0xF];
        }
    }
    return {out, length};
}

} // namespace smc_convert
