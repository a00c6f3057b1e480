/* SPDX-License-Identifier: MIT */
// The 31 formats of the fixed-point family, written out by hand as the
// tests' oracle: the code, its constant, and the format's smallest value and
// resolution. Neither is computed from the code, so a table that agrees with
// the library has been checked against it, not restated from it.

#ifndef SMC_TESTS_FAMILY_H
#define SMC_TESTS_FAMILY_H

#include <smc_format.h>

#include <cstdint>

struct family_member {
    const char *code;
    smc_fixed_format format;
    double smallest;
    double resolution;
};

// clang-format off
inline constexpr family_member family[] = {
    {"fp1f", SMC_FIXED_FP1F,      0.0, 0x1p-15},
    {"fp2e", SMC_FIXED_FP2E,      0.0, 0x1p-14},
    {"fp3d", SMC_FIXED_FP3D,      0.0, 0x1p-13},
    {"fp4c", SMC_FIXED_FP4C,      0.0, 0x1p-12},
    {"fp5b", SMC_FIXED_FP5B,      0.0, 0x1p-11},
    {"fp6a", SMC_FIXED_FP6A,      0.0, 0x1p-10},
    {"fp79", SMC_FIXED_FP79,      0.0, 0x1p-9},
    {"fp88", SMC_FIXED_FP88,      0.0, 0x1p-8},
    {"fp97", SMC_FIXED_FP97,      0.0, 0x1p-7},
    {"fpa6", SMC_FIXED_FPA6,      0.0, 0x1p-6},
    {"fpb5", SMC_FIXED_FPB5,      0.0, 0x1p-5},
    {"fpc4", SMC_FIXED_FPC4,      0.0, 0x1p-4},
    {"fpd3", SMC_FIXED_FPD3,      0.0, 0x1p-3},
    {"fpe2", SMC_FIXED_FPE2,      0.0, 0x1p-2},
    {"fpf1", SMC_FIXED_FPF1,      0.0, 0x1p-1},
    {"sp0f", SMC_FIXED_SP0F,     -1.0, 0x1p-15},
    {"sp1e", SMC_FIXED_SP1E,     -2.0, 0x1p-14},
    {"sp2d", SMC_FIXED_SP2D,     -4.0, 0x1p-13},
    {"sp3c", SMC_FIXED_SP3C,     -8.0, 0x1p-12},
    {"sp4b", SMC_FIXED_SP4B,    -16.0, 0x1p-11},
    {"sp5a", SMC_FIXED_SP5A,    -32.0, 0x1p-10},
    {"sp69", SMC_FIXED_SP69,    -64.0, 0x1p-9},
    {"sp78", SMC_FIXED_SP78,   -128.0, 0x1p-8},
    {"sp87", SMC_FIXED_SP87,   -256.0, 0x1p-7},
    {"sp96", SMC_FIXED_SP96,   -512.0, 0x1p-6},
    {"spa5", SMC_FIXED_SPA5,  -1024.0, 0x1p-5},
    {"spb4", SMC_FIXED_SPB4,  -2048.0, 0x1p-4},
    {"spc3", SMC_FIXED_SPC3,  -4096.0, 0x1p-3},
    {"spd2", SMC_FIXED_SPD2,  -8192.0, 0x1p-2},
    {"spe1", SMC_FIXED_SPE1, -16384.0, 0x1p-1},
    {"spf0", SMC_FIXED_SPF0, -32768.0, 1.0},
};
// clang-format on

// The raw value of the smallest value: the sign bit for sp, zero for fp.
constexpr std::uint16_t smallest_raw(const family_member &member) {
    return member.smallest < 0 ? 0x8000 : 0x0000;
}

#endif // SMC_TESTS_FAMILY_H
