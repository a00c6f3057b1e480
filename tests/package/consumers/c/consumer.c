/* A C program using the module: the header must compile as C and the
 * functions must have C linkage, or this does not build. It checks the two
 * values a wrong build of the module would show first: a negative sp78 (the
 * sign) and the largest fpe2 (the top bit and the quarters). */

#include <smc_format.h>

#include <stdio.h>

int main(void) {
    const float celsius = smc_sp78_to_celsius(0xF600);
    const float rpm = smc_fpe2_to_rpm(0xFFFF);
    if (celsius != -10.0F || rpm != 16383.75F) {
        fprintf(stderr, "sp78 0xF600 = %f (expected -10), fpe2 0xFFFF = %f (expected 16383.75)\n",
                celsius, rpm);
        return 1;
    }
    return 0;
}
