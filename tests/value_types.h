/* SPDX-License-Identifier: MIT */
// The SMC's numeric types outside the fixed-point family, written out by
// hand as the tests' oracle: each code as the SMC writes it, its constant
// and the size of a value in bytes; and, for the types whose values are
// evenly spaced, the ladder of those values. With tests/family.h they name
// every type the library knows. Nothing here is computed from the library.

#ifndef SMC_TESTS_VALUE_TYPES_H
#define SMC_TESTS_VALUE_TYPES_H

#include <smc_format.h>

#include <cstddef>
#include <cstdint>

struct value_type_member {
    const char *code;
    smc_value_type type;
    std::size_t size;
};

// clang-format off
inline constexpr value_type_member named_types[] = {
    {"ui8 ", SMC_TYPE_UI8,  1},
    {"ui16", SMC_TYPE_UI16, 2},
    {"ui32", SMC_TYPE_UI32, 4},
    {"si8 ", SMC_TYPE_SI8,  1},
    {"si16", SMC_TYPE_SI16, 2},
    {"si32", SMC_TYPE_SI32, 4},
    {"flag", SMC_TYPE_FLAG, 1},
    {"flt ", SMC_TYPE_FLT,  4},
    {"ioft", SMC_TYPE_IOFT, 8},
};
// clang-format on

// A type whose `count` values rise from `smallest` by `resolution` each, the
// raw reading rising by one with them from the smallest value's (the top bit
// alone for a signed type, zero otherwise) and wrapping past all ones. The
// bytes come most significant first. Encoding reaches the first `storable`
// of them: flag reads any byte, but stores only 0 and 1.
struct ladder {
    const char *code;
    smc_value_type type;
    std::size_t size;
    double smallest;
    double resolution;
    std::uint64_t count;
    std::uint64_t storable;
};

// clang-format off
inline constexpr ladder integer_ladders[] = {
    {"ui8 ", SMC_TYPE_UI8,  1,           0.0, 1.0, 0x100,       0x100},
    {"si8 ", SMC_TYPE_SI8,  1,        -128.0, 1.0, 0x100,       0x100},
    {"flag", SMC_TYPE_FLAG, 1,           0.0, 1.0, 0x100,       2},
    {"ui16", SMC_TYPE_UI16, 2,           0.0, 1.0, 0x10000,     0x10000},
    {"si16", SMC_TYPE_SI16, 2,      -32768.0, 1.0, 0x10000,     0x10000},
    {"ui32", SMC_TYPE_UI32, 4,           0.0, 1.0, 0x100000000, 0x100000000},
    {"si32", SMC_TYPE_SI32, 4, -2147483648.0, 1.0, 0x100000000, 0x100000000},
};
// clang-format on

#endif // SMC_TESTS_VALUE_TYPES_H
