/* SPDX-License-Identifier: MIT */
/* A C program using the module: the header must compile as C (this file is
 * also built as strict C99) and the functions must have C linkage, or this
 * does not build. It checks what a wrong build of the module would show
 * first: a negative sp78 (the sign), the largest fpe2 (the top bit and the
 * quarters), the family's parser and encoder, the byte order, a flt read
 * from its bytes, and a ui16 key whose bytes come least significant first. */

#include <smc_format.h>

#include <stdio.h>

int main(void) {
    static const uint8_t delivered[2] = {0xF6, 0x00};
    const float celsius = smc_sp78_to_celsius(smc_raw_from_bytes(delivered));
    const float rpm = smc_fpe2_to_rpm(0xFFFF);
    smc_fixed_format format = SMC_FIXED_SP78;
    uint16_t target = 0;
    int failures = 0;

    if (celsius != -10.0F || rpm != 16383.75F) {
        fprintf(stderr, "sp78 F6 00 = %f (expected -10), fpe2 0xFFFF = %f (expected 16383.75)\n",
                celsius, rpm);
        ++failures;
    }
    if (!smc_fixed_format_parse("fpe2", &format) || format != SMC_FIXED_FPE2 ||
        smc_fixed_decode(format, 0x1771) != 1500.25F) {
        fprintf(stderr, "fpe2 is not parsed or decoded as fpe2\n");
        ++failures;
    }
    if (smc_rpm_to_fpe2(2500.0, &target) != SMC_ENCODE_EXACT || target != 0x2710) {
        fprintf(stderr, "2500 RPM encodes to 0x%04X, expected 0x2710\n", (unsigned)target);
        ++failures;
    }
    {
        /* flt arrives least significant byte first. */
        static const uint8_t flt_bytes[4] = {0x00, 0x00, 0xF0, 0x41};
        smc_value_type type = SMC_TYPE_UI8;
        double value = 0;
        if (!smc_value_type_parse("flt", &type) || type != SMC_TYPE_FLT ||
            smc_value_decode(type, flt_bytes, sizeof flt_bytes, &value) != SMC_DECODE_OK ||
            value != 30.0) {
            fprintf(stderr, "flt 00 00 F0 41 is not read as 30\n");
            ++failures;
        }
    }
    {
        /* B0AV on an M2: 12239 mV as CF 2F, least significant first. */
        static const uint8_t voltage_bytes[2] = {0xCF, 0x2F};
        double millivolts = 0;
        if (smc_value_decode_ordered(SMC_TYPE_UI16, SMC_BYTE_ORDER_LSB_FIRST, voltage_bytes,
                                     sizeof voltage_bytes, &millivolts) != SMC_DECODE_OK ||
            millivolts != 12239.0) {
            fprintf(stderr, "ui16 CF 2F least significant first is not read as 12239\n");
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
