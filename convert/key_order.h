/* SPDX-License-Identifier: MIT */
// Keys and byte orders as the command line gives them: a key's four
// characters, msb and lsb, and read's KEY=msb and KEY=lsb.

#ifndef SMC_CONVERT_KEY_ORDER_H
#define SMC_CONVERT_KEY_ORDER_H

#include <smc_format.h>

#include <string_view>

namespace smc_convert {

// A key: four printable characters other than blanks ("TC0P", "#KEY").
bool is_key(std::string_view text);

// A key as listings give it: four printable characters, blanks only at the
// end ("FS! ").
constexpr bool is_padded_key(std::string_view text) {
    if (text.size() != 4 || text[0] == ' ') {
        return false;
    }
    bool ended = false;
    for (const char c : text) {
        if (c < ' ' || c > '~' || (ended && c != ' ')) {
            return false;
        }
        ended = c == ' ';
    }
    return true;
}

// "msb" or "lsb", exactly, as SMC_BYTE_ORDER_MSB_FIRST or _LSB_FIRST.
bool parse_byte_order(std::string_view word, smc_byte_order *order);

// The order's word, "msb" or "lsb"; "" for any other order.
std::string_view byte_order_word(smc_byte_order order);

// A read --order argument, KEY=msb or KEY=lsb: KEY is what comes before the
// last '=', so that a key may hold '=' itself ("A=BC=lsb").
enum class key_order_status {
    ok,
    no_equals, // no '=' at all
    bad_key,   // what comes before the last '=' is no key (see is_padded_key)
    bad_order  // what follows it is neither msb nor lsb
};
struct key_order {
    std::string_view key;
    std::string_view word; // what follows the last '=', for messages
    smc_byte_order order;
};
key_order_status parse_key_order(std::string_view text, key_order *parsed);

} // namespace smc_convert

#endif // SMC_CONVERT_KEY_ORDER_H
