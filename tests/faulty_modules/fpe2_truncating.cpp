// SPDX-License-Identifier: MIT
// A conversion module whose fpe2 decoder divides in integers and so drops
// the quarter revolutions: 0x1771 comes out as 1500.0 instead of 1500.25.

#include <smc_format.h>

#include <cstdint>

float smc_sp78_to_celsius(uint16_t raw) {
    return static_cast<float>(static_cast<std::int16_t>(raw)) / 256.0F;
}

// NOLINTNEXTLINE(bugprone-integer-division): the fault this module is for.
float smc_fpe2_to_rpm(uint16_t raw) { return static_cast<float>(raw / 4); }
