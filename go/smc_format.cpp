// SPDX-License-Identifier: MIT
// The library, compiled into the Go package from its own source (cgo builds
// only the files of the package's directory), and the bridge beside it, in
// one translation unit so that the library's byte helpers inline into the
// bridge. Its functions are hidden from other shared objects, so that the
// compiler may inline them even in the position-independent code cgo
// builds; the package and its tests link them into the same program.

#define SMC_FORMAT_API __attribute__((visibility("hidden")))
#include "smc/smc_format.cpp"

#include "bridge.h"

#include <cstring>

namespace {

// Eight bytes travel as one raw value, least significant first, which the
// library takes apart and puts together; with the size and order constant,
// each is a single load or store.
constexpr smc_byte_order packed_order = SMC_BYTE_ORDER_LSB_FIRST;

void unpack_bytes(std::uint64_t packed, std::uint8_t (&bytes)[SMC_VALUE_MAX_SIZE]) {
    smc_raw_to_bytes_sized(packed_order, packed, bytes, sizeof bytes);
}

std::uint64_t pack_bytes(const std::uint8_t (&bytes)[SMC_VALUE_MAX_SIZE]) {
    std::uint64_t packed = 0;
    smc_raw_from_bytes_sized(packed_order, bytes, sizeof bytes, &packed);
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

smcgo_encoded smcgo_encode_decimal(smc_value_type type, smc_byte_order order, const char *text,
                                   size_t length) {
    std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
    smcgo_encoded encoded = {0, smc_value_type_size(type), SMC_ENCODE_EXACT};
    encoded.result = smc_value_encode_decimal(type, order, text, length, bytes, encoded.size);
    encoded.bytes = pack_bytes(bytes);
    return encoded;
}
