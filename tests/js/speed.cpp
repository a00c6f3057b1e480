// SPDX-License-Identifier: MIT
// js_speed_native TYPE: the native side of the Node.js package's speed
// comparison. Times the calls the package makes, on the same values as
// speed.mjs: one-value smc_value_decode_ordered over a table of 4096 raw
// values, and smc_value_decode_many_float over a million, and prints the
// nanoseconds a value of each as "decode NS" and "decodeMany NS". The sums
// are printed too, so that no call can be left out.

#include <smc_format.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t table_values = 4096;
constexpr std::size_t many_values = 1000000;

// The fastest of a few runs of `work`, in nanoseconds a value.
template <typename Work> double best_time(std::size_t values, Work work) {
    double best = 1e30;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double, std::nano> took =
            std::chrono::steady_clock::now() - start;
        best = took.count() / static_cast<double>(values) < best
                   ? took.count() / static_cast<double>(values)
                   : best;
    }
    return best;
}

} // namespace

int main(int argc, char **argv) {
    smc_value_type type = 0;
    if (argc != 2 || smc_value_type_parse(argv[1], &type) == 0 || smc_value_type_size(type) != 2) {
        std::fputs("usage: js_speed_native TYPE (of two bytes)\n", stderr);
        return 2;
    }
    // The same multiplicative sequence of raw values as speed.mjs.
    std::vector<std::uint8_t> bytes(2 * many_values);
    for (std::size_t i = 0; i < many_values; ++i) {
        const auto raw = static_cast<std::uint16_t>(i * 40503U);
        bytes[2 * i] = static_cast<std::uint8_t>(raw >> 8U);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(raw);
    }
    constexpr std::size_t passes = 250;
    double one_sum = 0;
    const double one = best_time(table_values * passes, [&] {
        for (std::size_t pass = 0; pass < passes; ++pass) {
            for (std::size_t i = 0; i < table_values; ++i) {
                double value = 0;
                smc_value_decode_ordered(type, SMC_BYTE_ORDER_OF_TYPE, &bytes[2 * i], 2, &value);
                one_sum += value;
            }
        }
    });
    std::vector<float> values(many_values);
    double many_sum = 0;
    const double many = best_time(many_values, [&] {
        smc_value_decode_many_float(type, SMC_BYTE_ORDER_OF_TYPE, bytes.data(), many_values,
                                    values.data());
        many_sum += values[many_values - 1];
    });
    std::printf("decode %.3f\ndecodeMany %.3f\nsums %g %g\n", one, many, one_sum, many_sum);
    return 0;
}
