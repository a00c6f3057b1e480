/* SPDX-License-Identifier: MIT */
// The keys that read has written Prometheus samples of: the text format
// takes one sample of a series, so a key that repeats one is a bad line,
// with a message that names both lines (and so is a key that there is no
// memory to check). An open-addressing table, at most half full, grown as
// the dump is read; its usual lookup inline, as every line of the format
// makes one.

#ifndef SMC_CONVERT_PROMETHEUS_SAMPLES_H
#define SMC_CONVERT_PROMETHEUS_SAMPLES_H

#include "key_hash.h"
#include "messages.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace smc_convert {

struct sample_slot {
    std::uint32_t name;
    long line; // 0: an empty slot
};

struct sample_table {
    sample_slot *slots;
    std::size_t slot_count; // a power of two, or 0
    std::size_t used;
    int table_bits; // of slot_count
    key_hash hash;
};
extern sample_table samples;

// Room for one more key; false, with a message, when there is no memory.
bool grow_samples(std::string_view key, const origin &from);

// The message for `key`, whose sample `slot` holds already; true.
bool put_repeated_sample(std::string_view key, const sample_slot &slot, const origin &from);

// Whether `key` (four characters) repeats a key of a sample written
// before; if not, it is remembered with the line at `from`.
inline bool repeats_a_prometheus_sample(std::string_view key, const origin &from) {
    if (2 * (samples.used + 1) > samples.slot_count && !grow_samples(key, from)) {
        return true;
    }
    const std::uint32_t name = key_name(key);
    const std::size_t mask = samples.slot_count - 1;
    std::size_t at = slot_of_key_bits(samples.hash, name, samples.table_bits);
    while (samples.slots[at].line != 0) {
        if (samples.slots[at].name == name) {
            return put_repeated_sample(key, samples.slots[at], from);
        }
        at = (at + 1) & mask;
    }
    samples.slots[at] = sample_slot{name, from.line};
    ++samples.used;
    return false;
}

// Forgets the keys, and the table's memory.
void forget_samples();

} // namespace smc_convert

#endif // SMC_CONVERT_PROMETHEUS_SAMPLES_H
