/* SPDX-License-Identifier: MIT */
// Texts escaped for where they go: a ch8* value's bytes as text, and any
// text as the contents of a JSON string.

#ifndef SMC_CONVERT_ESCAPING_H
#define SMC_CONVERT_ESCAPING_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace smc_convert {

// The text of a ch8* value: its bytes up to the first NUL, printable ASCII
// as it is but for the backslash, written \\, and every other byte as
// \xHH (uppercase digits). `out` has room for 4 x count characters.
std::string_view c_text(const std::uint8_t *bytes, std::size_t count, char *out);

// `text` escaped as a JSON string's contents (RFC 8259), without the
// quotes: " and \ after a backslash, control characters and DEL as
// \u00XX, and every byte from 0x80 on as \u00XX too, so that the result is
// ASCII whatever `text` holds. `out` has room for 6 x size characters.
constexpr std::size_t json_escape_capacity(std::size_t size) { return 6 * size; }
std::string_view json_escape(std::string_view text, char *out);

} // namespace smc_convert

#endif // SMC_CONVERT_ESCAPING_H
