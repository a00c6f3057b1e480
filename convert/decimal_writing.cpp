// SPDX-License-Identifier: MIT
// Exact decimals written: see decimal_writing.h.

#include "decimal_writing.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace smc_convert {

namespace {

// The digit pairs 00 to 99.
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes `number` at `out`, which has room for 20 characters (the most
// digits of a 64-bit number), whatever its digits; returns their number.
// They are written two at a time from the last, in 32-bit arithmetic once
// the number fits, into a buffer whose 20 characters from the first digit
// are then copied whole: a copy of fixed size, which compilers make a few
// moves. Kept out of line: exact_scaled_decimal's values mostly need none
// of it (its `out` has room for decimal_capacity, the sign before these).
[[gnu::noinline]] std::size_t put_integer(std::uint64_t number, char *out) {
    constexpr std::size_t most_digits = 20; // of a 64-bit number
    static_assert(decimal_capacity >= 1 + most_digits, "a sign, then the 20 characters copied");
    char digits[2 * most_digits];
    char *const end = digits + most_digits;
    char *start = end;
    for (; number > UINT32_MAX; number /= 100) {
        start -= 2;
        std::memcpy(start, &digit_pairs[2 * static_cast<std::size_t>(number % 100)], 2);
    }
    auto rest = static_cast<std::uint32_t>(number);
    for (; rest >= 100; rest /= 100) {
        start -= 2;
        std::memcpy(start, &digit_pairs[2 * static_cast<std::size_t>(rest % 100)], 2);
    }
    if (rest >= 10) {
        start -= 2;
        std::memcpy(start, &digit_pairs[2 * static_cast<std::size_t>(rest)], 2);
    } else {
        *--start = static_cast<char>('0' + rest);
    }
    std::memcpy(out, start, most_digits);
    return static_cast<std::size_t>(end - start);
}

} // namespace

std::string_view exact_scaled_decimal(bool negative, std::uint64_t magnitude,
                                      unsigned fraction_bits, char *out) {
    const std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
    const std::uint64_t integer = magnitude >> fraction_bits;
    const std::uint64_t fraction = magnitude & fraction_mask;

    std::size_t length = 0;
    if (negative && magnitude != 0) {
        out[length++] = '-';
    }
    if (integer < 10) { // most values: no loop
        out[length++] = static_cast<char>('0' + integer);
    } else if (integer < 100) {
        std::memcpy(out + length, &digit_pairs[2 * integer], 2);
        length += 2;
    } else {
        length += put_integer(integer, out + length);
    }
    if (fraction != 0) {
        // fraction / 2^Y = odd / 2^(Y - zeros), for the trailing zero bits
        // of the fraction, has exactly Y - zeros decimals, the last no zero.
        // They are the integer parts of the fraction times 100, taken two
        // at a time (within 32 bits: the fraction is below 2^16).
        out[length++] = '.';
        const auto places = fraction_bits - static_cast<unsigned>(std::countr_zero(fraction));
        auto rest = static_cast<std::uint32_t>(fraction);
        const auto mask = static_cast<std::uint32_t>(fraction_mask);
        char *digit = out + length;
        const char *const end = digit + places;
        do {
            rest *= 100;
            std::memcpy(digit, &digit_pairs[std::size_t{2} * (rest >> fraction_bits)], 2);
            rest &= mask;
            digit += 2;
        } while (digit < end);
        length += places;
    }
    return {out, length};
}

} // namespace smc_convert
