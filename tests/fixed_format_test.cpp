// SPDX-License-Identifier: MIT
// The family's encoder rule, its refusals, the parser and the byte order,
// as tables. The encoder's table runs under each of the four rounding
// modes: its results must not change with the floating-point environment.

#include "check.h"
#include "family.h"
#include "rounding_modes.h"

#include <smc_format.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace {

// Runs the conversion library against tables of inputs with their expected results and hands each
// comparison to CHECK; main() returns what check_status() makes of them. Encoder and parser
// outputs start from a known value, so a missing store and an unwanted one both show. The
// encoder's table goes through the general function, with and without a raw pointer, and for two
// formats through the named ones as well. The encoder check changes the floating-point rounding
// mode and sets it back to nearest before the other checks run.
constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double largest = std::numeric_limits<double>::max();
// For a floating-point type, min() is the smallest positive normal value, not the most negative
// one; that one is -largest.
constexpr double smallest_normal = std::numeric_limits<double>::min();
constexpr double smallest_subnormal = std::numeric_limits<double>::denorm_min();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// No row of the encoder's table expects 0xBEEF as a stored result, so finding it afterwards means
// that the encoder left the variable alone.
constexpr std::uint16_t untouched = 0xBEEF;

// Formats that no constant names: bits outside the code, sums that do not
// fit (sp88, fp78, fpf0, sp00), and the value zero.
constexpr std::uint32_t bad_formats[] = {0x000, 0x188, 0x078,  0x0F0,
                                         0x100, 0x278, 0x1178, 0xFFFFFFFF};

// Makes format values that have no enumerator. The cast is defined only while the enumeration's
// range covers the bits given, and 0xFFFFFFFF needs all 32. forged(0) also serves as a starting
// value that differs from every valid format.
smc_fixed_format forged(std::uint32_t bits) { return static_cast<smc_fixed_format>(bits); }

// One row: encoding `value` in `format` must give `result` and leave `raw` behind. For fpe2,
// 1500.25 * 4 = 6001, which is 0x1771; for sp78, -10.0 * 256 = -2560, which is 0xF600 in two's
// complement.
struct encode_case {
    smc_fixed_format format;
    double value;
    // The range is judged after rounding. In fpe2, -0.125 scales to -0.5, which rounds to 0 and
    // counts as rounded; the next double below it rounds to -1 and counts as clamped. Both store
    // 0x0000, so only this field tells them apart.
    smc_encode_result result;
    std::uint16_t raw; // `untouched` where nothing may be stored
};

// clang-format off
const encode_case encode_cases[] = {
    // Values of the format.
    {SMC_FIXED_SP78,  25.0,                               SMC_ENCODE_EXACT,        0x1900},
    {SMC_FIXED_SP78, -10.0,                               SMC_ENCODE_EXACT,        0xF600},
    {SMC_FIXED_FPE2,  1500.25,                            SMC_ENCODE_EXACT,        0x1771},
    {SMC_FIXED_FPE2,  2500.0,                             SMC_ENCODE_EXACT,        0x2710},
    {SMC_FIXED_SP78, -0.0,                                SMC_ENCODE_EXACT,        0x0000},
    {SMC_FIXED_FPE2, -0.0,                                SMC_ENCODE_EXACT,        0x0000},
    // Ties go to the even integer, both ways and on both sides of zero.
    {SMC_FIXED_SP78,  0.5 / 256,                          SMC_ENCODE_ROUNDED,      0x0000},
    {SMC_FIXED_SP78,  1.5 / 256,                          SMC_ENCODE_ROUNDED,      0x0002},
    {SMC_FIXED_SP78, -0.5 / 256,                          SMC_ENCODE_ROUNDED,      0x0000},
    {SMC_FIXED_SP78, -1.5 / 256,                          SMC_ENCODE_ROUNDED,      0xFFFE},
    {SMC_FIXED_FPE2,  1500.125,                           SMC_ENCODE_ROUNDED,      0x1770},
    {SMC_FIXED_FPE2,  1500.375,                           SMC_ENCODE_ROUNDED,      0x1772},
    {SMC_FIXED_SPF0,  2.5,                                SMC_ENCODE_ROUNDED,      0x0002},
    {SMC_FIXED_SPF0,  3.5,                                SMC_ENCODE_ROUNDED,      0x0004},
    {SMC_FIXED_SPF0, -2.5,                                SMC_ENCODE_ROUNDED,      0xFFFE},
    {SMC_FIXED_SPF0, -3.5,                                SMC_ENCODE_ROUNDED,      0xFFFC},
    // Next to a tie, the nearest integer.
    {SMC_FIXED_SP78,  std::nextafter(0.5 / 256, 0.0),     SMC_ENCODE_ROUNDED,      0x0000},
    {SMC_FIXED_SP78,  std::nextafter(0.5 / 256, 1.0),     SMC_ENCODE_ROUNDED,      0x0001},
    {SMC_FIXED_SP78,  std::nextafter(-0.5 / 256, -1.0),   SMC_ENCODE_ROUNDED,      0xFFFF},
    {SMC_FIXED_FPE2,  std::nextafter(1500.375, 0.0),      SMC_ENCODE_ROUNDED,      0x1771},
    // sp78's ends: 32767.5 rounds to 32768, outside; -32768.5 rounds to
    // -32768, inside.
    {SMC_FIXED_SP78,  127.99609375,                       SMC_ENCODE_EXACT,        0x7FFF},
    {SMC_FIXED_SP78,  std::nextafter(127.998046875, 0.0), SMC_ENCODE_ROUNDED,      0x7FFF},
    {SMC_FIXED_SP78,  127.998046875,                      SMC_ENCODE_CLAMPED,      0x7FFF},
    {SMC_FIXED_SP78,  128.0,                              SMC_ENCODE_CLAMPED,      0x7FFF},
    {SMC_FIXED_SP78, -128.0,                              SMC_ENCODE_EXACT,        0x8000},
    {SMC_FIXED_SP78, -128.001953125,                      SMC_ENCODE_ROUNDED,      0x8000},
    {SMC_FIXED_SP78,  std::nextafter(-128.001953125, -1e9), SMC_ENCODE_CLAMPED,    0x8000},
    {SMC_FIXED_SP78, -129.0,                              SMC_ENCODE_CLAMPED,      0x8000},
    // fpe2's ends: 65535.5 rounds to 65536, outside; -0.5 rounds to 0, inside.
    {SMC_FIXED_FPE2,  16383.75,                           SMC_ENCODE_EXACT,        0xFFFF},
    {SMC_FIXED_FPE2,  std::nextafter(16383.875, 0.0),     SMC_ENCODE_ROUNDED,      0xFFFF},
    {SMC_FIXED_FPE2,  16383.875,                          SMC_ENCODE_CLAMPED,      0xFFFF},
    {SMC_FIXED_FPE2,  16384.0,                            SMC_ENCODE_CLAMPED,      0xFFFF},
    {SMC_FIXED_FPE2, -0.125,                              SMC_ENCODE_ROUNDED,      0x0000},
    {SMC_FIXED_FPE2,  std::nextafter(-0.125, -1.0),       SMC_ENCODE_CLAMPED,      0x0000},
    {SMC_FIXED_FPE2, -1.0,                                SMC_ENCODE_CLAMPED,      0x0000},
    // The formats with the most and the fewest fraction bits.
    {SMC_FIXED_FP1F,  1.999969482421875,                  SMC_ENCODE_EXACT,        0xFFFF},
    {SMC_FIXED_FP1F,  2.0,                                SMC_ENCODE_CLAMPED,      0xFFFF},
    {SMC_FIXED_SP0F, -1.0,                                SMC_ENCODE_EXACT,        0x8000},
    {SMC_FIXED_SPF0,  32767.0,                            SMC_ENCODE_EXACT,        0x7FFF},
    {SMC_FIXED_SPF0,  32767.5,                            SMC_ENCODE_CLAMPED,      0x7FFF},
    {SMC_FIXED_SPF0, -32768.5,                            SMC_ENCODE_ROUNDED,      0x8000},
    {SMC_FIXED_SPF0, -32769.0,                            SMC_ENCODE_CLAMPED,      0x8000},
    // Infinities and the largest doubles, whose scaling overflows.
    {SMC_FIXED_SP78,  infinity,                           SMC_ENCODE_CLAMPED,      0x7FFF},
    {SMC_FIXED_SP78, -infinity,                           SMC_ENCODE_CLAMPED,      0x8000},
    {SMC_FIXED_FPE2,  infinity,                           SMC_ENCODE_CLAMPED,      0xFFFF},
    {SMC_FIXED_FPE2, -infinity,                           SMC_ENCODE_CLAMPED,      0x0000},
    {SMC_FIXED_SP78,  largest,                            SMC_ENCODE_CLAMPED,      0x7FFF},
    {SMC_FIXED_SP78, -largest,                            SMC_ENCODE_CLAMPED,      0x8000},
    {SMC_FIXED_FP1F,  largest,                            SMC_ENCODE_CLAMPED,      0xFFFF},
    {SMC_FIXED_FPE2, -largest,                            SMC_ENCODE_CLAMPED,      0x0000},
    {SMC_FIXED_SPF0,  1e300,                              SMC_ENCODE_CLAMPED,      0x7FFF},
    // Subnormals and the smallest normal round to zero, never to -1.
    {SMC_FIXED_SP78,  smallest_subnormal,                 SMC_ENCODE_ROUNDED,      0x0000},
    {SMC_FIXED_SP78, -smallest_subnormal,                 SMC_ENCODE_ROUNDED,      0x0000},
    {SMC_FIXED_FPE2, -smallest_subnormal,                 SMC_ENCODE_ROUNDED,      0x0000},
    {SMC_FIXED_FP1F,  smallest_normal,                    SMC_ENCODE_ROUNDED,      0x0000},
    // NaN stores nothing.
    {SMC_FIXED_SP78,  nan,                                SMC_ENCODE_NOT_A_NUMBER, untouched},
    {SMC_FIXED_FPE2, -nan,                                SMC_ENCODE_NOT_A_NUMBER, untouched},
};
// clang-format on

void check_encode_case(const encode_case &c, const char *mode) {
    // Set afresh for each row, so that a NaN row passes only if nothing is stored, and any other
    // row only if something is.
    std::uint16_t raw = untouched;
    const smc_encode_result result = smc_fixed_encode(c.format, c.value, &raw);
    // %a shows the exact double, which matters for the rows made with nextafter: they differ from
    // a tie by one step and look the same in a short decimal.
    CHECK(result == c.result && raw == c.raw,
          "format 0x%03X, %a (%.17g), rounding %s: result %d, raw 0x%04X; expected %d, 0x%04X",
          static_cast<unsigned>(c.format), c.value, c.value, mode, static_cast<int>(result),
          static_cast<unsigned>(raw), static_cast<int>(c.result), static_cast<unsigned>(c.raw));

    // Without somewhere to store, the same result.
    CHECK(smc_fixed_encode(c.format, c.value, nullptr) == c.result,
          "format 0x%03X, %a: another result without a raw pointer",
          static_cast<unsigned>(c.format), c.value);

    // The named inverses follow the same rule.
    if (c.format == SMC_FIXED_SP78 || c.format == SMC_FIXED_FPE2) {
        // A separate variable, because `raw` already holds the general encoder's answer and would
        // hide a named function that stores nothing.
        std::uint16_t named_raw = untouched;
        // The named functions take no format, so the condition above must admit only these two; a
        // third format would land in the fpe2 branch.
        const smc_encode_result named_result = c.format == SMC_FIXED_SP78
                                                   ? smc_celsius_to_sp78(c.value, &named_raw)
                                                   : smc_rpm_to_fpe2(c.value, &named_raw);
        CHECK(named_result == c.result && named_raw == c.raw,
              "%s(%a), rounding %s: result %d, raw 0x%04X; expected %d, 0x%04X",
              c.format == SMC_FIXED_SP78 ? "smc_celsius_to_sp78" : "smc_rpm_to_fpe2", c.value, mode,
              static_cast<int>(named_result), static_cast<unsigned>(named_raw),
              static_cast<int>(c.result), static_cast<unsigned>(c.raw));
    }
}

// Goes through the whole table once per mode, with the same expected values each time. For
// example, 2.5 in spf0 must give 2 even while the environment rounds upward, where rounding by the
// current mode would give 3.
void check_encoder_in_every_rounding_mode() {
    for (const auto &mode : rounding_modes) {
        // fesetround returns 0 on success, and fegetround confirms the change. Without this, a
        // platform that refuses a mode would have its rows run, and pass, under the mode set
        // before.
        CHECK(std::fesetround(mode.mode) == 0 && std::fegetround() == mode.mode,
              "cannot round %s here", mode.name);
        for (const auto &c : encode_cases) {
            check_encode_case(c, mode.name);
        }
    }
    // The loop leaves its last mode in force, and the later checks and their printed numbers
    // should not depend on it.
    std::fesetround(FE_TONEAREST);
}

// A bad format must be refused whatever the other argument is: the decoder answers NaN, and the
// encoder reports the bad format and stores nothing.
void check_bad_formats() {
    for (const std::uint32_t bits : bad_formats) {
        const smc_fixed_format format = forged(bits);
        // Zero, one, the two ends of the signed range and all bits set. Zero matters because plain
        // scaling would turn it into 0.0, an ordinary number that could pass for a reading.
        for (const std::uint16_t raw : {0x0000, 0x0001, 0x7FFF, 0x8000, 0xFFFF}) {
            const float value = smc_fixed_decode(format, static_cast<std::uint16_t>(raw));
            // NaN compares unequal even to itself, so only isnan can recognise it.
            CHECK(std::isnan(value), "format 0x%X decodes 0x%04X to %g, not NaN",
                  static_cast<unsigned>(bits), static_cast<unsigned>(raw),
                  static_cast<double>(value));
        }
        // Infinity and NaN have results of their own in a valid format, clamped and not-a-number.
        // Expecting SMC_ENCODE_BAD_FORMAT for them here fixes the order: the format is judged
        // before the value.
        for (const double value : {0.0, 1.0, -1.0, infinity, nan}) {
            std::uint16_t raw = untouched;
            const smc_encode_result result = smc_fixed_encode(format, value, &raw);
            CHECK(result == SMC_ENCODE_BAD_FORMAT && raw == untouched,
                  "format 0x%X encodes %g: result %d, raw 0x%04X", static_cast<unsigned>(bits),
                  value, static_cast<int>(result), static_cast<unsigned>(raw));
        }
    }
}

// The type code as the SMC's key information holds it.
std::uint32_t fourcc(const char *code) {
    // The first character ends up in the most significant byte, so "sp78" becomes 0x73703738. The
    // loop reads four characters without looking for the terminator, so callers must not pass a
    // shorter code.
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // Where char is signed, a byte of 0x80 or more would be sign-extended and its ones would
        // overwrite the characters already shifted in; the cast to unsigned char prevents that.
        value = value << 8 | static_cast<unsigned char>(code[i]);
    }
    return value;
}

// Each member of the family goes through both entrances, as a string and as a packed code, and
// must give the same format.
void check_parser_accepts_the_family() {
    for (const auto &member : family) {
        auto format = forged(0);
        CHECK(smc_fixed_format_parse(member.code, &format) == 1 && format == member.format,
              "parse(\"%s\") gives 0x%03X, expected 0x%03X", member.code,
              static_cast<unsigned>(format), static_cast<unsigned>(member.format));
        // Reset, because the string parser has just stored the right answer and would cover for a
        // second call that stores nothing.
        format = forged(0);
        CHECK(smc_fixed_format_from_fourcc(fourcc(member.code), &format) == 1 &&
                  format == member.format,
              "from_fourcc(0x%08X) gives 0x%03X, expected 0x%03X",
              static_cast<unsigned>(fourcc(member.code)), static_cast<unsigned>(format),
              static_cast<unsigned>(member.format));
        // The pointer is optional: without it the parser still tells whether the code is valid.
        CHECK(smc_fixed_format_parse(member.code, nullptr) == 1,
              "parse(\"%s\") without a place to store refuses", member.code);
    }
}

// clang-format off
const char *const refused_codes[] = {
    "", "s", "sp", "sp7", "sp788", "sp78 ", " sp78", "sp78\n",     // lengths, blanks
    "SP78", "Sp78", "sP78", "fpE2", "fpe2\t", "FPE2",              // case, as the SMC never writes
    "ui16", "flt ", "fds ", "ch8*", "{fds", "si16", "hex_",        // other SMC types
    "sp88", "fp78", "fp0f", "fpf0", "sp00", "spff", "fp00", "fp11", // digits that do not fit
    "fpg0", "fp1g", "sq78", "tp78", "sp7-", "sp-8",                // no such digits or letters
};
// clang-format on

void check_parser_refuses() {
    for (const char *code : refused_codes) {
        // Starts from a valid format that none of the refused codes spells, so a refusal that
        // stores a guess or clears the variable is noticed.
        auto format = SMC_FIXED_FP88;
        CHECK(smc_fixed_format_parse(code, &format) == 0 && format == SMC_FIXED_FP88,
              "parse(\"%s\") accepts it, or changed the format to 0x%03X", code,
              static_cast<unsigned>(format));
        // Only codes of four characters can be packed; fourcc would read past the end of "" or
        // "sp", and would cut "sp788" down to the valid "sp78".
        if (std::strlen(code) == 4) {
            CHECK(smc_fixed_format_from_fourcc(fourcc(code), &format) == 0 &&
                      format == SMC_FIXED_FP88,
                  "from_fourcc('%s') accepts it", code);
        }
    }
    auto format = SMC_FIXED_FP88;
    CHECK(smc_fixed_format_parse(nullptr, &format) == 0 && format == SMC_FIXED_FP88,
          "parse(NULL) accepts it");
    // The bytes of 'sp78' in the wrong order, a code cut short, nothing.
    for (const std::uint32_t code : {0x38377073U, 0x73703700U, 0x00737037U, 0U}) {
        // Reading from the most significant byte, these are "87ps", "sp7" followed by a zero byte,
        // "sp7" after a zero byte, and four zero bytes.
        CHECK(smc_fixed_format_from_fourcc(code, &format) == 0 && format == SMC_FIXED_FP88,
              "from_fourcc(0x%08X) accepts it", static_cast<unsigned>(code));
    }
}

// Two bytes in the order they are stored and the integer they stand for, most significant byte
// first: 0x17, 0x71 is 0x17 * 256 + 0x71 = 0x1771. Each row is checked in both directions.
struct byte_case {
    std::uint8_t bytes[2];
    std::uint16_t raw;
};

// clang-format off
const byte_case byte_cases[] = {
    {{0x19, 0x00}, 0x1900}, // sp78 25.0
    {{0xF6, 0x00}, 0xF600}, // sp78 -10.0
    {{0x17, 0x71}, 0x1771}, // fpe2 1500.25
    {{0x00, 0x01}, 0x0001},
    {{0x80, 0x00}, 0x8000},
    {{0xFF, 0xFF}, 0xFFFF},
};
// clang-format on

void check_byte_order() {
    for (const auto &c : byte_cases) {
        CHECK(smc_raw_from_bytes(c.bytes) == c.raw, "bytes %02X %02X read as 0x%04X, not 0x%04X",
              c.bytes[0], c.bytes[1], static_cast<unsigned>(smc_raw_from_bytes(c.bytes)),
              static_cast<unsigned>(c.raw));
        std::uint8_t bytes[2] = {0, 0};
        smc_raw_to_bytes(c.raw, bytes);
        CHECK(bytes[0] == c.bytes[0] && bytes[1] == c.bytes[1],
              "0x%04X written as %02X %02X, not %02X %02X", static_cast<unsigned>(c.raw), bytes[0],
              bytes[1], c.bytes[0], c.bytes[1]);
    }
    // The counter is an int because a 16-bit one would wrap from 65535 to 0 and never end the
    // loop.
    for (int value = 0; value < 1 << 16; ++value) {
        const auto raw = static_cast<std::uint16_t>(value);
        std::uint8_t bytes[2] = {0, 0};
        smc_raw_to_bytes(raw, bytes);
        // This covers all 65536 values but would also hold if both functions swapped the bytes
        // alike; the table above is what fixes the order.
        CHECK(smc_raw_from_bytes(bytes) == raw, "0x%04X does not survive its bytes",
              static_cast<unsigned>(raw));
    }
    // A null pointer is a permitted argument for reading and counts as the value 0.
    CHECK(smc_raw_from_bytes(nullptr) == 0, "reading no bytes gives a value");
    smc_raw_to_bytes(0x1234, nullptr); // must simply return
}

} // namespace

int main() {
    check_encoder_in_every_rounding_mode();
    check_bad_formats();
    check_parser_accepts_the_family();
    check_parser_refuses();
    check_byte_order();
    return check_status();
}
