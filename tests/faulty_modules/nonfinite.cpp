// SPDX-License-Identifier: MIT
// A conversion module that returns no number at all: sp78 gives an infinity
// of the value's sign (NaN for zero), fpe2 always gives NaN. Every case must
// fail, the NaN ones included, although NaN compares false with everything.

#include <smc_format.h>

#include <cstdint>
#include <limits>

float smc_sp78_to_celsius(uint16_t raw) {
    const auto reading = static_cast<std::int16_t>(raw);
    if (reading == 0) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const float infinity = std::numeric_limits<float>::infinity();
    return reading > 0 ? infinity : -infinity;
}

float smc_fpe2_to_rpm(uint16_t /*raw*/) { return std::numeric_limits<float>::quiet_NaN(); }
