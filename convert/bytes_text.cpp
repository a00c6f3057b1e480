// SPDX-License-Identifier: MIT
// Bytes given as text: see bytes_text.h.

#include "bytes_text.h"

#include "messages.h"
#include "type_facts.h"

#include <cstdio>
#include <string_view>

namespace smc_convert {

// Writes conversion errors to standard error; put_not_bytes starts its own message, while
// put_size_mismatch only finishes one that its caller has begun.
void put_not_bytes(std::string_view text, const origin &from) {
    begin_quoted_message(from, text);
    std::fputs("not bytes: expected two hexadecimal digits a byte, together or separated by "
               "blanks\n",
               stderr);
}

// The name is printed with an explicit length, so it needs no terminator; only a count of 1 drops
// the plural s.
void put_size_mismatch(const type_facts &facts, long count) {
    std::fprintf(stderr, "%ld byte%s, but %.*s takes %zu\n", count, count == 1 ? "" : "s",
                 static_cast<int>(facts.name.size()), facts.name.data(), facts.size);
}

} // namespace smc_convert
