/* SPDX-License-Identifier: MIT */
// What the fuzz targets do when an invariant fails: name the check on
// standard error and abort, so that libFuzzer stops and saves the input.

#ifndef SMC_FUZZ_CHECK_H
#define SMC_FUZZ_CHECK_H

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

#endif // SMC_FUZZ_CHECK_H
