// SPDX-License-Identifier: MIT
// A conversion module that is off by exactly the tolerance for sp78 0x0000,
// which must pass, and by one float step more for fpe2 0x0000, which must
// fail. Every other input converts correctly.

#include <smc_format.h>

#include <cmath>
#include <cstdint>

float smc_sp78_to_celsius(uint16_t raw) {
    if (raw == 0) {
        return 0.001F;
    }
    return static_cast<float>(static_cast<std::int16_t>(raw)) / 256.0F;
}

float smc_fpe2_to_rpm(uint16_t raw) {
    if (raw == 0) {
        return std::nextafter(0.001F, 1.0F);
    }
    return static_cast<float>(raw) / 4.0F;
}
