// SPDX-License-Identifier: MIT
// value_decode TYPE COUNT [ordered]: calls smc_value_decode (or, with
// "ordered", smc_value_decode_ordered with the type's own order) on each of
// a table of 4096 raw values of TYPE, COUNT / 4096 times over. The
// value_decode_budget test counts the instructions of a run with many calls
// and of one with none; the table is filled and summed once either way, so
// the difference is the counted calls' alone. Each pass must give the
// table's sum, so a decoder that skips its work cannot pass as a fast one.

#include <smc_format.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t table_values = 4096;

// The table, 8 bytes a value (the widest type), each value's bytes first.
std::uint8_t table[table_values][SMC_VALUE_MAX_SIZE];

} // namespace

int main(int argc, char **argv) {
    smc_value_type type = 0;
    char *end = nullptr;
    const unsigned long count = argc >= 3 ? std::strtoul(argv[2], &end, 10) : 0;
    const bool ordered = argc == 4 && std::strcmp(argv[3], "ordered") == 0;
    if ((argc != 3 && !ordered) || smc_value_type_parse(argv[1], &type) == 0 || end == nullptr ||
        *end != '\0') {
        std::fprintf(stderr, "usage: value_decode TYPE COUNT [ordered]\n");
        return 2;
    }
    const std::size_t size = smc_value_type_size(type);
    const smc_byte_order order = smc_value_type_byte_order(type);
    // Raw values spread over the type's bits: a multiplicative sequence.
    std::uint64_t raw = 0;
    for (auto &bytes : table) {
        raw = raw * 6364136223846793005U + 1442695040888963407U;
        const std::uint64_t bits = size == sizeof raw ? raw : raw >> (64 - 8 * size);
        // Small flt exponents, so that the sum stays finite.
        const std::uint64_t value =
            type == SMC_TYPE_FLT ? (bits & 0x83FFFFFFU) | 0x3C000000U : bits;
        smc_value_raw_to_bytes(type, value, bytes, size);
    }
    // The table's sum, decoded once whatever COUNT is; each counted pass over
    // the table must give it again.
    double expected = 0;
    for (const auto &bytes : table) {
        double value = 0;
        if (smc_value_decode(type, bytes, size, &value) != SMC_DECODE_OK) {
            std::fprintf(stderr, "%s refused\n", argv[1]);
            return 1;
        }
        expected += value;
    }
    int failures = 0;
    for (unsigned long pass = 0; pass < count / table_values; ++pass) {
        double sum = 0;
        for (const auto &bytes : table) {
            double value = 0;
            const smc_decode_result result =
                ordered ? smc_value_decode_ordered(type, order, bytes, size, &value)
                        : smc_value_decode(type, bytes, size, &value);
            failures += result != SMC_DECODE_OK ? 1 : 0;
            sum += value;
        }
        failures += sum != expected ? 1 : 0;
    }
    if (failures != 0) {
        std::fprintf(stderr, "%d calls or passes went wrong\n", failures);
        return 1;
    }
    return 0;
}
