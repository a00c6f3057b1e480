// The two fixed-point decoders. Each converts the integer reading of the
// sixteen bits to float (exact: it has at most 16 significant bits) and
// divides by a power of two (exact as well), so no result is ever rounded.

#include <smc_format.h>

#include <cstdint>

namespace {

// 2^fraction_bits: the divisor that turns a format's integer reading into
// its value.
constexpr float fixed_point_divisor(unsigned fraction_bits) {
    return static_cast<float>(1U << fraction_bits);
}

} // namespace

float smc_sp78_to_celsius(uint16_t raw) {
    // sp78 is two's complement: 0x8000..0xFFFF stand for raw - 65536. The
    // narrowing conversion is defined to wrap exactly that way since C++20.
    const auto signed_reading = static_cast<std::int16_t>(raw);
    return static_cast<float>(signed_reading) / fixed_point_divisor(SMC_SP78_FRACTION_BITS);
}

float smc_fpe2_to_rpm(uint16_t raw) {
    // fpe2 is unsigned: zero-extended, the top bit is the most significant
    // bit of the magnitude.
    return static_cast<float>(raw) / fixed_point_divisor(SMC_FPE2_FRACTION_BITS);
}
