// SPDX-License-Identifier: MIT
// A C++ program using the module through the installed package: the C
// header inside C++, the functions found with C linkage.

#include <smc_format.h>

#include <cstdint>
#include <cstdio>

int main() {
    constexpr float expected_celsius = -10.0F; // sp78 0xF600: the sign
    constexpr float expected_rpm = 16383.75F;  // fpe2 0xFFFF: top bit and quarters
    const float celsius = smc_sp78_to_celsius(0xF600);
    const float rpm = smc_fixed_decode(SMC_FIXED_FPE2, 0xFFFF);
    std::uint16_t raw = 0;
    const smc_encode_result result = smc_celsius_to_sp78(-10.0, &raw);
    const bool right = celsius == expected_celsius && rpm == expected_rpm &&
                       result == SMC_ENCODE_EXACT && raw == 0xF600;
    if (!right) {
        std::fprintf(stderr, "sp78 0xF600 = %f, fpe2 0xFFFF = %f, -10 C encodes to 0x%04X (%d)\n",
                     static_cast<double>(celsius), static_cast<double>(rpm),
                     static_cast<unsigned>(raw), static_cast<int>(result));
    }
    return right ? 0 : 1;
}
