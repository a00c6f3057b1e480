/* SPDX-License-Identifier: MIT */
// Every type the library knows, written out by hand from the header's
// description, for the fuzz targets to judge the library against: the
// code, the size, the byte order and how the bits read.

#ifndef SMC_FUZZ_KNOWN_TYPES_H
#define SMC_FUZZ_KNOWN_TYPES_H

#include <smc_format.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

enum class kind { family, integer, flag, binary32, ioft };

struct known_type {
    smc_value_type type;
    const char *code; // four characters, as the SMC writes it
    kind how;
    std::size_t size;
    bool least_significant_first;
    bool is_signed;
    unsigned fraction_bits; // the value is the integer reading over 2^fraction_bits
    std::int64_t lowest;    // of the integer reading; not for flt
    std::int64_t highest;
};

constexpr std::int64_t int64_lowest = -9223372036854775807LL - 1;
constexpr std::int64_t int64_highest = 9223372036854775807LL;

constexpr known_type known_types[] = {
    {SMC_FIXED_FP1F, "fp1f", kind::family, 2, false, false, 15, 0, 65535},
    {SMC_FIXED_FP2E, "fp2e", kind::family, 2, false, false, 14, 0, 65535},
    {SMC_FIXED_FP3D, "fp3d", kind::family, 2, false, false, 13, 0, 65535},
    {SMC_FIXED_FP4C, "fp4c", kind::family, 2, false, false, 12, 0, 65535},
    {SMC_FIXED_FP5B, "fp5b", kind::family, 2, false, false, 11, 0, 65535},
    {SMC_FIXED_FP6A, "fp6a", kind::family, 2, false, false, 10, 0, 65535},
    {SMC_FIXED_FP79, "fp79", kind::family, 2, false, false, 9, 0, 65535},
    {SMC_FIXED_FP88, "fp88", kind::family, 2, false, false, 8, 0, 65535},
    {SMC_FIXED_FP97, "fp97", kind::family, 2, false, false, 7, 0, 65535},
    {SMC_FIXED_FPA6, "fpa6", kind::family, 2, false, false, 6, 0, 65535},
    {SMC_FIXED_FPB5, "fpb5", kind::family, 2, false, false, 5, 0, 65535},
    {SMC_FIXED_FPC4, "fpc4", kind::family, 2, false, false, 4, 0, 65535},
    {SMC_FIXED_FPD3, "fpd3", kind::family, 2, false, false, 3, 0, 65535},
    {SMC_FIXED_FPE2, "fpe2", kind::family, 2, false, false, 2, 0, 65535},
    {SMC_FIXED_FPF1, "fpf1", kind::family, 2, false, false, 1, 0, 65535},
    {SMC_FIXED_SP0F, "sp0f", kind::family, 2, false, true, 15, -32768, 32767},
    {SMC_FIXED_SP1E, "sp1e", kind::family, 2, false, true, 14, -32768, 32767},
    {SMC_FIXED_SP2D, "sp2d", kind::family, 2, false, true, 13, -32768, 32767},
    {SMC_FIXED_SP3C, "sp3c", kind::family, 2, false, true, 12, -32768, 32767},
    {SMC_FIXED_SP4B, "sp4b", kind::family, 2, false, true, 11, -32768, 32767},
    {SMC_FIXED_SP5A, "sp5a", kind::family, 2, false, true, 10, -32768, 32767},
    {SMC_FIXED_SP69, "sp69", kind::family, 2, false, true, 9, -32768, 32767},
    {SMC_FIXED_SP78, "sp78", kind::family, 2, false, true, 8, -32768, 32767},
    {SMC_FIXED_SP87, "sp87", kind::family, 2, false, true, 7, -32768, 32767},
    {SMC_FIXED_SP96, "sp96", kind::family, 2, false, true, 6, -32768, 32767},
    {SMC_FIXED_SPA5, "spa5", kind::family, 2, false, true, 5, -32768, 32767},
    {SMC_FIXED_SPB4, "spb4", kind::family, 2, false, true, 4, -32768, 32767},
    {SMC_FIXED_SPC3, "spc3", kind::family, 2, false, true, 3, -32768, 32767},
    {SMC_FIXED_SPD2, "spd2", kind::family, 2, false, true, 2, -32768, 32767},
    {SMC_FIXED_SPE1, "spe1", kind::family, 2, false, true, 1, -32768, 32767},
    {SMC_FIXED_SPF0, "spf0", kind::family, 2, false, true, 0, -32768, 32767},
    {SMC_TYPE_UI8, "ui8 ", kind::integer, 1, false, false, 0, 0, 255},
    {SMC_TYPE_UI16, "ui16", kind::integer, 2, false, false, 0, 0, 65535},
    {SMC_TYPE_UI32, "ui32", kind::integer, 4, false, false, 0, 0, 4294967295LL},
    {SMC_TYPE_SI8, "si8 ", kind::integer, 1, false, true, 0, -128, 127},
    {SMC_TYPE_SI16, "si16", kind::integer, 2, false, true, 0, -32768, 32767},
    {SMC_TYPE_SI32, "si32", kind::integer, 4, false, true, 0, -2147483648LL, 2147483647LL},
    {SMC_TYPE_FLAG, "flag", kind::flag, 1, false, false, 0, 0, 1},
    {SMC_TYPE_FLT, "flt ", kind::binary32, 4, true, true, 0, 0, 0},
    {SMC_TYPE_IOFT, "ioft", kind::ioft, 8, true, true, 16, int64_lowest, int64_highest},
};

constexpr std::size_t known_type_count = sizeof known_types / sizeof known_types[0];
static_assert(known_type_count == 31 + 9, "the family and the nine other types");

// The known type whose value is `type`, or nullptr.
inline const known_type *find_known(smc_value_type type) {
    for (const known_type &known : known_types) {
        if (known.type == type) {
            return &known;
        }
    }
    return nullptr;
}

// A code's four characters as one word, the first in the most significant
// byte, as the SMC's key information gives it.
inline std::uint32_t fourcc_of(const char *code) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        word = word << 8 | static_cast<unsigned char>(code[i]);
    }
    return word;
}

// The bytes of a value of `known` assembled in its order, most significant
// first in the result.
inline std::uint64_t assemble(const known_type &known, const std::uint8_t *bytes) {
    std::uint64_t raw = 0;
    for (std::size_t i = 0; i < known.size; ++i) {
        const std::size_t at = known.least_significant_first ? known.size - 1 - i : i;
        raw = raw << 8 | bytes[at];
    }
    return raw;
}

// The integer that the bits of a value of `known` read as: two's complement
// for the signed types, zero-extended for the others.
inline std::int64_t integer_reading(const known_type &known, std::uint64_t raw) {
    const unsigned bits = 8 * static_cast<unsigned>(known.size);
    if (bits < 64) {
        raw &= (std::uint64_t{1} << bits) - 1;
        if (known.is_signed && (raw >> (bits - 1)) != 0) {
            return static_cast<std::int64_t>(raw) - (std::int64_t{1} << bits);
        }
    }
    return static_cast<std::int64_t>(raw);
}

} // namespace fuzz

#endif // SMC_FUZZ_KNOWN_TYPES_H
