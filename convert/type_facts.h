/* SPDX-License-Identifier: MIT */
// A value type as a run reads and writes it: what the library tells of the
// type, and the byte order its bytes come in.

#ifndef SMC_CONVERT_TYPE_FACTS_H
#define SMC_CONVERT_TYPE_FACTS_H

#include <smc_format.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace smc_convert {

struct type_facts {
    smc_value_type type;
    std::string_view name; // its code without trailing blanks, for messages
    std::size_t size;
    unsigned fraction_bits; // Y of a value's integer over 2^Y; not for flt
    bool is_signed;
    smc_byte_order order;         // of the bytes; the type's own unless --order says
    bool least_significant_first; // the order the bytes are read and written in
    char code[4];                 // the code as the SMC writes it, without a terminator
};

// Takes the bytes in `order`, or in the type's own order for
// SMC_BYTE_ORDER_OF_TYPE.
void set_order(type_facts &facts, smc_byte_order order);

// What printing and reading need of `type`, a type the library knows.
void describe_type(smc_value_type type, type_facts *facts);

// The type a code names, with what printing and reading need of it.
bool find_type(std::string_view code, type_facts *facts);

inline bool is_float(const type_facts &facts) { return facts.type == SMC_TYPE_FLT; }

// A type's code without its trailing blanks ("flt " as "flt").
std::string_view without_trailing_blanks(std::string_view code);

// The order the bytes are read and written in, resolved: MSB or LSB first.
inline smc_byte_order resolved_order(const type_facts &facts) {
    return facts.least_significant_first ? SMC_BYTE_ORDER_LSB_FIRST : SMC_BYTE_ORDER_MSB_FIRST;
}

// The raw value of the type's size of `bytes` in the run's order, and the
// bytes of a raw value, as the library assembles them, from the size and
// the order alone.
inline std::uint64_t raw_of_bytes(const type_facts &facts, const std::uint8_t *bytes) {
    std::uint64_t raw = 0;
    smc_raw_from_bytes_sized(resolved_order(facts), bytes, facts.size, &raw);
    return raw;
}

inline void bytes_of_raw(const type_facts &facts, std::uint64_t raw, std::uint8_t *bytes) {
    smc_raw_to_bytes_sized(resolved_order(facts), raw, bytes, facts.size);
}

} // namespace smc_convert

#endif // SMC_CONVERT_TYPE_FACTS_H
