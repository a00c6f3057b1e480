/* SPDX-License-Identifier: MIT */
// Floats written as their shortest decimal.

#ifndef SMC_CONVERT_FLOAT_WRITING_H
#define SMC_CONVERT_FLOAT_WRITING_H

#include "decimal_writing.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>

namespace smc_convert {

// Where the standard library prints floats' shortest decimals. Apple's
// libc++ has the function from macOS 13.3 and iOS 16.3 on, and older
// standard libraries none; there the shortest decimal is searched for with
// printf and strtof.
// A build may set SMC_CONVERT_FLOAT_TO_CHARS to 0 to use the search.
#ifndef SMC_CONVERT_FLOAT_TO_CHARS
#if defined(__cpp_lib_to_chars) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 14000)
#define SMC_CONVERT_FLOAT_TO_CHARS 1
#else
#define SMC_CONVERT_FLOAT_TO_CHARS 0
#endif
#endif

// shortest_float for the values its quick way does not take (any value
// in builds without it).
std::string_view shortest_float_the_long_way(float value, char *out);

// The shortest decimal that reads back as the same float, into `out`
// (room for decimal_capacity characters): positional from 1e-6 to below
// 1e21 (30, 0.1, 16777216), otherwise d.ddde+XX with at least two exponent
// digits (1e-45, 3.4028235e+38); inf, -inf, nan and -0 as such.
// Inline, and the rest out of line: most values take the quick way, on
// every line of a dump or decode's input.
inline std::string_view shortest_float(float value, char *out) {
#if SMC_CONVERT_FLOAT_TO_CHARS && !defined(__APPLE__) && !defined(__OPTIMIZE_SIZE__)
    // From 1 to below 2^24, where a float's shortest decimal is positional
    // and every integer is exact, std::to_chars's fixed form has the same
    // digits, laid out already: most values take this way. Not in builds
    // for size (the web page's module), where its code costs some 4 KB.
    if (const float magnitude = std::fabs(value); magnitude >= 1 && magnitude < 0x1p24F) {
        const char *const end =
            std::to_chars(out, out + decimal_capacity, value, std::chars_format::fixed).ptr;
        return {out, static_cast<std::size_t>(end - out)};
    }
#endif
    return shortest_float_the_long_way(value, out);
}

} // namespace smc_convert

#endif // SMC_CONVERT_FLOAT_WRITING_H
