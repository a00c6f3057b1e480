// SPDX-License-Identifier: MIT
// The keys that read has written Prometheus samples of: see
// prometheus_samples.h.

#include "prometheus_samples.h"

#include "key_hash.h"
#include "messages.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace smc_convert {

sample_table samples{};

namespace {

// The slot that `name` takes in `table`, which does not hold it.
sample_slot *free_slot(const sample_table &table, std::uint32_t name) {
    const std::size_t mask = table.slot_count - 1;
    std::size_t at = slot_of_key_bits(table.hash, name, table.table_bits);
    while (table.slots[at].line != 0) {
        at = (at + 1) & mask;
    }
    return &table.slots[at];
}

} // namespace

bool grow_samples(std::string_view key, const origin &from) {
    // Four times the slots at a time: each key is put again fewer times.
    const int grown_bits = samples.slot_count == 0 ? 10 : samples.table_bits + 2;
    const std::size_t grown_count = std::size_t{1} << grown_bits;
    auto *const grown = static_cast<sample_slot *>(std::calloc(grown_count, sizeof(sample_slot)));
    if (grown == nullptr) {
        begin_quoted_message(from, key);
        std::fputs("out of memory for the keys of the dump\n", stderr);
        return false;
    }
    sample_table resized = samples;
    if (samples.slot_count == 0) {
        resized.hash = random_key_hash();
    }
    resized.slots = grown;
    resized.slot_count = grown_count;
    resized.table_bits = grown_bits;
    for (std::size_t i = 0; i < samples.slot_count; ++i) {
        if (samples.slots[i].line != 0) {
            *free_slot(resized, samples.slots[i].name) = samples.slots[i];
        }
    }
    std::free(samples.slots);
    samples = resized;
    return true;
}

bool put_repeated_sample(std::string_view key, const sample_slot &slot, const origin &from) {
    begin_quoted_message(from, key);
    std::fprintf(stderr,
                 "the key is on line %ld too: the Prometheus format takes one sample of a "
                 "series\n",
                 slot.line);
    return true;
}

void forget_samples() {
    std::free(samples.slots);
    samples = sample_table{};
}

} // namespace smc_convert
