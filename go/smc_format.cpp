// SPDX-License-Identifier: MIT
// The library, compiled into the Go package from its own source (cgo builds
// only the files of the package's directory), and the bridge beside it, in
// one translation unit so that the bridge's byte handling inlines.

#include "smc/smc_format.cpp"

#include "bridge.h"

#include <bit>
#include <cstring>

namespace {

constexpr int bits_in_byte = 8;

// On the little-endian machines the package runs on, each is a single
// load or store.
void unpack_bytes(std::uint64_t packed, std::uint8_t (&bytes)[SMC_VALUE_MAX_SIZE]) {
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &packed, sizeof packed);
    } else {
        for (std::size_t i = 0; i < SMC_VALUE_MAX_SIZE; ++i) {
            bytes[i] = static_cast<std::uint8_t>(packed >> (bits_in_byte * i));
        }
    }
}

std::uint64_t pack_bytes(const std::uint8_t (&bytes)[SMC_VALUE_MAX_SIZE]) {
    std::uint64_t packed = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&packed, bytes, sizeof packed);
    } else {
        for (std::size_t i = 0; i < SMC_VALUE_MAX_SIZE; ++i) {
            packed |= static_cast<std::uint64_t>(bytes[i]) << (bits_in_byte * i);
        }
    }
    return packed;
}

} // namespace

smc_value_type smcgo_parse_type(uint64_t text, size_t length) {
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE];
    unpack_bytes(text, bytes);
    char code[SMC_VALUE_MAX_SIZE + 1] = {};
    if (length > SMC_VALUE_MAX_SIZE) {
        return 0;
    }
    std::memcpy(code, bytes, length);
    smc_value_type type = 0;
    if (std::strlen(code) != length || !smc_value_type_parse(code, &type)) {
        return 0;
    }
    return type;
}

smcgo_decoded smcgo_decode(smc_value_type type, smc_byte_order order, uint64_t bytes, size_t size) {
    std::uint8_t unpacked[SMC_VALUE_MAX_SIZE];
    unpack_bytes(bytes, unpacked);
    smcgo_decoded decoded = {0, SMC_DECODE_OK};
    // No type takes zero bytes, so the library says what is wrong first.
    const size_t known_size = size <= SMC_VALUE_MAX_SIZE ? size : 0;
    decoded.result = smc_value_decode_ordered(type, order, unpacked, known_size, &decoded.value);
    return decoded;
}

smcgo_encoded smcgo_encode(smc_value_type type, smc_byte_order order, double value) {
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
    smcgo_encoded encoded = {0, smc_value_type_size(type), SMC_ENCODE_EXACT};
    encoded.result = smc_value_encode_ordered(type, order, value, bytes, encoded.size);
    encoded.bytes = pack_bytes(bytes);
    return encoded;
}

int smcgo_decode_many(smc_fixed_format format, const uint8_t *bytes, float *values, size_t count) {
    if (!smc_fixed_decode_many(format, nullptr, nullptr, 0)) {
        return 0;
    }
    // The raw values a block at a time, in a buffer that stays in cache.
    constexpr size_t block = 1024;
    std::uint16_t raw[block];
    for (size_t done = 0; done < count;) {
        const size_t n = count - done < block ? count - done : block;
        for (size_t i = 0; i < n; ++i) {
            raw[i] = smc_raw_from_bytes(bytes + 2 * (done + i));
        }
        smc_fixed_decode_many(format, raw, values + done, n);
        done += n;
    }
    return 1;
}
