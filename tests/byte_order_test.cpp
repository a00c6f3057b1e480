// SPDX-License-Identifier: MIT
// The byte order chosen per key: smc_value_type_byte_order, the ordered
// decode, encode and raw functions, and the raw functions of bytes of no
// type.
//
// The oracle is a table of bytes written out by hand, each type in both
// orders, flt and ioft taken most significant first as well: the bytes are
// what a Mac delivers, not what the library computes. The table runs under
// every rounding mode; a refused order must leave every output untouched.

#include "check.h"
#include "family.h"
#include "rounding_modes.h"
#include "value_types.h"

#include <smc_format.h>

#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// Outputs are filled with this byte before a call, so a store that should not happen shows up as a
// changed byte. No byte sequence in the table contains it, so an encoder that stores nothing
// cannot pass by chance.
constexpr std::uint8_t untouched_byte = 0xA5;
// Compared with == because it is only ever stored and read back, never computed, so the double
// stays bit for bit the same. No row of the table expects this value.
constexpr double untouched_value = 12345.678;
// Nonzero in both 32-bit halves, so a store of either half alone would also be noticed.
constexpr std::uint64_t untouched_raw = 0xDEADBEEFDEADBEEF;

constexpr smc_byte_order msb = SMC_BYTE_ORDER_MSB_FIRST;
constexpr smc_byte_order lsb = SMC_BYTE_ORDER_LSB_FIRST;

// For failure messages only. Values outside the three named orders reach the default branch, so a
// message can be printed even when the library returns an unexpected order.
const char *order_name(smc_byte_order order) {
    switch (order) {
    case SMC_BYTE_ORDER_OF_TYPE:
        return "of type";
    case SMC_BYTE_ORDER_MSB_FIRST:
        return "msb";
    case SMC_BYTE_ORDER_LSB_FIRST:
        return "lsb";
    default:
        return "bad";
    }
}

// A value, its bytes in the order given, and its bits as one number.
struct ordered_case {
    // Printed in messages only; the calls go by the type. The spelling keeps the trailing space of
    // four-character codes such as "flt ".
    const char *code;
    smc_value_type type;
    smc_byte_order order;
    // How many of the bytes count. Shorter rows leave the rest of the array zero-filled, and those
    // zeros are not compared.
    std::size_t size;
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE];
    // The bits at the width of the type, with no sign extension: -200 as si16 is 0xFF38 here, not
    // 0xFFFFFFFFFFFFFF38.
    std::uint64_t raw;
    // Must be exactly representable both as a double and in the type, since it is compared with ==
    // and its encoding must be SMC_ENCODE_EXACT in all rounding modes. For example, sp78 bits
    // 0x0019 are 25 / 256 = 0.09765625.
    double value;
};

// clang-format off
constexpr ordered_case ordered_cases[] = {
    // B0AV on an M2: the battery's 12239 mV arrives as CF 2F.
    {"ui16", SMC_TYPE_UI16, lsb, 2, {0xCF, 0x2F}, 0x2FCF, 12239},
    {"ui16", SMC_TYPE_UI16, msb, 2, {0xCF, 0x2F}, 0xCF2F, 53039},
    // #KEY on an M1: 863 keys, most significant first.
    {"ui32", SMC_TYPE_UI32, msb, 4, {0x00, 0x00, 0x03, 0x5F}, 0x35F, 863},
    {"ui32", SMC_TYPE_UI32, lsb, 4, {0x5F, 0x03, 0x00, 0x00}, 0x35F, 863},
    {"ui32", SMC_TYPE_UI32, lsb, 4, {0x01, 0x02, 0x03, 0x84}, 0x84030201, 2214789633},
    {"si16", SMC_TYPE_SI16, msb, 2, {0xFF, 0x38}, 0xFF38, -200},
    {"si16", SMC_TYPE_SI16, lsb, 2, {0x38, 0xFF}, 0xFF38, -200},
    {"si16", SMC_TYPE_SI16, lsb, 2, {0xFF, 0x38}, 0x38FF, 14591},
    {"si32", SMC_TYPE_SI32, msb, 4, {0xFF, 0xFF, 0xFE, 0x0C}, 0xFFFFFE0C, -500},
    {"si32", SMC_TYPE_SI32, lsb, 4, {0x0C, 0xFE, 0xFF, 0xFF}, 0xFFFFFE0C, -500},
    // A fan target of 3000 RPM as flt, least significant first as on every
    // Mac, and the same float most significant first.
    {"flt ", SMC_TYPE_FLT,  lsb, 4, {0x00, 0x80, 0x3B, 0x45}, 0x453B8000, 3000},
    {"flt ", SMC_TYPE_FLT,  msb, 4, {0x45, 0x3B, 0x80, 0x00}, 0x453B8000, 3000},
    {"flt ", SMC_TYPE_FLT,  msb, 4, {0xC1, 0x20, 0x00, 0x00}, 0xC1200000, -10},
    // 34 as ioft is 34 * 2^16.
    {"ioft", SMC_TYPE_IOFT, lsb, 8, {0x00, 0x00, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00}, 0x220000, 34},
    {"ioft", SMC_TYPE_IOFT, msb, 8, {0x00, 0x00, 0x00, 0x00, 0x00, 0x22, 0x00, 0x00}, 0x220000, 34},
    {"ioft", SMC_TYPE_IOFT, msb, 8, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00}, 0xFFFFFFFFFFFF8000, -0.5},
    // The family: most significant first everywhere, but a caller may say.
    {"sp78", SMC_FIXED_SP78, msb, 2, {0x19, 0x00}, 0x1900, 25},
    {"sp78", SMC_FIXED_SP78, lsb, 2, {0x00, 0x19}, 0x1900, 25},
    {"sp78", SMC_FIXED_SP78, lsb, 2, {0x19, 0x00}, 0x0019, 0.09765625},
    {"fpe2", SMC_FIXED_FPE2, lsb, 2, {0x71, 0x17}, 0x1771, 1500.25},
    {"fpe2", SMC_FIXED_FPE2, msb, 2, {0x17, 0x71}, 0x1771, 1500.25},
};
// clang-format on

bool same_bytes(const std::uint8_t *a, const std::uint8_t *b, std::size_t size) {
    return std::memcmp(a, b, size) == 0;
}

// Takes one row through four conversions: bytes to value, value to bytes, bytes to bits, bits to
// bytes. For si32 in lsb order, 0C FE FF FF gives the bits 0xFFFFFE0C, which is 2^32 - 500 and so
// reads as -500. The first failing CHECK leaves the function, so the later conversions of that row
// are then not tried.
void check_ordered_case(const ordered_case &c, const rounding_mode &mode) {
    // Starts from the sentinel so that a decode reporting success without storing anything still
    // fails the comparison.
    double value = untouched_value;
    CHECK(smc_value_decode_ordered(c.type, c.order, c.bytes, c.size, &value) == SMC_DECODE_OK &&
              value == c.value,
          "%s %s: decoding gave %.17g, not %.17g (%s)", c.code, order_name(c.order), value, c.value,
          mode.name);

    // One byte longer than the largest value, so bytes[c.size] is inside the array even for the
    // 8-byte ioft rows and can show a write past the end.
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE + 1];
    std::memset(bytes, untouched_byte, sizeof bytes);
    CHECK(smc_value_encode_ordered(c.type, c.order, c.value, bytes, c.size) == SMC_ENCODE_EXACT &&
              same_bytes(bytes, c.bytes, c.size) && bytes[c.size] == untouched_byte,
          "%s %s: encoding %.17g gave other bytes, or wrote past them (%s)", c.code,
          order_name(c.order), c.value, mode.name);

    std::uint64_t raw = untouched_raw;
    CHECK(smc_value_raw_from_bytes_ordered(c.type, c.order, c.bytes, c.size, &raw) == 1 &&
              raw == c.raw,
          "%s %s: the bits are 0x%llX, not 0x%llX", c.code, order_name(c.order),
          static_cast<unsigned long long>(raw), static_cast<unsigned long long>(c.raw));

    // The encode above left the expected bytes here. Without this refill, a raw_to_bytes that
    // stored nothing would pass.
    std::memset(bytes, untouched_byte, sizeof bytes);
    CHECK(smc_value_raw_to_bytes_ordered(c.type, c.order, c.raw, bytes, c.size) == 1 &&
              same_bytes(bytes, c.bytes, c.size) && bytes[c.size] == untouched_byte,
          "%s %s: the bits 0x%llX gave other bytes", c.code, order_name(c.order),
          static_cast<unsigned long long>(c.raw));
}

// The type's usual order is what the unordered functions use, and naming it
// changes nothing: each function with SMC_BYTE_ORDER_OF_TYPE, with the
// type's own order and without an order agree.
void check_usual_order_is_the_default(const char *code, smc_value_type type, std::size_t size,
                                      smc_byte_order expected) {
    // Used below as an explicitly named order and to work out the opposite one. The CHECK that
    // follows ties it to the order the caller passed, which is msb or lsb, so neither use ever
    // sees SMC_BYTE_ORDER_OF_TYPE.
    const smc_byte_order usual = smc_value_type_byte_order(type);
    CHECK(usual == expected, "%s: usual order %s, not %s", code, order_name(usual),
          order_name(expected));

    // Bytes whose every reading differs from its reversal.
    const std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x0F};
    double plain = 0;
    double of_type = 0;
    double named = 0;
    // Exact equality needs a reading that is not a NaN, and these bytes give none: as flt, least
    // significant first, they are 0x78563412, whose exponent field is 240, below the 255 that
    // marks infinities and NaNs. Keep that in mind when changing the bytes.
    CHECK(smc_value_decode(type, bytes, size, &plain) == SMC_DECODE_OK &&
              smc_value_decode_ordered(type, SMC_BYTE_ORDER_OF_TYPE, bytes, size, &of_type) ==
                  SMC_DECODE_OK &&
              smc_value_decode_ordered(type, usual, bytes, size, &named) == SMC_DECODE_OK &&
              plain == of_type && plain == named,
          "%s: decoding in the usual order gives %.17g, %.17g and %.17g", code, plain, of_type,
          named);

    std::uint64_t raw_plain = 0;
    std::uint64_t raw_of_type = 0;
    CHECK(smc_value_raw_from_bytes(type, bytes, size, &raw_plain) == 1 &&
              smc_value_raw_from_bytes_ordered(type, SMC_BYTE_ORDER_OF_TYPE, bytes, size,
                                               &raw_of_type) == 1 &&
              raw_plain == raw_of_type,
          "%s: the bits in the usual order differ", code);

    std::uint8_t encoded_plain[SMC_VALUE_MAX_SIZE] = {};
    std::uint8_t encoded_of_type[SMC_VALUE_MAX_SIZE] = {};
    // The two encoders are compared with each other, not with the input bytes. The ioft reading
    // 0x0FDEBC9A78563412 needs more than the 53 bits a double holds, so its decoded value is
    // rounded and need not encode back to the same bytes.
    CHECK(smc_value_encode(type, plain, encoded_plain, size) ==
                  smc_value_encode_ordered(type, SMC_BYTE_ORDER_OF_TYPE, plain, encoded_of_type,
                                           size) &&
              same_bytes(encoded_plain, encoded_of_type, size),
          "%s: encoding in the usual order differs", code);

    // The other order reverses the bytes.
    if (size > 1) {
        // Reversing the bytes and also reading them in the opposite order must cancel out. For
        // ui16, 12 34 read msb is 0x1234, and the reversed 34 12 read lsb is 0x1234 again.
        const smc_byte_order other = usual == msb ? lsb : msb;
        std::uint8_t reversed[SMC_VALUE_MAX_SIZE] = {};
        for (std::size_t i = 0; i < size; ++i) {
            reversed[i] = bytes[size - 1 - i];
        }
        double from_reversed = 0;
        CHECK(smc_value_decode_ordered(type, other, reversed, size, &from_reversed) ==
                      SMC_DECODE_OK &&
                  (from_reversed == plain || (from_reversed != from_reversed && plain != plain)),
              "%s: the reversed bytes in the other order give %.17g, not %.17g", code,
              from_reversed, plain);
    }
}

// A one-byte type reads and writes its byte alike in every valid order.
void check_one_byte_type(const value_type_member &member) {
    // Runs through all 256 bit patterns. The counter is wider than a byte so that it can reach
    // 0x100 and end the loop; a std::uint8_t would wrap to 0 and never stop.
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        const std::uint8_t bytes[1] = {static_cast<std::uint8_t>(byte)};
        // The reference comes from the decode without an order, not from a table, so this function
        // shows that the orders agree with it, not that the value itself is right.
        double expected = 0;
        CHECK(smc_value_decode(member.type, bytes, 1, &expected) == SMC_DECODE_OK,
              "%s: %02X refused", member.code, byte);
        for (const smc_byte_order order : {SMC_BYTE_ORDER_OF_TYPE, msb, lsb}) {
            double value = untouched_value;
            std::uint8_t encoded[1] = {untouched_byte};
            std::uint64_t raw = untouched_raw;
            CHECK(smc_value_decode_ordered(member.type, order, bytes, 1, &value) == SMC_DECODE_OK &&
                      value == expected,
                  "%s %s: %02X gives %.17g, not %.17g", member.code, order_name(order), byte, value,
                  expected);
            // The bits are the byte itself even for a signed type: FF must come back as 0xFF, not
            // sign-extended to 64 bits.
            CHECK(smc_value_raw_from_bytes_ordered(member.type, order, bytes, 1, &raw) == 1 &&
                      raw == byte,
                  "%s %s: the bits of %02X are 0x%llX", member.code, order_name(order), byte,
                  static_cast<unsigned long long>(raw));
            const smc_encode_result result =
                smc_value_encode_ordered(member.type, order, expected, encoded, 1);
            // What the encoder without an order does with the same value. Comparing result and
            // byte with it, not with the input byte, keeps the check valid for a pattern whose
            // decoded value encodes to a different byte.
            std::uint8_t plain[1] = {untouched_byte};
            CHECK(result == smc_value_encode(member.type, expected, plain, 1) &&
                      encoded[0] == plain[0],
                  "%s %s: encoding %.17g gives %02X, not %02X", member.code, order_name(order),
                  expected, encoded[0], plain[0]);
        }
    }
}

// Values picked to slip past a careless range check: 0x100 has a zero low byte, so a test of that
// byte alone would see 0, and the last two are negative when taken as signed 32-bit numbers, so a
// signed test of the upper bound alone would accept them. The first two elements are also used by
// index further down.
constexpr smc_byte_order bad_orders[] = {
    static_cast<smc_byte_order>(3),           static_cast<smc_byte_order>(4),
    static_cast<smc_byte_order>(0x100),       SMC_BYTE_ORDER_MAX_ENUM,
    static_cast<smc_byte_order>(0x80000000U), static_cast<smc_byte_order>(0xFFFFFFFFU),
};

// A bad order is refused by every function, storing nothing, whatever else
// is right; a bad type is reported before it.
void check_bad_order(smc_value_type type, std::size_t size, smc_byte_order order) {
    // The caller passes the right size for the type, so the order is the one thing wrong and the
    // error code can be put down to it.
    const std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0x0F};
    const auto order_bits = static_cast<unsigned>(order);
    double value = untouched_value;
    CHECK(smc_value_decode_ordered(type, order, bytes, size, &value) == SMC_DECODE_BAD_ORDER &&
              value == untouched_value,
          "type 0x%X: order 0x%X not refused by decode, or stored", static_cast<unsigned>(type),
          order_bits);
    // With no destination either, the answer must still be the bad order.
    CHECK(smc_value_decode_ordered(type, order, bytes, size, nullptr) == SMC_DECODE_BAD_ORDER,
          "type 0x%X: order 0x%X not refused by decode into nothing", static_cast<unsigned>(type),
          order_bits);

    std::uint8_t encoded[SMC_VALUE_MAX_SIZE];
    std::memset(encoded, untouched_byte, sizeof encoded);
    // The whole buffer is compared, not just size bytes, so a stray write beyond a short value is
    // caught too.
    const std::uint8_t untouched[SMC_VALUE_MAX_SIZE] = {
        untouched_byte, untouched_byte, untouched_byte, untouched_byte,
        untouched_byte, untouched_byte, untouched_byte, untouched_byte};
    CHECK(smc_value_encode_ordered(type, order, 1.0, encoded, size) == SMC_ENCODE_BAD_ORDER &&
              same_bytes(encoded, untouched, sizeof encoded),
          "type 0x%X: order 0x%X not refused by encode, or stored", static_cast<unsigned>(type),
          order_bits);

    std::uint64_t raw = untouched_raw;
    // The raw functions answer only 1 or 0, so unlike decode and encode they cannot say that the
    // order was the reason.
    CHECK(smc_value_raw_from_bytes_ordered(type, order, bytes, size, &raw) == 0 &&
              raw == untouched_raw,
          "type 0x%X: order 0x%X not refused by raw_from_bytes", static_cast<unsigned>(type),
          order_bits);
    // Needs no refill: the encode CHECK above has just shown that the buffer still holds the
    // sentinel. The raw value 1 fits every size, so width cannot be the cause of the refusal.
    CHECK(smc_value_raw_to_bytes_ordered(type, order, 1, encoded, size) == 0 &&
              same_bytes(encoded, untouched, sizeof encoded),
          "type 0x%X: order 0x%X not refused by raw_to_bytes", static_cast<unsigned>(type),
          order_bits);
}

// Fixes the precedence of errors when several arguments are wrong at once: type first, then order.
// Callers that branch on the error code depend on it.
void check_bad_type_before_bad_order() {
    constexpr smc_value_type no_type = 0xBEEF;
    const std::uint8_t bytes[2] = {0x12, 0x34};
    double value = untouched_value;
    CHECK(smc_value_decode_ordered(no_type, bad_orders[0], bytes, 2, &value) ==
                  SMC_DECODE_BAD_TYPE &&
              value == untouched_value,
          "a bad type with a bad order is not reported as a bad type by decode");
    // The same mistake has another name here: decode says SMC_DECODE_BAD_TYPE, encode
    // SMC_ENCODE_BAD_FORMAT. It must be reported even though the destination is NULL.
    CHECK(smc_value_encode_ordered(no_type, bad_orders[0], 1.0, nullptr, 2) ==
              SMC_ENCODE_BAD_FORMAT,
          "a bad type with a bad order is not reported as a bad type by encode");
    // SMC_BYTE_ORDER_OF_TYPE doubles as the answer for something that is no type, so a caller can
    // tell it from a real order.
    CHECK(smc_value_type_byte_order(no_type) == SMC_BYTE_ORDER_OF_TYPE &&
              smc_value_type_byte_order(0) == SMC_BYTE_ORDER_OF_TYPE,
          "no type has a byte order");
    // A good order with a wrong size is a size error, as without an order.
    CHECK(smc_value_decode_ordered(SMC_TYPE_UI16, lsb, bytes, 1, &value) == SMC_DECODE_BAD_SIZE &&
              smc_value_encode_ordered(SMC_TYPE_UI16, lsb, 1.0, nullptr, 3) ==
                  SMC_ENCODE_BAD_SIZE &&
              value == untouched_value,
          "a wrong size in a good order is not a size error");
}

// Bytes of no type, 1, 2, 4 or 8 of them, in each order named: the bytes
// 01 02 ... as one number either way round, the same as the ordered raw
// functions give for every type of that size; any other size or order, a
// NULL pointer or a raw value wider than the size is refused, storing
// nothing.
void check_sized_raw() {
    // Each byte holds its position counted from 1, so a wrong number shows directly which byte
    // went where.
    constexpr std::uint8_t counting[SMC_VALUE_MAX_SIZE] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct sized_case {
        std::size_t size;
        std::uint64_t msb_first;
        std::uint64_t lsb_first;
    };
    // Both readings are written out by hand. For four bytes, msb puts 01 in the top byte and gives
    // 0x01020304, while lsb puts it in the bottom one and gives 0x04030201; a single byte reads
    // the same both ways.
    constexpr sized_case cases[] = {{1, 0x01, 0x01},
                                    {2, 0x0102, 0x0201},
                                    {4, 0x01020304, 0x04030201},
                                    {8, 0x0102030405060708, 0x0807060504030201}};
    for (const sized_case &c : cases) {
        for (const smc_byte_order order : {msb, lsb}) {
            const std::uint64_t expected = order == msb ? c.msb_first : c.lsb_first;
            std::uint64_t raw = untouched_raw;
            CHECK(smc_raw_from_bytes_sized(order, counting, c.size, &raw) == 1 && raw == expected,
                  "%zu bytes, order %d: raw %llx, not %llx", c.size, static_cast<int>(order),
                  static_cast<unsigned long long>(raw), static_cast<unsigned long long>(expected));
            // The extra byte serves as the guard for the 8-byte case, as bytes[c.size] is then the
            // ninth.
            std::uint8_t bytes[SMC_VALUE_MAX_SIZE + 1];
            std::memset(bytes, untouched_byte, sizeof bytes);
            CHECK(smc_raw_to_bytes_sized(order, expected, bytes, c.size) == 1 &&
                      std::memcmp(bytes, counting, c.size) == 0 && bytes[c.size] == untouched_byte,
                  "%zu bytes, order %d: raw %llx gives other bytes", c.size,
                  static_cast<int>(order), static_cast<unsigned long long>(expected));
            // Asks the library for its types by index and skips those of another size. Floating
            // and fixed-point types take part as well, since only their bits are compared, not
            // their values.
            for (std::size_t i = 0; i < SMC_VALUE_TYPE_COUNT; ++i) {
                const smc_value_type type = smc_value_type_at(i);
                std::uint64_t typed = untouched_raw;
                if (smc_value_type_size(type) == c.size) {
                    CHECK(smc_value_raw_from_bytes_ordered(type, order, counting, c.size, &typed) ==
                                  1 &&
                              typed == expected,
                          "%s: the ordered raw function disagrees", smc_value_type_code(type));
                }
            }
            // Eight bytes are left out because no 64-bit number is too wide for them, and because
            // shifting a 64-bit one by 64 is undefined in C++.
            if (c.size < sizeof(std::uint64_t)) {
                // The smallest number that does not fit: for two bytes, 1 << 16 = 0x10000. Cut
                // down to the size it would be 0, so storing it would silently lose the value.
                const std::uint64_t too_wide = std::uint64_t{1} << (8 * c.size);
                // The successful store above filled the buffer, so the sentinel has to be put back
                // before a refusal can be checked.
                std::memset(bytes, untouched_byte, sizeof bytes);
                CHECK(smc_raw_to_bytes_sized(order, too_wide, bytes, c.size) == 0 &&
                          bytes[0] == untouched_byte,
                      "%zu bytes: raw %llx was stored", c.size,
                      static_cast<unsigned long long>(too_wide));
            }
        }
    }
    // Shared by the refusals below without a reset: each CHECK confirms that the sentinels
    // survived, and the first failure leaves the function.
    std::uint64_t raw = untouched_raw;
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE + 1];
    std::memset(bytes, untouched_byte, sizeof bytes);
    // Sizes on both sides of the accepted ones. For 9 and 16 the refusal has to come before any
    // byte is read, as counting holds only eight.
    for (const std::size_t size : {0, 3, 5, 6, 7, 9, 16}) {
        CHECK(smc_raw_from_bytes_sized(msb, counting, size, &raw) == 0 && raw == untouched_raw &&
                  smc_raw_to_bytes_sized(lsb, 0, bytes, size) == 0 && bytes[0] == untouched_byte,
              "size %zu was taken", size);
    }
    // SMC_BYTE_ORDER_OF_TYPE is valid in the typed functions but refused here, because there is no
    // type to take the order from.
    for (const smc_byte_order order : {SMC_BYTE_ORDER_OF_TYPE, bad_orders[0], bad_orders[1]}) {
        CHECK(smc_raw_from_bytes_sized(order, counting, 2, &raw) == 0 && raw == untouched_raw &&
                  smc_raw_to_bytes_sized(order, 0, bytes, 2) == 0 && bytes[0] == untouched_byte,
              "order 0x%X was taken for bytes of no type", static_cast<unsigned>(order));
    }
    // One pointer is NULL at a time with size and order valid: the source, the place for the
    // number, then the destination.
    CHECK(smc_raw_from_bytes_sized(msb, nullptr, 2, &raw) == 0 && raw == untouched_raw &&
              smc_raw_from_bytes_sized(msb, counting, 2, nullptr) == 0 &&
              smc_raw_to_bytes_sized(lsb, 0, nullptr, 2) == 0,
          "a NULL pointer was taken");
}

} // namespace

int main() {
    for (const rounding_mode &mode : rounding_modes) {
        // Sets the mode for the whole thread, so it stays in force inside the library calls until
        // changed again.
        std::fesetround(mode.mode);
        for (const ordered_case &c : ordered_cases) {
            check_ordered_case(c, mode);
        }
    }
    // The checks from here on expect round-to-nearest, so the last mode of the loop must not leak
    // into them. A failed CHECK returns only from its helper, so this line is reached after
    // failures too.
    std::fesetround(FE_TONEAREST);
    check_sized_raw();

    // These formats are passed on as value types, two bytes wide and most significant first.
    for (const family_member &member : family) {
        check_usual_order_is_the_default(member.code, static_cast<smc_value_type>(member.format), 2,
                                         msb);
    }
    for (const value_type_member &member : named_types) {
        // The expected order is stated here instead of being asked of the library, so a changed
        // default there fails the test. A new type stored least significant first has to be added
        // to this condition.
        const bool lsb_first = member.type == SMC_TYPE_FLT || member.type == SMC_TYPE_IOFT;
        check_usual_order_is_the_default(member.code, member.type, member.size,
                                         lsb_first ? lsb : msb);
        if (member.size == 1) {
            check_one_byte_type(member);
        }
        for (const smc_byte_order order : bad_orders) {
            check_bad_order(member.type, member.size, order);
        }
    }
    // sp78 alone stands for the fixed-point family here, as the loop above covers just the named
    // types.
    for (const smc_byte_order order : bad_orders) {
        check_bad_order(SMC_FIXED_SP78, 2, order);
    }
    check_bad_type_before_bad_order();
    // Failures are counted, not fatal, so one run can report several of them before the exit
    // status turns to 1.
    return check_status();
}
