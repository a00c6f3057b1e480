// SPDX-License-Identifier: MIT
// The C header inside C++, the functions found with C linkage.

#include <smc_format.h>

#include <cstdint>
#include <cstdio>

int main() {
    std::uint16_t raw = 0;
    const smc_encode_result result = smc_celsius_to_sp78(-10.0, &raw);
    const float rpm = smc_fixed_decode(SMC_FIXED_FPE2, 0xFFFF);
    std::printf("smc_format %s from C++: -10 °C is sp78 0x%04X, fpe2 0xFFFF is %.2f RPM\n",
                SMC_FORMAT_VERSION, static_cast<unsigned>(raw), static_cast<double>(rpm));
    return result == SMC_ENCODE_EXACT && raw == 0xF600 && rpm == 16383.75F ? 0 : 1;
}
