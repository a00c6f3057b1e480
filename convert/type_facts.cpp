// SPDX-License-Identifier: MIT
// A value type as a run reads and writes it: see type_facts.h.

#include "type_facts.h"

#include <smc_format.h>

#include <cstdint>
#include <cstring>
#include <string_view>

namespace smc_convert {

std::string_view without_trailing_blanks(std::string_view code) {
    while (!code.empty() && code.back() == ' ') {
        code.remove_suffix(1);
    }
    return code;
}

// Takes the bytes in `order`, or in the type's own order for
// SMC_BYTE_ORDER_OF_TYPE.
void set_order(type_facts &facts, smc_byte_order order) {
    facts.order = order;
    const smc_byte_order used =
        order != SMC_BYTE_ORDER_OF_TYPE ? order : smc_value_type_byte_order(facts.type);
    facts.least_significant_first = used == SMC_BYTE_ORDER_LSB_FIRST;
}

// What printing and reading need of `type`, a type the library knows.
void describe_type(smc_value_type type, type_facts *facts) {
    facts->type = type;
    const char *const code_text = smc_value_type_code(type);
    std::memcpy(facts->code, code_text, sizeof facts->code);
    facts->name = without_trailing_blanks(code_text);
    facts->size = smc_value_type_size(type);
    facts->fraction_bits = smc_value_type_fraction_bits(type);
    facts->is_signed = smc_value_type_is_signed(type) != 0;
    set_order(*facts, facts->order);
}

// The type a code names, with what printing and reading need of it.
bool find_type(std::string_view code, type_facts *facts) {
    // A NUL would end the code early: "flt\0" from a dump is no type.
    char terminated[8] = {};
    if (code.size() >= sizeof terminated || code.find('\0') != std::string_view::npos) {
        return false;
    }
    std::memcpy(terminated, code.data(), code.size());
    smc_value_type type = 0;
    if (smc_value_type_parse(terminated, &type) == 0) {
        return false;
    }
    describe_type(type, facts);
    return true;
}

} // namespace smc_convert
