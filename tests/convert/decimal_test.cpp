// SPDX-License-Identifier: MIT
// Decimals on, just below and just above the midpoints between two values of
// a type, with 17 to 40 significant digits, at both ends of each range and
// inside it, encoded as smc_convert encode has the library encode them, from
// their text (smc_value_encode_decimal). The decimal as written decides: a midpoint goes to the
// even neighbour, anything off it to the nearer one, and a nearest value outside the range clamps.
//
// The midpoints and their neighbours are made as decimal text by exact
// integer arithmetic, not by printing doubles.

#include "../check.h"

#include <smc_format.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct tested_type {
    const char *code;
    unsigned fraction_bits;
    std::int64_t lowest; // of the integer over 2^fraction_bits
    std::int64_t highest;
    std::int64_t tested_lowest; // the ends around which midpoints are tried
    std::int64_t tested_highest;
};

// The ranges are written out, not derived from the library. ioft is tried
// below 2^37 (2^53 over 2^16), not at its ends, whose midpoints over 2^17
// no 64-bit integer holds.
constexpr std::int64_t ioft_exact_limit = std::int64_t{1} << 53;
constexpr std::int64_t int64_lowest = -9223372036854775807LL - 1;
constexpr std::int64_t int64_highest = 9223372036854775807LL;
const tested_type tested_types[] = {
    {"sp78", 8, -32768, 32767, -32768, 32767},
    {"fpe2", 2, 0, 65535, 0, 65535},
    {"fp1f", 15, 0, 65535, 0, 65535},
    {"sp0f", 15, -32768, 32767, -32768, 32767},
    {"spf0", 0, -32768, 32767, -32768, 32767},
    {"ui8", 0, 0, 255, 0, 255},
    {"si8", 0, -128, 127, -128, 127},
    {"flag", 0, 0, 1, 0, 1},
    {"ui16", 0, 0, 65535, 0, 65535},
    {"si32", 0, -2147483648LL, 2147483647LL, -2147483648LL, 2147483647LL},
    {"ui32", 0, 0, 4294967295LL, 0, 4294967295LL},
    {"ioft", 16, int64_lowest, int64_highest, -ioft_exact_limit + 2, ioft_exact_limit - 2},
};

// The exact decimal of `numerator` / 2^denominator_bits.
std::string exact_decimal_text(std::int64_t numerator, unsigned denominator_bits) {
    const bool negative = numerator < 0;
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(numerator)
                                             : static_cast<std::uint64_t>(numerator);
    const std::uint64_t mask = (std::uint64_t{1} << denominator_bits) - 1;
    std::string text(negative ? "-" : "");
    text.append(std::to_string(magnitude >> denominator_bits));
    std::uint64_t fraction = magnitude & mask;
    if (fraction != 0) {
        text += '.';
        while (fraction != 0) {
            fraction *= 10;
            text += static_cast<char>('0' + (fraction >> denominator_bits));
            fraction &= mask;
        }
    }
    return text;
}

std::size_t significant_digits(const std::string &text) {
    std::size_t count = 0;
    bool leading = true;
    for (const char c : text) {
        if (c >= '1' && c <= '9') {
            leading = false;
        }
        if (c >= '0' && c <= '9' && !leading) {
            ++count;
        }
    }
    return count;
}

// `text` (with a fraction) made a little larger in magnitude: digits
// appended, so that it has `digits` significant ones and ends in 1.
std::string nudged_away(const std::string &text, std::size_t digits) {
    std::string nudged = text;
    while (significant_digits(nudged) + 1 < digits) {
        nudged += '0';
    }
    return nudged + '1';
}

// `text` (with a fraction) made a little smaller in magnitude: one unit
// less in the last of `digits` significant digits, borrowing as needed.
std::string nudged_toward_zero(const std::string &text, std::size_t digits) {
    std::string nudged = text;
    while (significant_digits(nudged) < digits) {
        nudged += '0';
    }
    for (std::size_t i = nudged.size(); i-- > 0;) {
        if (nudged[i] == '.') {
            continue;
        }
        if (nudged[i] != '0') {
            --nudged[i];
            break;
        }
        nudged[i] = '9';
    }
    return nudged;
}

// What smc_convert does with a decimal: hand its text to the library.
void check_encoding(const tested_type &type, const std::string &text, std::int64_t expected) {
    smc_value_type value_type = 0;
    CHECK(smc_value_type_parse(type.code, &value_type) == 1, "%s is no type", type.code);
    const std::size_t size = smc_value_type_size(value_type);
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
    const smc_encode_result result = smc_value_encode_decimal(
        value_type, SMC_BYTE_ORDER_OF_TYPE, text.data(), text.size(), bytes, size);
    std::uint64_t raw = 0;
    smc_value_raw_from_bytes(value_type, bytes, size, &raw);

    const bool outside = expected < type.lowest || expected > type.highest;
    const std::int64_t stored = expected < type.lowest    ? type.lowest
                                : expected > type.highest ? type.highest
                                                          : expected;
    const std::uint64_t mask = size == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << 8 * size) - 1;
    const std::uint64_t expected_raw = static_cast<std::uint64_t>(stored) & mask;
    const bool result_fits = outside ? result == SMC_ENCODE_CLAMPED
                                     : result == SMC_ENCODE_ROUNDED || result == SMC_ENCODE_EXACT;
    CHECK(result_fits && raw == expected_raw,
          "%s '%s': result %d, raw 0x%llX; expected raw 0x%llX%s", type.code, text.c_str(),
          static_cast<int>(result), static_cast<unsigned long long>(raw),
          static_cast<unsigned long long>(expected_raw), outside ? ", clamped" : "");
}

// The midpoint between integer k and k + 1 (over 2^Y) and its neighbours.
void check_midpoint(const tested_type &type, std::int64_t k) {
    const std::int64_t twice = 2 * k + 1; // the midpoint over 2^(Y+1)
    const std::string midpoint = exact_decimal_text(twice, type.fraction_bits + 1);
    // In magnitude, the midpoint lies between q and q + 1.
    const std::int64_t sign = twice < 0 ? -1 : 1;
    const std::int64_t q = (twice < 0 ? -twice : twice) / 2;
    const std::int64_t even = (q % 2 == 0 ? q : q + 1) * sign;
    check_encoding(type, midpoint, even);
    for (const std::size_t digits : {17, 20, 25, 33, 40}) {
        check_encoding(type, nudged_away(midpoint, digits), (q + 1) * sign);
        check_encoding(type, nudged_toward_zero(midpoint, digits), q * sign);
    }
}

void check_type(const tested_type &type) {
    const std::int64_t low = type.tested_lowest;
    const std::int64_t high = type.tested_highest;
    const std::int64_t middle = low / 2 + high / 2;
    for (const std::int64_t k : {low - 1, low, low + 1, middle - 1, middle, std::int64_t{-1},
                                 std::int64_t{0}, high - 1, high}) {
        check_midpoint(type, k);
    }
}

// Decimals that a reading through a double rounds the wrong way: a double
// on the midpoint, where the decimal lies to one side of it.
void check_double_rounding_cases() {
    const tested_type &sp78 = tested_types[0];
    check_encoding(sp78, "5.1660156250000001", 0x052B);
    check_encoding(sp78, "0.0019531250000000000001", 0x0001);
    check_encoding(sp78, "127.9980468749999999", 0x7FFF);
    check_encoding(sp78, "-128.0019531250000001", -32769); // outside: clamps
}

} // namespace

int main() {
    for (const tested_type &type : tested_types) {
        check_type(type);
    }
    check_double_rounding_cases();
    return check_status();
}
