// SPDX-License-Identifier: MIT
// smc_value_encode_decimal against the exact reference of
// decimal_reference.h. The cases: ties at every type's grid and a hair
// either side of them in long digit strings, flt's halfway points,
// pseudo-random long texts and far exponents, the exact decimals of doubles
// (which must encode as smc_value_encode_ordered encodes the double), short
// decimals under every rounding mode, nan and inf forms, text that is no
// decimal, odd characters at every place of plain decimals, and every
// check of the type, the order and the size; in every order.

#include "check.h"
#include "decimal_reference.h"
#include "rounding_modes.h"

#include <smc_format.h>

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t canary = 0xA5;
constexpr smc_byte_order orders[] = {SMC_BYTE_ORDER_OF_TYPE, SMC_BYTE_ORDER_MSB_FIRST,
                                     SMC_BYTE_ORDER_LSB_FIRST};

using namespace decimal_reference;

std::vector<facts> every_type() {
    std::vector<facts> types;
    for (std::size_t i = 0; i < SMC_VALUE_TYPE_COUNT; ++i) {
        types.push_back(facts_of(smc_value_type_at(i)));
    }
    return types;
}

const std::vector<facts> types = every_type();

std::size_t compared = 0;

// The library against the reference in every order, the text in a buffer of
// its own length with no NUL after it.
void check_text(const facts &type, const std::string &text) {
    const outcome expected = reference(type, text);
    const std::vector<char> buffer(text.begin(), text.end());
    for (const smc_byte_order order : orders) {
        std::vector<std::uint8_t> bytes(type.size, canary);
        const smc_encode_result result = smc_value_encode_decimal(
            type.type, order, buffer.data(), buffer.size(), bytes.data(), type.size);
        const bool stores = expected.result <= SMC_ENCODE_CLAMPED;
        const std::vector<std::uint8_t> expected_bytes =
            stores ? bytes_of(type, order, expected.raw)
                   : std::vector<std::uint8_t>(type.size, canary);
        CHECK(result == expected.result, "%s order %d \"%.200s\": result %d, expected %d",
              type.code.c_str(), static_cast<int>(order), text.c_str(), static_cast<int>(result),
              static_cast<int>(expected.result));
        CHECK(bytes == expected_bytes, "%s order %d \"%.200s\": other bytes (expected raw %llx)",
              type.code.c_str(), static_cast<int>(order), text.c_str(),
              static_cast<unsigned long long>(expected.raw));
        // With no bytes only the result.
        CHECK(smc_value_encode_decimal(type.type, order, buffer.data(), buffer.size(), nullptr,
                                       type.size) == expected.result,
              "%s \"%.200s\": another result without bytes", type.code.c_str(), text.c_str());
    }
    ++compared;
}

// The exact decimal of n / 2^places (n >= 0): n * 5^places over 10^places.
std::string over_power_of_two(wide_unsigned n, int places) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        n /= 10;
    } while (n != 0);
    for (int i = 0; i < places; ++i) { // times 5
        int carry = 0;
        for (std::size_t k = digits.size(); k-- > 0;) {
            const int d = (digits[k] - '0') * 5 + carry;
            digits[k] = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        if (carry != 0) {
            digits.insert(digits.begin(), static_cast<char>('0' + carry));
        }
    }
    const auto point = static_cast<std::size_t>(places);
    if (digits.size() <= point) {
        digits.insert(0, point - digits.size() + 1, '0');
    }
    return digits.substr(0, digits.size() - point) + "." + digits.substr(digits.size() - point);
}

// A decimal nudged by 10^-(its places + extra) away from zero or towards it
// (a positive decimal with a point and no exponent).
std::string nudged(const std::string &text, bool away, std::size_t extra) {
    if (away) {
        return text + std::string(extra - 1, '0') + "1";
    }
    std::string digits = text;
    std::size_t i = digits.size();
    while (i-- > 0) { // subtract one in the last place
        if (digits[i] == '.') {
            continue;
        }
        if (digits[i] != '0') {
            --digits[i];
            break;
        }
        digits[i] = '9';
    }
    return digits + std::string(extra, '9');
}

// Nudges within the digits the library keeps, and beyond them.
constexpr std::size_t nudges[] = {1, 70, 200};

void check_ties_of_every_grid() {
    for (const facts &type : types) {
        if (type.is_flt) {
            continue;
        }
        const wide_integer readings[] = {
            type.lowest - 1,  type.lowest,  type.lowest + 1, -2, -1, 0, 1, 2,
            type.highest - 1, type.highest, type.highest + 1};
        for (const wide_integer k : readings) {
            // k / 2^Y, and the tie (2k + 1) / 2^(Y + 1) above it.
            for (int tie = 0; tie <= 1; ++tie) {
                const wide_integer numerator = tie != 0 ? 2 * k + 1 : k;
                const int places = type.fraction_bits + tie;
                const bool negative = numerator < 0;
                const std::string magnitude = over_power_of_two(
                    static_cast<wide_unsigned>(negative ? -numerator : numerator), places);
                const std::string sign = negative ? "-" : "";
                check_text(type, sign + magnitude);
                for (const std::size_t extra : nudges) {
                    check_text(type, sign + nudged(magnitude, true, extra));
                    if (numerator != 0) {
                        check_text(type, sign + nudged(magnitude, false, extra));
                    }
                }
            }
        }
    }
}

std::string exact_text_of(double value) {
    char printed[1200];
    std::snprintf(printed, sizeof printed, "%.800e", value);
    std::string text = printed;
    const std::size_t e = text.find('e');
    const std::size_t last = text.find_last_not_of('0', e - 1);
    return text.substr(0, text[last] == '.' ? last : last + 1) + text.substr(e);
}

// Midpoints between neighbouring floats are doubles, which print exactly.
void check_flt_halfway_points() {
    const facts flt = facts_of(SMC_TYPE_FLT);
    std::uint64_t state = 0x243F6A8885A308D3;
    std::vector<std::uint32_t> patterns = {0x00000000, 0x00000001, 0x00000002, 0x007FFFFE,
                                           0x007FFFFF, 0x00800000, 0x00800001, 0x33800000,
                                           0x3F7FFFFF, 0x3F800000, 0x3DCCCCCC, 0x4B7FFFFF,
                                           0x4B800000, 0x7F7FFFFE, 0x7F7FFFFF};
    for (int i = 0; i < 200; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        patterns.push_back(static_cast<std::uint32_t>(state >> 33) % 0x7F800000U);
    }
    for (const std::uint32_t bits : patterns) {
        float low = 0;
        float high = 0;
        const std::uint32_t next = bits + 1;
        std::memcpy(&low, &bits, sizeof low);
        std::memcpy(&high, &next, sizeof high);
        // Above the largest float, the infinity's bits stand for 2^128.
        const double upper = next == 0x7F800000 ? 0x1p128 : static_cast<double>(high);
        const double midpoint = (static_cast<double>(low) + upper) / 2;
        const std::string text = exact_text_of(midpoint);
        const std::size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        if (mantissa.find('.') == std::string::npos) {
            mantissa += ".";
        }
        const std::string exponent = text.substr(e);
        for (const char *sign : {"", "-"}) {
            check_text(flt, sign + text);
            for (const std::size_t extra : nudges) {
                check_text(flt, sign + nudged(mantissa, true, extra) + exponent);
                check_text(flt, sign + nudged(mantissa, false, extra) + exponent);
            }
            check_text(flt, sign + exact_text_of(static_cast<double>(low)));
        }
    }
}

// The exact decimal of a double encodes as the double does.
void check_exact_doubles() {
    std::uint64_t state = 0x9E3779B97F4A7C15;
    for (int i = 0; i < 3000; ++i) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        std::uint64_t bits = state;
        // Mostly magnitudes the types hold, near their grids and ends.
        const std::uint64_t biased = 1023 - 40 + (state >> 20) % 130;
        if (i % 4 != 0) {
            bits = (bits & 0x800FFFFFFFFFFFFFULL) | biased << 52;
        }
        if (i % 8 == 1) {
            bits &= ~std::uint64_t{0} << ((state >> 8) % 53);
        }
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isnan(value)) {
            continue;
        }
        const std::string text =
            std::isinf(value) ? (value < 0 ? "-inf" : "inf") : exact_text_of(value);
        for (const facts &type : types) {
            for (const smc_byte_order order : orders) {
                std::uint8_t expected[SMC_VALUE_MAX_SIZE] = {};
                std::uint8_t stored[SMC_VALUE_MAX_SIZE] = {};
                const smc_encode_result expected_result =
                    smc_value_encode_ordered(type.type, order, value, expected, type.size);
                const smc_encode_result result = smc_value_encode_decimal(
                    type.type, order, text.data(), text.size(), stored, type.size);
                CHECK(result == expected_result && std::memcmp(stored, expected, type.size) == 0,
                      "%s order %d %.17g (%.100s): result %d, smc_value_encode_ordered's %d",
                      type.code.c_str(), static_cast<int>(order), value, text.c_str(),
                      static_cast<int>(result), static_cast<int>(expected_result));
            }
        }
    }
}

// Pseudo-random texts: long digit strings with and without points, far and
// near exponents, both signs, every type.
void check_random_texts() {
    std::uint64_t state = 0x0123456789ABCDEF;
    const auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 24) % bound;
    };
    for (int i = 0; i < 6000; ++i) {
        std::string text;
        const std::uint64_t sign = next(3);
        text += sign == 0 ? "" : sign == 1 ? "-" : "+";
        const std::size_t length = next(4) == 0 ? 1 + next(400) : 1 + next(25);
        const std::size_t point = next(length + 2);
        const std::uint64_t digit_kind = next(4); // all, mostly nines, mostly zeros, mixed
        for (std::size_t k = 0; k < length; ++k) {
            if (k == point) {
                text += '.';
            }
            const std::uint64_t roll = next(10);
            text += static_cast<char>('0' + (digit_kind == 0   ? roll
                                             : digit_kind == 1 ? (roll < 8 ? 9 : roll)
                                             : digit_kind == 2 ? (roll < 8 ? 0 : roll)
                                                               : (roll < 5 ? 5 : roll)));
        }
        const std::uint64_t exponent_kind = next(6);
        if (exponent_kind == 1) {
            text += 'e';
            text += std::to_string(static_cast<long long>(next(100)) - 50);
        } else if (exponent_kind == 2) {
            text += "E-";
            text += std::to_string(next(length + 60));
        } else if (exponent_kind == 3) {
            text += "e+";
            text += std::to_string(next(1000000));
        }
        check_text(types[next(types.size())], text);
    }
}

// Results do not depend on the rounding mode: short decimals, which the
// library may take through one double operation, encode alike under each.
void check_every_rounding_mode() {
    std::uint64_t state = 0x5DEECE66D;
    const auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 24) % bound;
    };
    std::vector<std::string> texts = {
        "16777217",     "16777219",      "0.1", "30.5", "1e22", "9007199254740993",
        "3.4028235e38", "1.1754944e-38", "0.3", "2.5",  "-7.25"};
    for (int i = 0; i < 4000; ++i) {
        std::string text = next(2) == 0 ? "" : "-";
        const std::size_t length = 1 + next(19);
        const std::size_t point = next(length + 1);
        for (std::size_t k = 0; k < length; ++k) {
            if (k == point && k != 0) {
                text += '.';
            }
            text += static_cast<char>('0' + next(10));
        }
        text += 'e';
        text += std::to_string(static_cast<long long>(next(61)) - 30);
        texts.push_back(text);
    }
    for (const std::string &text : texts) {
        for (const facts &type : types) {
            std::uint8_t nearest[SMC_VALUE_MAX_SIZE] = {};
            const smc_encode_result nearest_result = smc_value_encode_decimal(
                type.type, SMC_BYTE_ORDER_OF_TYPE, text.data(), text.size(), nearest, type.size);
            for (const rounding_mode &mode : rounding_modes) {
                std::fesetround(mode.mode);
                std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
                const smc_encode_result result = smc_value_encode_decimal(
                    type.type, SMC_BYTE_ORDER_OF_TYPE, text.data(), text.size(), bytes, type.size);
                std::fesetround(FE_TONEAREST);
                CHECK(result == nearest_result && std::memcmp(bytes, nearest, type.size) == 0,
                      "%s \"%s\", rounding %s: another encoding than to nearest", type.code.c_str(),
                      text.c_str(), mode.name);
            }
        }
    }
}

void check_special_texts() {
    const char *texts[] = {
        // far exponents and zeros
        "1e-400", "-1e-400", "1e400", "-1e400", "1e99999999999999999999", "-1e99999999999999999999",
        "1e-99999999999999999999", "0e99999999999999999999", "-0", "-0.0", "+0", "0", "-0e-5",
        "0.0000", "000", "-.0", "0.", "1e0000000000000000000000000000000000000000001",
        "1e-00000000000000000000000000000000000000000000001",
        // nan and inf forms, as the command line reads them
        "nan", "NaN", "NAN", "-nan", "+nan", "inf", "Inf", "-INF", "+inf", "infinity", "INFINITY",
        "-Infinity", "+iNfInItY",
        // text that is no decimal
        "", "+", "-", ".", "+.", "-.", "e", "e5", ".e5", "1e", "1e+", "1e-", "1.2.3", "1..2", " 1",
        "1 ", "\t1", "0x10", "0X1p3", "1,5", "1e5.5", "1e5e5", "--1", "+-1", "-+1", "1_000",
        "1'000", "1f", "1.0f", "1d", "infin", "infinit", "infinityy", "nana", "nan1", "in", "na",
        "n", "i", "-inf-", "++inf", "nan(1)", "+-nan", "\xd9\xa1", "1\xc2\xa0", "١", "e+5"};
    for (const facts &type : types) {
        for (const char *text : texts) {
            check_text(type, text);
        }
        // Long texts: the first digits far from the last, and many zeros.
        check_text(type, "0." + std::string(5000, '0') + "1");
        check_text(type, "1" + std::string(5000, '0'));
        check_text(type, "1" + std::string(5000, '0') + "e-5000");
        check_text(type, "0." + std::string(5000, '0') + "1e5001");
        check_text(type, std::string(3000, '9') + "e-3000");
        check_text(type, "-" + std::string(3000, '0') + "1.5");
        check_text(type, "1." + std::string(3000, '0') + "1");
        check_text(type, "12.5" + std::string(3000, '0'));
    }
}

// Plain decimals of every length up to beyond the short way's, read eight
// characters at a time: each place, before the point and after it, holding
// each character that borders the digits (or is a digit with its top bit
// set, or none), once for each kind of type and sign. Refused or read as the
// reference reads it.
void check_characters_at_every_place() {
    const char borders[] = {'/', ':', ' ',    '\0',   '.',    'e',
                            '-', '+', '\x80', '\xb0', '\xb9', '\xff'};
    const facts kinds[] = {facts_of(SMC_FIXED_SP78), facts_of(SMC_TYPE_FLT),
                           facts_of(SMC_TYPE_IOFT), facts_of(SMC_TYPE_UI8)};
    const std::string digits = "98765432101234567890";
    std::vector<std::string> plains;
    for (std::size_t integer = 0; integer <= 4; ++integer) {
        for (std::size_t fraction = 0; fraction <= 18; ++fraction) {
            plains.push_back(digits.substr(0, integer) + "." + digits.substr(integer, fraction));
        }
    }
    for (std::size_t integer = 1; integer <= digits.size(); ++integer) {
        plains.push_back(digits.substr(0, integer));
    }
    for (const facts &type : kinds) {
        for (const char *sign : {"", "-"}) {
            for (const std::string &unsigned_plain : plains) {
                const std::string plain = sign + unsigned_plain;
                check_text(type, plain);
                for (std::size_t place = 0; place < plain.size(); ++place) {
                    for (const char border : borders) {
                        std::string text = plain;
                        text[place] = border;
                        check_text(type, text);
                    }
                }
            }
        }
    }
}

// The text is read to `length` only: no NUL is looked for, and one within
// it is no decimal; a NULL text is none either.
void check_text_bounds() {
    const smc_value_type ui8 = SMC_TYPE_UI8;
    std::uint8_t byte = canary;
    CHECK(smc_value_encode_decimal(ui8, SMC_BYTE_ORDER_OF_TYPE, "129", 2, &byte, 1) ==
                  SMC_ENCODE_EXACT &&
              byte == 12,
          "the first two characters of 129 gave %u", byte);
    byte = canary;
    CHECK(smc_value_encode_decimal(ui8, SMC_BYTE_ORDER_OF_TYPE, "1\0", 2, &byte, 1) ==
                  SMC_ENCODE_BAD_TEXT &&
              byte == canary,
          "a NUL within the text was taken");
    CHECK(smc_value_encode_decimal(ui8, SMC_BYTE_ORDER_OF_TYPE, nullptr, 0, &byte, 1) ==
                  SMC_ENCODE_BAD_TEXT &&
              byte == canary,
          "a NULL text was taken");
    CHECK(smc_value_encode_decimal(ui8, SMC_BYTE_ORDER_OF_TYPE, nullptr, 3, &byte, 1) ==
                  SMC_ENCODE_BAD_TEXT &&
              byte == canary,
          "a NULL text of length 3 was taken");
    CHECK(smc_value_encode_decimal(ui8, SMC_BYTE_ORDER_OF_TYPE, "", 0, &byte, 1) ==
                  SMC_ENCODE_BAD_TEXT &&
              byte == canary,
          "the empty text was taken");
}

// The type, then the order, then the size, then the text, as
// smc_value_encode_ordered checks them; nothing stored.
void check_refusals() {
    const std::uint32_t no_types[] = {0, 1, 0x666C7400 /* 'flt\0' */, 0x73703838 /* sp88 */,
                                      0xFFFFFFFF};
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE + 1];
    for (const std::uint32_t type : no_types) {
        std::memset(bytes, canary, sizeof bytes);
        CHECK(smc_value_encode_decimal(type, SMC_BYTE_ORDER_MAX_ENUM, "x", 1, bytes, 99) ==
                  SMC_ENCODE_BAD_FORMAT,
              "no type %08x was taken", type);
        CHECK(smc_value_encode_decimal(type, SMC_BYTE_ORDER_OF_TYPE, "1", 1, bytes, 4) ==
                  SMC_ENCODE_BAD_FORMAT,
              "no type %08x was taken", type);
    }
    for (const facts &type : types) {
        std::memset(bytes, canary, sizeof bytes);
        for (const std::uint32_t order : {3U, 4U, 0x7FFFFFFFU, 0xFFFFFFFFU}) {
            CHECK(smc_value_encode_decimal(type.type, static_cast<smc_byte_order>(order), "1", 1,
                                           bytes, type.size + 1) == SMC_ENCODE_BAD_ORDER,
                  "%s: order %u was taken", type.code.c_str(), order);
        }
        for (const std::size_t size :
             {std::size_t{0}, type.size - 1, type.size + 1, std::size_t{9}}) {
            CHECK(smc_value_encode_decimal(type.type, SMC_BYTE_ORDER_LSB_FIRST, "x", 1, bytes,
                                           size) == SMC_ENCODE_BAD_SIZE,
                  "%s: size %zu was taken", type.code.c_str(), size);
        }
        CHECK(smc_value_encode_decimal(type.type, SMC_BYTE_ORDER_MSB_FIRST, "nan", 3, bytes,
                                       type.size) == SMC_ENCODE_NOT_A_NUMBER,
              "%s: nan was taken", type.code.c_str());
        for (const std::uint8_t byte : bytes) {
            CHECK(byte == canary, "%s: a refused text stored bytes", type.code.c_str());
        }
    }
}

} // namespace

int main() {
    check_ties_of_every_grid();
    check_flt_halfway_points();
    check_exact_doubles();
    check_random_texts();
    check_every_rounding_mode();
    check_special_texts();
    check_characters_at_every_place();
    check_text_bounds();
    check_refusals();
    if (check_failures == 0) {
        std::printf("%zu texts compared with the reference in every order\n", compared);
    }
    return check_status();
}
