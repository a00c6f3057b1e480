// Both conversions over all 65,536 raw values, compared exactly.
//
// The oracle is what defines each format, not its arithmetic: walked in the
// format's own order, the values start at the format's smallest value and
// rise by exactly one resolution per step. That pins every result, including
// the largest, and leaves no room for NaN or an infinity.

#include <smc_format.h>

#include <cstdint>
#include <cstdio>

namespace {

int failures = 0;

// Fails the calling check, naming the conversion and raw input, unless
// actual == expected exactly. Each argument is evaluated once.
#define EXPECT_EXACT(conversion, raw, expected)                                                    \
    do {                                                                                           \
        const std::uint16_t expect_raw = (raw);                                                    \
        const double expect_actual = (conversion)(expect_raw);                                     \
        const double expect_expected = (expected);                                                 \
        if (expect_actual != expect_expected) {                                                    \
            std::fprintf(stderr, "%s(0x%04X) = %.10g, expected %.10g\n", #conversion,              \
                         static_cast<unsigned>(expect_raw), expect_actual, expect_expected);       \
            ++failures;                                                                            \
            return;                                                                                \
        }                                                                                          \
    } while (0)

constexpr int input_count = 1 << 16;

// sp78 in ascending order: 0x8000 (-128.0) up to 0xFFFF, wrapping to 0x0000
// (0.0) and on to 0x7FFF, in steps of 1/256 degree.
void check_sp78_every_input() {
    std::uint16_t raw = 0x8000;
    double expected = -128.0;
    for (int step = 0; step < input_count; ++step) {
        EXPECT_EXACT(smc_sp78_to_celsius, raw, expected);
        raw = static_cast<std::uint16_t>(raw + 1);
        expected += 1.0 / 256;
    }
}

// fpe2 in ascending order: 0x0000 (0.0) up to 0xFFFF (16383.75), in steps of
// a quarter revolution per minute.
void check_fpe2_every_input() {
    double expected = 0.0;
    for (int raw = 0; raw < input_count; ++raw) {
        EXPECT_EXACT(smc_fpe2_to_rpm, static_cast<std::uint16_t>(raw), expected);
        expected += 0.25;
    }
}

} // namespace

int main() {
    check_sp78_every_input();
    check_fpe2_every_input();
    return failures == 0 ? 0 : 1;
}
