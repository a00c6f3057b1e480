/* SPDX-License-Identifier: MIT */
// Bytes given as text (an argument or a line), read with the messages for
// text that is no bytes and for bytes that are not the type's size.

#ifndef SMC_CONVERT_BYTES_TEXT_H
#define SMC_CONVERT_BYTES_TEXT_H

#include "hex.h"
#include "messages.h"
#include "status.h"
#include "type_facts.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace smc_convert {

// Reports bytes that are not bytes: "'TEXT': not bytes: ...".
void put_not_bytes(std::string_view text, const origin &from);

// The bytes of `text` into `bytes`, their count into *count; or a message
// naming the text, and status_usage.
template <std::size_t capacity>
int read_bytes(std::string_view text, const origin &from, std::uint8_t (&bytes)[capacity],
               long *count) {
    *count = parse_bytes(text, bytes, sizeof bytes);
    if (*count < 0) {
        put_not_bytes(text, from);
        return status_usage;
    }
    return status_ok;
}

// "N bytes, but TYPE takes M" and a line end.
void put_size_mismatch(const type_facts &facts, long count);

// The raw value of `count` bytes; or, when that is not the type's size, a
// message naming `subject` and the size, and status_usage.
inline int raw_of_read_bytes(const type_facts &facts, const std::uint8_t *bytes, long count,
                             std::string_view subject, const origin &from, std::uint64_t *raw) {
    if (count != static_cast<long>(facts.size)) {
        begin_quoted_message(from, subject);
        put_size_mismatch(facts, count);
        return status_usage;
    }
    *raw = raw_of_bytes(facts, bytes);
    return status_ok;
}

} // namespace smc_convert

#endif // SMC_CONVERT_BYTES_TEXT_H
