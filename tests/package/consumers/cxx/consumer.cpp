// A C++ program using the module through the installed package: the C
// header inside C++, the functions found with C linkage.

#include <smc_format.h>

#include <cstdio>

int main() {
    constexpr float expected_celsius = -10.0F; // sp78 0xF600: the sign
    constexpr float expected_rpm = 16383.75F;  // fpe2 0xFFFF: top bit and quarters
    const float celsius = smc_sp78_to_celsius(0xF600);
    const float rpm = smc_fpe2_to_rpm(0xFFFF);
    const bool right = celsius == expected_celsius && rpm == expected_rpm;
    if (!right) {
        std::fprintf(stderr, "sp78 0xF600 = %f, fpe2 0xFFFF = %f\n", static_cast<double>(celsius),
                     static_cast<double>(rpm));
    }
    return right ? 0 : 1;
}
