/* SPDX-License-Identifier: MIT */
// A minimal test harness: CHECK fails the calling test function, printing
// where and why on standard error, and ends it with a plain return; main
// returns check_status(). The condition is evaluated once, the message's
// arguments only on failure.

#ifndef SMC_TESTS_CHECK_H
#define SMC_TESTS_CHECK_H

#include <cstdio>

inline int check_failures = 0;

#define CHECK(condition, ...)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: ", __FILE__, __LINE__);                                   \
            std::fprintf(stderr, __VA_ARGS__);                                                     \
            std::fputc('\n', stderr);                                                              \
            ++check_failures;                                                                      \
            return;                                                                                \
        }                                                                                          \
    } while (0)

inline int check_status() { return check_failures == 0 ? 0 : 1; }

#endif // SMC_TESTS_CHECK_H
