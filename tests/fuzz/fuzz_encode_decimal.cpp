// SPDX-License-Identifier: MIT
// Fuzzes smc_value_encode_decimal against the exact reference of
// tests/decimal_reference.h, on any type word, order, size and text.
//
// The input:
//   [0]   the type: below 0xF0 the known type (byte % 40), else the word [1..4]
//   [1]   bits 0-1 the order (3 is none); bit 2 a size other than the type's
//   [2..] the text, of any bytes, handed over without a NUL after it

#include "../decimal_reference.h"
#include "fuzz_check.h"

#include <smc_format.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint8_t canary = 0xA5;
constexpr std::size_t header_size = 2;
constexpr std::uint8_t known_type_limit = 0xF0;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < header_size) {
        return 0;
    }
    smc_value_type type = smc_value_type_at(data[0] % SMC_VALUE_TYPE_COUNT);
    std::size_t text_start = header_size;
    if (data[0] >= known_type_limit && size >= header_size + 4) {
        type = std::uint32_t{data[1]} << 24 | std::uint32_t{data[2]} << 16 |
               std::uint32_t{data[3]} << 8 | data[4];
        text_start = header_size + 4;
    }
    const auto order = static_cast<smc_byte_order>(data[1] & 3);
    const std::size_t type_size = smc_value_type_size(type);
    const std::size_t given_size = (data[1] & 4) != 0 ? type_size + 1 : type_size;
    // The text in a buffer of its own, so that a read past its end is caught.
    const std::vector<char> text(data + text_start, data + size);

    std::uint8_t bytes[SMC_VALUE_MAX_SIZE + 1];
    std::memset(bytes, canary, sizeof bytes);
    const smc_encode_result result =
        smc_value_encode_decimal(type, order, text.data(), text.size(), bytes, given_size);
    FUZZ_CHECK(smc_value_encode_decimal(type, order, text.data(), text.size(), nullptr,
                                        given_size) == result);

    smc_encode_result expected = SMC_ENCODE_EXACT;
    std::uint64_t raw = 0;
    if (type_size == 0) {
        expected = SMC_ENCODE_BAD_FORMAT;
    } else if (order > SMC_BYTE_ORDER_LSB_FIRST) {
        expected = SMC_ENCODE_BAD_ORDER;
    } else if (given_size != type_size) {
        expected = SMC_ENCODE_BAD_SIZE;
    } else {
        const decimal_reference::facts facts = decimal_reference::facts_of(type);
        const decimal_reference::outcome outcome =
            decimal_reference::reference(facts, std::string(text.begin(), text.end()));
        expected = outcome.result;
        raw = outcome.raw;
        if (expected <= SMC_ENCODE_CLAMPED) {
            const std::vector<std::uint8_t> expected_bytes =
                decimal_reference::bytes_of(facts, order, raw);
            FUZZ_CHECK(std::memcmp(bytes, expected_bytes.data(), type_size) == 0);
            FUZZ_CHECK(bytes[type_size] == canary);
        }
    }
    FUZZ_CHECK(result == expected);
    if (result > SMC_ENCODE_CLAMPED) {
        for (const std::uint8_t byte : bytes) {
            FUZZ_CHECK(byte == canary);
        }
    }
    return 0;
}
