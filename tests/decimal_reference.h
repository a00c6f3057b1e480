// SPDX-License-Identifier: MIT
// The tests' reference for encoding decimal text: decimal arithmetic on
// digit strings for the types that are an integer over 2^Y, and the C
// library's strtof (exact for text of any length, in the C locale that the
// tests never leave) with an exact decimal comparison for flt. Each type's
// facts are read off its code by hand. Slow and plain, and shaped nothing
// like the library's binary arithmetic.

#ifndef SMC_TESTS_DECIMAL_REFERENCE_H
#define SMC_TESTS_DECIMAL_REFERENCE_H

#include <smc_format.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace decimal_reference {

// Wide enough for ioft's readings and one past either end.
__extension__ using wide_integer = __int128;
__extension__ using wide_unsigned = unsigned __int128;

// A type's facts, read off its code by hand.
struct facts {
    smc_value_type type;
    std::string code;
    bool is_flt;
    std::size_t size;
    // The Y of the 2^Y that a reading is divided by: 8 for sp78, 16 for ioft, and 0 for plain
    // integers and flags.
    int fraction_bits;
    // The limits are on the stored integer, before the division by 2^Y, so sp78 has -32768 here
    // and not -128. For flt both limits stay 0 and are not used, as reference_flt clamps by the
    // float's own bits.
    wide_integer lowest;
    wide_integer highest;
    bool least_significant_first;
};

// Picks the type's family from the characters of its code. The order of the tests matters: "flt "
// and "flag" begin with f and would otherwise fall into the last branch and be taken for fpXY.
inline facts facts_of(smc_value_type type) {
    facts found{type, smc_value_type_code(type), false, 0, 0, 0, 0, false};
    const std::string &code = found.code;
    const auto hex = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    if (code == "flt ") {
        found.is_flt = true;
        found.size = 4;
        found.least_significant_first = true;
    } else if (code == "ioft") {
        found.size = 8;
        found.fraction_bits = 16;
        found.lowest = -(static_cast<wide_integer>(1) << 63);
        found.highest = (static_cast<wide_integer>(1) << 63) - 1;
        found.least_significant_first = true;
    } else if (code == "flag") {
        found.size = 1;
        found.highest = 1;
    } else if (code[0] == 'u' || (code[0] == 's' && code[1] == 'i')) {
        // The third character tells the widths apart: 8 in "ui8 ", 1 in "ui16", and 3 in "ui32" by
        // elimination.
        const int bits = code[2] == '8' ? 8 : code[2] == '1' ? 16 : 32;
        found.size = static_cast<std::size_t>(bits / 8);
        if (code[0] == 'u') {
            found.highest = (static_cast<wide_integer>(1) << bits) - 1;
        } else {
            found.lowest = -(static_cast<wide_integer>(1) << (bits - 1));
            found.highest = (static_cast<wide_integer>(1) << (bits - 1)) - 1;
        }
    } else { // fpXY, spXY
        found.size = 2;
        // Y is a single lowercase hexadecimal digit, so fpe2 has 2 fraction bits and a final e
        // would mean 14.
        found.fraction_bits = hex(code[3]);
        if (code[0] == 'f') {
            found.highest = 65535;
        } else {
            found.lowest = -32768;
            found.highest = 32767;
        }
    }
    return found;
}

// Lays out the low type.size bytes of raw and ignores the bits above them. Raw 0x3A80 in two bytes
// becomes 3A 80 with the most significant byte first and 80 3A the other way round.
inline std::vector<std::uint8_t> bytes_of(const facts &type, smc_byte_order order,
                                          std::uint64_t raw) {
    std::vector<std::uint8_t> bytes(type.size);
    // The type's own order counts only when the caller asks for it; an explicit order overrides
    // it, even for flt and ioft.
    const bool lsb_first = order == SMC_BYTE_ORDER_OF_TYPE ? type.least_significant_first
                                                           : order == SMC_BYTE_ORDER_LSB_FIRST;
    for (std::size_t i = 0; i < type.size; ++i) {
        const auto byte = static_cast<std::uint8_t>(raw >> (8 * i));
        bytes[lsb_first ? i : type.size - 1 - i] = byte;
    }
    return bytes;
}

// A text read by the reference: digits * 10^exponent, the digits without
// leading or trailing zeros (none for zero).
struct exact {
    enum { bad, nan, infinity, finite } kind;
    // Kept for zero and infinity too; the sign of an infinity chooses the limit that an integer
    // type is clamped to.
    bool negative;
    std::string digits;
    long long exponent;
};

// Compares the whole rest of the text with word, ignoring ASCII case, so "nano" is not "nan". The
// word must be given in lowercase, and from must not lie past the end of text, or the subtraction
// would wrap.
inline bool is_word(const std::string &text, std::size_t from, const char *word) {
    if (text.size() - from != std::strlen(word)) {
        return false;
    }
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != word[i - from]) {
            return false;
        }
    }
    return true;
}

// Accepts an optional sign, then a word or digits with at most one point and an optional exponent.
// The kind starts as bad and changes only once the text has passed, so the early returns below
// reject it. Blanks are not skipped, and at least one digit is needed: "5." and ".5" pass, "."
// does not.
inline exact read_exact(const std::string &text) {
    exact read{exact::bad, false, "", 0};
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        read.negative = text[i++] == '-';
    }
    if (is_word(text, i, "nan")) {
        read.kind = exact::nan;
        return read;
    }
    if (is_word(text, i, "inf") || is_word(text, i, "infinity")) {
        read.kind = exact::infinity;
        return read;
    }
    std::string digits;
    long long places = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
            // Counts the digits after the point, which the exponent must make up for once the
            // point is dropped.
            places += point ? 1 : 0;
        } else {
            break;
        }
    }
    if (digits.empty()) {
        return read;
    }
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            negative = text[i++] == '-';
        }
        const std::size_t start = i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // The exponent stops growing once it reaches 10^15, which keeps it within long long
            // however many digits follow. The remaining digits are still consumed, so the text is
            // not taken for bad.
            exponent = exponent < 1000000000000000LL ? exponent * 10 + (text[i] - '0') : exponent;
        }
        if (i == start) {
            return read;
        }
        exponent = negative ? -exponent : exponent;
    }
    // Anything left over, such as a second point or a trailing blank, makes the text bad.
    if (i != text.size()) {
        return read;
    }
    read.kind = exact::finite;
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return read; // zero
    }
    const std::size_t last = digits.find_last_not_of('0');
    read.digits = digits.substr(first, last - first + 1);
    // Each trailing zero cut off raises the exponent by one. For "1.50" the digits are 150 with 2
    // places; one zero goes, which leaves 15 and an exponent of 0 - 2 + 1 = -1.
    read.exponent = exponent - places + static_cast<long long>(digits.size() - 1 - last);
    return read;
}

// digits * 2 in place, decimal.
inline void double_digits(std::string &digits) {
    int carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const int d = (digits[i] - '0') * 2 + carry;
        digits[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    if (carry != 0) {
        digits.insert(digits.begin(), '1');
    }
}

struct outcome {
    smc_encode_result result;
    std::uint64_t raw;
};

// The nearest integer reading to value * 2^Y, ties to even, clamped.
inline outcome reference_integer(const facts &type, const exact &read) {
    const auto clamp_to = [&](bool negative) {
        return outcome{SMC_ENCODE_CLAMPED,
                       static_cast<std::uint64_t>(negative ? type.lowest : type.highest)};
    };
    // Must come before the test for zero, because an infinity has no digits either.
    if (read.kind == exact::infinity) {
        return clamp_to(read.negative);
    }
    if (read.digits.empty()) {
        return {SMC_ENCODE_EXACT, 0};
    }
    // The number of digits before the decimal point; the value is below 10 to this power, and zero
    // or less means that it is under 1.
    const long long magnitude_digits = static_cast<long long>(read.digits.size()) + read.exponent;
    // Such a value is at least 10^30, beyond the range of each type here. Leaving now also keeps
    // the integer within 128 bits, and keeps a huge exponent from building a string of that many
    // zeros.
    if (magnitude_digits > 30) {
        return clamp_to(read.negative);
    }
    wide_integer integer = 0;
    int fraction = 0; // 0 none, 1 below half, 2 half, 3 above
    if (magnitude_digits < -30) {
        // A value this small stays far below half even after 16 doublings. It is not zero, though,
        // so the result must be rounded and not exact.
        fraction = 1;
    } else {
        std::string digits = read.digits;
        for (int i = 0; i < type.fraction_bits; ++i) {
            double_digits(digits);
        }
        // digits * 10^exponent: the integer part and the fraction's digits.
        std::string whole;
        std::string part;
        if (read.exponent >= 0) {
            whole = digits + std::string(static_cast<std::size_t>(read.exponent), '0');
        } else {
            const auto places = static_cast<std::size_t>(-read.exponent);
            if (places >= digits.size()) {
                // The zeros between the point and the first digit have to be put back, or .05
                // would be judged as .5.
                part = std::string(places - digits.size(), '0') + digits;
            } else {
                whole = digits.substr(0, digits.size() - places);
                part = digits.substr(digits.size() - places);
            }
        }
        for (const char c : whole) {
            integer = integer * 10 + (c - '0');
        }
        if (part.find_first_not_of('0') != std::string::npos) {
            const bool rest = part.find_first_not_of('0', 1) != std::string::npos;
            // The first digit decides unless it is 5, when any later nonzero digit lifts the
            // fraction above half: .5 is a tie, .5001 is not.
            fraction = part[0] < '5' ? 1 : part[0] > '5' || rest ? 3 : 2;
        }
    }
    // A tie goes up only from an odd integer, so 2.5 gives 2 and 3.5 gives 4. Rounding the
    // magnitude before the sign is applied treats both signs alike.
    if (fraction == 3 || (fraction == 2 && (integer & 1) != 0)) {
        ++integer;
    }
    const wide_integer nearest = read.negative ? -integer : integer;
    // The range is checked after rounding: for ui8, 255.4 rounds to 255 and is kept, while 255.5
    // becomes 256 and is clamped. For the same reason -0.4 is a rounded 0 in an unsigned type.
    if (nearest < type.lowest || nearest > type.highest) {
        return clamp_to(read.negative);
    }
    // Cuts a negative reading's two's complement to the type's width, so -1 in two bytes is
    // 0xFFFF. The size must be 1 to 8, as a shift by 64 is undefined.
    const std::uint64_t mask = ~std::uint64_t{0} >> (64 - 8 * type.size);
    return {fraction == 0 ? SMC_ENCODE_EXACT : SMC_ENCODE_ROUNDED,
            static_cast<std::uint64_t>(nearest) & mask};
}

// The nearest float, by strtof; exact when the float's own decimal, printed
// exactly, is the text's.
inline outcome reference_flt(const std::string &text, const exact &read) {
    const float nearest = std::strtof(text.c_str(), nullptr);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &nearest, sizeof bits);
    if (read.kind == exact::infinity) {
        return {SMC_ENCODE_EXACT, bits};
    }
    // The text was finite but beyond the floats, so the result is the largest finite float with
    // the text's sign.
    if (std::isinf(nearest)) {
        return {SMC_ENCODE_CLAMPED, (bits & 0x80000000U) | 0x7F7FFFFFU};
    }
    char printed[256];
    // A float's exact decimal has at most 112 significant digits, so 161 of them show it without
    // rounding, and the conversion to double changes nothing.
    std::snprintf(printed, sizeof printed, "%.160e", static_cast<double>(nearest));
    const exact back = read_exact(printed);
    // Both sides have lost their outer zeros, so equal values have equal digits and exponents.
    // "0.5" matches; "0.1" does not, as its nearest float prints as 1.00000001490116... A tiny
    // text that strtof turns into 0 differs by its digits and counts as rounded.
    const bool same =
        back.digits == read.digits && (read.digits.empty() || back.exponent == read.exponent);
    return {same ? SMC_ENCODE_EXACT : SMC_ENCODE_ROUNDED, bits};
}

// Bad text and NaN are settled here for each type, flt included, with raw 0; the two functions
// below it therefore see only finite values and infinities.
inline outcome reference(const facts &type, const std::string &text) {
    const exact read = read_exact(text);
    if (read.kind == exact::bad) {
        return {SMC_ENCODE_BAD_TEXT, 0};
    }
    if (read.kind == exact::nan) {
        return {SMC_ENCODE_NOT_A_NUMBER, 0};
    }
    return type.is_flt ? reference_flt(text, read) : reference_integer(type, read);
}

} // namespace decimal_reference

#endif // SMC_TESTS_DECIMAL_REFERENCE_H
