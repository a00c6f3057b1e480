// SPDX-License-Identifier: MIT
// decode_many COUNT: decodes the first COUNT of 2^20 raw sp78 values (every
// raw value 16 times over) with smc_fixed_decode_many. The decode_many_budget
// test counts the instructions of a run with every value and of one with
// none; the raw values are filled in either way, so the difference is the
// batch decoder's alone. A few values are checked, so a decoder that skips
// its work cannot pass as a fast one.

#include <smc_format.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t value_count = std::size_t{1} << 20;

std::uint16_t raw[value_count];
float values[value_count];

} // namespace

int main(int argc, char **argv) {
    char *end = nullptr;
    const unsigned long count = argc == 2 ? std::strtoul(argv[1], &end, 10) : value_count + 1;
    if (end == nullptr || *end != '\0' || count > value_count) {
        std::fprintf(stderr, "usage: decode_many COUNT, at most %zu\n", value_count);
        return 2;
    }
    for (std::size_t i = 0; i < value_count; ++i) {
        raw[i] = static_cast<std::uint16_t>(i);
    }
    if (smc_fixed_decode_many(SMC_FIXED_SP78, raw, values, count) != 1) {
        std::fprintf(stderr, "smc_fixed_decode_many refused %lu values\n", count);
        return 1;
    }
    // Raw values and what they decode to, looked up in the last of the 16
    // copies, where a decoder that stops early leaves zeros.
    struct sample {
        std::uint16_t raw;
        float value;
    };
    constexpr sample samples[] = {
        {0x0000, 0.0F},    {0x0001, 0.00390625F}, {0x1900, 25.0F},        {0x7FFF, 127.99609375F},
        {0x8000, -128.0F}, {0xF600, -10.0F},      {0xFFFF, -0.00390625F},
    };
    int failures = 0;
    for (const sample &s : samples) {
        const std::size_t at = value_count - 0x10000 + s.raw;
        if (at < count && values[at] != s.value) {
            std::fprintf(stderr, "raw 0x%04X decoded to %.9g, expected %.9g\n",
                         static_cast<unsigned>(s.raw), static_cast<double>(values[at]),
                         static_cast<double>(s.value));
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
