/* SPDX-License-Identifier: MIT */
/* A C caller built with -fshort-enums, against the library built without
 * it. Under that option a compiler gives an enumeration the smallest type
 * that holds its values, so an smc_fixed_format that could shrink to two
 * bytes would have the library write four through the caller's pointer and
 * return results of another width than the caller reads. The sizes come
 * first; then each call writes into a field with bytes of its own right
 * after it, which must come through untouched. */

#include <smc_format.h>

#include <stdio.h>
#include <string.h>

/* Runs three groups of checks, on type sizes, on the two code parsers and on the encode and decode
   calls, against tables of expected answers. Each group prints its mismatches to stderr and
   returns how many it found, and main turns the sum into the exit status. The parser checks share
   this pattern: they copy it in behind the field handed to the library, and canary_intact compares
   it after the call. */
static const unsigned char canary[4] = {0xA5, 0x5A, 0xC3, 0x3C};

/* What the library writes through a pointer, and bytes it must not reach. */
struct format_field {
    /* The field comes first, and a byte array needs no alignment, so `after` starts right at its
       end. Were the field two bytes wide, a four-byte store would overwrite after[0] and after[1]. */
    smc_fixed_format format;
    unsigned char after[4];
};
struct type_field {
    smc_value_type type;
    unsigned char after[4];
};

/* Returns 1 when the bytes still match, otherwise prints them and returns 0; callers add the
   negated result to their failure count. `after` is a pointer here, so the length has to come from
   `canary`. */
static int canary_intact(const unsigned char after[4], const char *call, const char *input) {
    if (memcmp(after, canary, sizeof canary) == 0) {
        return 1;
    }
    fprintf(stderr, "%s(\"%s\") wrote past its field: the bytes after it are %02X %02X %02X %02X\n",
            call, input, after[0], after[1], after[2], after[3]);
    return 0;
}

/* The sizeof values are taken in this translation unit, so they show the widths this caller's own
   compiler options give. */
static int check_sizes(void) {
    static const struct {
        const char *type;
        size_t size;
    } sizes[] = {
        {"smc_fixed_format", sizeof(smc_fixed_format)},
        {"smc_encode_result", sizeof(smc_encode_result)},
        {"smc_decode_result", sizeof(smc_decode_result)},
        {"smc_value_type", sizeof(smc_value_type)},
        {"smc_byte_order", sizeof(smc_byte_order)},
    };
    int failures = 0;
    size_t i;
    for (i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        if (sizes[i].size != 4) {
            fprintf(stderr, "sizeof(%s) is %u, not 4\n", sizes[i].type, (unsigned)sizes[i].size);
            ++failures;
        }
    }
    return failures;
}

static int check_parsers(void) {
    static const struct {
        const char *code;
        smc_fixed_format format;
    } formats[] = {
        {"sp78", SMC_FIXED_SP78},
        {"fpe2", SMC_FIXED_FPE2},
        {"spf0", SMC_FIXED_SPF0},
    };
    /* The last row expects a fixed format's constant from the value type parser, since the formats
       are value types too. */
    static const struct {
        const char *code;
        smc_value_type type;
    } types[] = {
        {"flt ", SMC_TYPE_FLT},
        {"ui8", SMC_TYPE_UI8},
        {"sp78", SMC_FIXED_SP78},
    };
    int failures = 0;
    size_t i;
    for (i = 0; i < sizeof formats / sizeof formats[0]; ++i) {
        struct format_field field;
        /* A starting value that no row expects, so a parser that reports success without storing
           anything still fails the comparison. */
        field.format = SMC_FIXED_FP1F;
        memcpy(field.after, canary, sizeof canary);
        if (!smc_fixed_format_parse(formats[i].code, &field.format) ||
            field.format != formats[i].format) {
            fprintf(stderr, "smc_fixed_format_parse(\"%s\") gave 0x%lX, expected 0x%lX\n",
                    formats[i].code, (unsigned long)field.format, (unsigned long)formats[i].format);
            ++failures;
        }
        /* Checked even when the parse was wrong, so one row can add two failures. */
        failures += !canary_intact(field.after, "smc_fixed_format_parse", formats[i].code);
    }
    for (i = 0; i < sizeof types / sizeof types[0]; ++i) {
        struct type_field field;
        /* Zero is no row's expected type, so a missing store shows here too. */
        field.type = 0;
        memcpy(field.after, canary, sizeof canary);
        if (!smc_value_type_parse(types[i].code, &field.type) || field.type != types[i].type) {
            fprintf(stderr, "smc_value_type_parse(\"%s\") gave 0x%lX, expected 0x%lX\n",
                    types[i].code, (unsigned long)field.type, (unsigned long)types[i].type);
            ++failures;
        }
        failures += !canary_intact(field.after, "smc_value_type_parse", types[i].code);
    }
    return failures;
}

/* A result of each kind, and the bytes or value that come with it. */
static int check_results(void) {
    /* sp78 counts in 1/256: -10 is -2560, or 0xF600 in two's complement. fpe2 counts in quarters:
       0.375 is 1.5 steps, stored as 2. 1000 lies above sp78's range and takes its highest raw
       value, 0x7FFF. */
    static const struct {
        smc_fixed_format format;
        double value;
        smc_encode_result result;
        uint16_t raw;
    } fixed[] = {
        {SMC_FIXED_SP78, -10.0, SMC_ENCODE_EXACT, 0xF600},
        {SMC_FIXED_FPE2, 0.375, SMC_ENCODE_ROUNDED, 0x0002},
        {SMC_FIXED_SP78, 1000.0, SMC_ENCODE_CLAMPED, 0x7FFF},
    };
    static const struct {
        smc_value_type type;
        double value;
        size_t size;
        smc_encode_result result;
        /* Bytes beyond the row's size, and all bytes of a refused row, are zero like the buffer
           the call receives, so a stray nonzero store shows up. */
        unsigned char bytes[4];
    } encoded[] = {
        {SMC_TYPE_FLT, 30.0, 4, SMC_ENCODE_EXACT, {0x00, 0x00, 0xF0, 0x41}},
        {SMC_TYPE_UI8, 300.0, 1, SMC_ENCODE_CLAMPED, {0xFF, 0, 0, 0}},
        {SMC_TYPE_UI16, 1.0, 1, SMC_ENCODE_BAD_SIZE, {0, 0, 0, 0}},
        {0x41424344, 1.0, 4, SMC_ENCODE_BAD_FORMAT, {0, 0, 0, 0}},
    };
    /* 0xF6 as a signed byte is 246 - 256 = -10. The refused rows expect 0.0, the value the loop
       starts from, so the call must leave it alone. */
    static const struct {
        smc_value_type type;
        unsigned char bytes[4];
        size_t size;
        smc_decode_result result;
        double value;
    } decoded[] = {
        {SMC_TYPE_FLT, {0x00, 0x00, 0xF0, 0x41}, 4, SMC_DECODE_OK, 30.0},
        {SMC_TYPE_SI8, {0xF6, 0, 0, 0}, 1, SMC_DECODE_OK, -10.0},
        {SMC_TYPE_UI16, {0x12, 0x34, 0, 0}, 1, SMC_DECODE_BAD_SIZE, 0.0},
        {0x41424344, {0, 0, 0, 0}, 4, SMC_DECODE_BAD_TYPE, 0.0},
    };
    int failures = 0;
    size_t i;
    for (i = 0; i < sizeof fixed / sizeof fixed[0]; ++i) {
        uint16_t raw = 0;
        const smc_encode_result result = smc_fixed_encode(fixed[i].format, fixed[i].value, &raw);
        if (result != fixed[i].result || raw != fixed[i].raw) {
            fprintf(stderr,
                    "smc_fixed_encode(0x%lX, %g) gave result %d, raw 0x%04X; expected %d, 0x%04X\n",
                    (unsigned long)fixed[i].format, fixed[i].value, (int)result, (unsigned)raw,
                    (int)fixed[i].result, (unsigned)fixed[i].raw);
            ++failures;
        }
    }
    for (i = 0; i < sizeof encoded / sizeof encoded[0]; ++i) {
        unsigned char bytes[4] = {0, 0, 0, 0};
        const smc_encode_result result =
            smc_value_encode(encoded[i].type, encoded[i].value, bytes, encoded[i].size);
        /* Compares all four bytes, not just the row's size, so ui8 must give FF 00 00 00. */
        if (result != encoded[i].result || memcmp(bytes, encoded[i].bytes, sizeof bytes) != 0) {
            fprintf(stderr,
                    "smc_value_encode(0x%lX, %g, size %u) gave result %d, bytes %02X %02X %02X "
                    "%02X; expected %d\n",
                    (unsigned long)encoded[i].type, encoded[i].value, (unsigned)encoded[i].size,
                    (int)result, bytes[0], bytes[1], bytes[2], bytes[3], (int)encoded[i].result);
            ++failures;
        }
    }
    for (i = 0; i < sizeof decoded / sizeof decoded[0]; ++i) {
        double value = 0.0;
        const smc_decode_result result =
            smc_value_decode(decoded[i].type, decoded[i].bytes, decoded[i].size, &value);
        /* Exact comparison works because 30, -10 and 0 are all exact doubles. */
        if (result != decoded[i].result || value != decoded[i].value) {
            fprintf(stderr,
                    "smc_value_decode(0x%lX, %02X..., size %u) gave result %d, value %g; "
                    "expected %d, %g\n",
                    (unsigned long)decoded[i].type, decoded[i].bytes[0], (unsigned)decoded[i].size,
                    (int)result, value, (int)decoded[i].result, decoded[i].value);
            ++failures;
        }
    }
    return failures;
}

int main(void) {
    /* Addition does not short-circuit, so all three groups run and report even when one fails. C
       leaves the order of the calls open, and none depends on another. */
    const int failures = check_sizes() + check_parsers() + check_results();
    return failures == 0 ? 0 : 1;
}
