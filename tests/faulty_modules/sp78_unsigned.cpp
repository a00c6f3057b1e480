// SPDX-License-Identifier: MIT
// A conversion module whose sp78 decoder forgets the sign: it reads the
// sixteen bits as unsigned, so 0xF600 comes out as 246.0 instead of -10.0.

#include <smc_format.h>

float smc_sp78_to_celsius(uint16_t raw) { return static_cast<float>(raw) / 256.0F; }

float smc_fpe2_to_rpm(uint16_t raw) { return static_cast<float>(raw) / 4.0F; }
