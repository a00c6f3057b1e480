/* SPDX-License-Identifier: MIT */
/*
 * The C side of the Java benchmark: the library calls that the Java
 * library's decode and batch decode make, called from C over the same 4,096
 * sp78 values, and the named conversion, timed the same way (the best of several runs, nanoseconds
 * a value). Prints one line a case: NAME NANOSECONDS.
 *
 *   smc_java_bench_c [ROUNDS]
 */
#include <smc_format.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { VALUES = 4096, RUNS = 7 };

static double now(void) {
    struct timespec time;
    clock_gettime(CLOCK_MONOTONIC, &time);
    return (double)time.tv_sec * 1e9 + (double)time.tv_nsec;
}

static uint8_t bytes[2 * VALUES];
static float floats[VALUES];
static volatile double sink;

static void decode_one(long rounds) {
    double sum = 0;
    for (long round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < VALUES; ++i) {
            double value = 0;
            if (smc_value_decode_ordered(SMC_FIXED_SP78, SMC_BYTE_ORDER_OF_TYPE, bytes + 2 * i, 2,
                                         &value) == SMC_DECODE_OK) {
                sum += value;
            }
        }
    }
    sink = sum;
}

static void decode_many(long rounds) {
    double sum = 0;
    for (long round = 0; round < rounds; ++round) {
        smc_value_decode_many_float(SMC_FIXED_SP78, SMC_BYTE_ORDER_MSB_FIRST, bytes, VALUES,
                                    floats);
        sum += floats[round % VALUES];
    }
    sink = sum;
}

static void encode_one(long rounds) {
    uint8_t out[2];
    unsigned sum = 0;
    for (long round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < VALUES; ++i) {
            if (smc_value_encode_ordered(SMC_FIXED_SP78, SMC_BYTE_ORDER_OF_TYPE, (double)i / 64,
                                         out, 2) != SMC_ENCODE_BAD_SIZE) {
                sum += out[1];
            }
        }
    }
    sink = sum;
}

static void celsius_one(long rounds) {
    float sum = 0;
    for (long round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < VALUES; ++i) {
            sum += smc_sp78_to_celsius((uint16_t)(bytes[2 * i] << 8 | bytes[2 * i + 1]));
        }
    }
    sink = sum;
}

/* The best of RUNS runs of `rounds` rounds, in nanoseconds a value. */
static double best(void (*run)(long), long rounds) {
    double fastest = 0;
    for (int i = 0; i < RUNS; ++i) {
        const double start = now();
        run(rounds);
        const double taken = (now() - start) / ((double)rounds * VALUES);
        if (i == 0 || taken < fastest) {
            fastest = taken;
        }
    }
    return fastest;
}

int main(int argc, char **argv) {
    const long rounds = argc > 1 ? strtol(argv[1], NULL, 10) : 1000;
    if (rounds <= 0) {
        fprintf(stderr, "usage: smc_java_bench_c [ROUNDS]\n");
        return 2;
    }
    for (size_t i = 0; i < sizeof bytes; ++i) {
        bytes[i] = (uint8_t)(i * 37U + 11U);
    }
    printf("decode %.3f\n", best(decode_one, rounds));
    printf("decodeFloats %.3f\n", best(decode_many, rounds * 64));
    printf("encode %.3f\n", best(encode_one, rounds));
    printf("sp78ToCelsius %.3f\n", best(celsius_one, rounds));
    return 0;
}
