// SPDX-License-Identifier: MIT
// Every format of the family over all 65,536 raw values, both ways, compared
// exactly; the two named conversions and their inverses likewise.
//
// The oracle is what defines each format, not its arithmetic: walked in the
// format's own order, the values start at the format's smallest value and
// rise by exactly one resolution per step (tests/family.h gives both). That
// pins every result, including the largest, and leaves no room for NaN or an
// infinity. Encoding each value must give back its raw value, exactly.

#include "check.h"
#include "family.h"

#include <smc_format.h>

#include <cstdint>

namespace {

constexpr int input_count = 1 << 16;

// Walks `member` from its smallest value upwards: for sp, 0x8000 to 0xFFFF,
// wrapping to 0x0000 and on to 0x7FFF; for fp, 0x0000 to 0xFFFF.
void check_every_input(const family_member &member) {
    auto raw = smallest_raw(member);
    double expected = member.smallest;
    for (int step = 0; step < input_count; ++step) {
        const double actual = smc_fixed_decode(member.format, raw);
        CHECK(actual == expected, "%s 0x%04X decodes to %.17g, expected %.17g", member.code,
              static_cast<unsigned>(raw), actual, expected);
        std::uint16_t encoded = 0;
        const smc_encode_result result = smc_fixed_encode(member.format, expected, &encoded);
        CHECK(result == SMC_ENCODE_EXACT && encoded == raw,
              "%s %.17g encodes to 0x%04X (result %d), expected 0x%04X exactly", member.code,
              expected, static_cast<unsigned>(encoded), static_cast<int>(result),
              static_cast<unsigned>(raw));
        raw = static_cast<std::uint16_t>(raw + 1);
        expected += member.resolution;
    }
}

using decoder = float (*)(std::uint16_t);
using encoder = smc_encode_result (*)(double, std::uint16_t *);

// The named conversions against the family's walk of their format.
void check_named_conversion(const char *name, decoder decode, encoder encode,
                            const family_member &member) {
    auto raw = smallest_raw(member);
    double expected = member.smallest;
    for (int step = 0; step < input_count; ++step) {
        const double actual = decode(raw);
        CHECK(actual == expected, "%s(0x%04X) = %.17g, expected %.17g", name,
              static_cast<unsigned>(raw), actual, expected);
        std::uint16_t encoded = 0;
        const smc_encode_result result = encode(expected, &encoded);
        CHECK(result == SMC_ENCODE_EXACT && encoded == raw,
              "inverse of %s(%.17g) = 0x%04X (result %d), expected 0x%04X exactly", name, expected,
              static_cast<unsigned>(encoded), static_cast<int>(result), static_cast<unsigned>(raw));
        raw = static_cast<std::uint16_t>(raw + 1);
        expected += member.resolution;
    }
}

constexpr const family_member &sp78 = family[22];
constexpr const family_member &fpe2 = family[13];
static_assert(sp78.format == SMC_FIXED_SP78 && fpe2.format == SMC_FIXED_FPE2);

} // namespace

int main() {
    for (const auto &member : family) {
        check_every_input(member);
    }
    check_named_conversion("smc_sp78_to_celsius", smc_sp78_to_celsius, smc_celsius_to_sp78, sp78);
    check_named_conversion("smc_fpe2_to_rpm", smc_fpe2_to_rpm, smc_rpm_to_fpe2, fpe2);
    return check_status();
}
