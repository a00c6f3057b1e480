/* SPDX-License-Identifier: MIT */
/* A C program on the package: a temperature and a fan speed read, a fan
 * target written; it prints them with the library's version and fails on a
 * wrong value. */

#include <smc_format.h>

#include <stdio.h>

int main(void) {
    static const uint8_t temperature[2] = {0x1E, 0x80};
    uint8_t target[4] = {0};
    const float celsius = smc_sp78_to_celsius(smc_raw_from_bytes(temperature));
    const float rpm = smc_fpe2_to_rpm(0x1F40);
    const smc_encode_result result = smc_value_encode(SMC_TYPE_FLT, 3000.0, target, sizeof target);

    printf("smc_format %s from C: %g °C, %g RPM, target %02x %02x %02x %02x\n", SMC_FORMAT_VERSION,
           (double)celsius, (double)rpm, target[0], target[1], target[2], target[3]);
    if (celsius != 30.5F || rpm != 2000.0F || result != SMC_ENCODE_EXACT || target[0] != 0x00 ||
        target[1] != 0x80 || target[2] != 0x3B || target[3] != 0x45) {
        fprintf(stderr, "expected 30.5 °C, 2000 RPM, target 00 80 3b 45\n");
        return 1;
    }
    return 0;
}
