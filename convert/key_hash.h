/* SPDX-License-Identifier: MIT */
// Where a table of keys puts a key: a hash of its four characters that
// input cannot aim at. Dumps come from anyone, and keys that a fixed hash
// puts into one run of slots are easy to list, which would make every
// lookup walk that run; so each run draws the hash's multiplier and addend
// at random (multiply-add-shift), which spreads any set of keys chosen
// without knowing them.

#ifndef SMC_CONVERT_KEY_HASH_H
#define SMC_CONVERT_KEY_HASH_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace smc_convert {

struct key_hash {
    std::uint64_t multiplier; // odd
    std::uint64_t addend;
};

// A hash drawn from the system's random source; where it has none, from
// what differs from run to run.
key_hash random_key_hash();

// A key's four characters as one number.
inline std::uint32_t key_name(std::string_view key) {
    std::uint32_t name = 0;
    std::memcpy(&name, key.data(), sizeof name);
    return name;
}

// The slot of `name` in a table of 2^table_bits slots, table_bits from 1
// to 63.
inline std::size_t slot_of_key_bits(const key_hash &hash, std::uint32_t name, int table_bits) {
    return static_cast<std::size_t>((name * hash.multiplier + hash.addend) >> (64 - table_bits));
}

// The slot of `name` in a table of `slot_count` slots, a power of two of
// at least 2.
inline std::size_t slot_of_key(const key_hash &hash, std::uint32_t name, std::size_t slot_count) {
    return slot_of_key_bits(hash, name, std::countr_zero(slot_count));
}

} // namespace smc_convert

#endif // SMC_CONVERT_KEY_HASH_H
