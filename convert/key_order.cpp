// SPDX-License-Identifier: MIT
// Keys and byte orders as the command line gives them: see key_order.h.

#include "key_order.h"

#include <smc_format.h>

#include <cstddef>
#include <string_view>

namespace smc_convert {

// Checks keys and turns msb and lsb into byte orders and back. parse_key_order splits its
// argument, then checks the key before the order word; the views it hands back point into the
// caller's text.
bool is_key(std::string_view text) {
    constexpr std::size_t key_length = 4;
    if (text.size() != key_length) {
        return false;
    }
    for (const char c : text) {
        // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
        // '~'.
        if (c <= ' ' || c > '~') {
            return false;
        }
    }
    return true;
}

bool parse_byte_order(std::string_view word, smc_byte_order *order) {
    if (word == "msb") {
        *order = SMC_BYTE_ORDER_MSB_FIRST;
        return true;
    }
    if (word == "lsb") {
        *order = SMC_BYTE_ORDER_LSB_FIRST;
        return true;
    }
    return false;
}

std::string_view byte_order_word(smc_byte_order order) {
    switch (order) {
    case SMC_BYTE_ORDER_MSB_FIRST:
        return "msb";
    case SMC_BYTE_ORDER_LSB_FIRST:
        return "lsb";
    case SMC_BYTE_ORDER_OF_TYPE:
    case SMC_BYTE_ORDER_MAX_ENUM:
        break;
    }
    return {};
}

key_order_status parse_key_order(std::string_view text, key_order *parsed) {
    // In "A=BC=lsb" equals is 4, which leaves "A=BC" as the key and "lsb" as the word.
    const std::size_t equals = text.rfind('=');
    if (equals == std::string_view::npos) {
        return key_order_status::no_equals;
    }
    // Both views are set before either check, so bad_key and bad_order still leave them for a
    // message; order is written only on ok.
    parsed->key = std::string_view(text.data(), equals);
    parsed->word = std::string_view(text.data() + equals + 1, text.size() - equals - 1);
    if (!is_padded_key(parsed->key)) {
        return key_order_status::bad_key;
    }
    return parse_byte_order(parsed->word, &parsed->order) ? key_order_status::ok
                                                          : key_order_status::bad_order;
}

} // namespace smc_convert
