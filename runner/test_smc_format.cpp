// SPDX-License-Identifier: MIT
// test_smc_format: runs sixteen fixed cases through the SMC value conversions
// and prints a coloured report. Exits 0 when no case failed, 1 otherwise;
// arguments are ignored.
//
// Every case is a parameterless function that reads as the same sequence:
// test_begin, the conversion, check_float_near (which ends the case on a
// mismatch), test_pass.

#include <smc_format.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#define GREEN "\033[0;32m"
#define RED "\033[0;31m"
#define RESET "\033[0m"
#define RULE "========================================\n"

namespace {

std::int32_t tests_run = 0;
std::int32_t tests_passed = 0;
std::int32_t tests_failed = 0;

// Room for any failure message with margin: "Expected %.6f, got %.6f" with
// this program's values stays under 60 characters.
constexpr std::size_t message_capacity = 256;

// Counts the case and announces it, leaving the line open for the outcome.
void test_begin(const char *description) {
    ++tests_run;
    std::printf("Test %d: %s ... ", tests_run, description);
}

void test_pass() {
    ++tests_passed;
    std::fputs(GREEN "PASS" RESET "\n", stdout);
}

void test_fail(const char *message) {
    ++tests_failed;
    std::printf(RED "FAIL" RESET ": %s\n", message);
}

// True when |expected - actual| <= tolerance. Asking "not greater than"
// instead would let NaN through: every comparison with NaN is false.
bool float_near(float expected, float actual, float tolerance) {
    const float difference = expected - actual;
    return static_cast<double>(std::fabs(difference)) <= static_cast<double>(tolerance);
}

} // namespace

// Ends the calling case with a FAIL line unless actual is within tolerance
// of expected. Each argument is evaluated once.
#define check_float_near(expected, actual, tolerance)                                              \
    do {                                                                                           \
        const float check_expected = (expected);                                                   \
        const float check_actual = (actual);                                                       \
        if (!float_near(check_expected, check_actual, (tolerance))) {                              \
            char message[message_capacity];                                                        \
            std::snprintf(message, sizeof message, "Expected %.6f, got %.6f",                      \
                          static_cast<double>(check_expected), static_cast<double>(check_actual)); \
            test_fail(message);                                                                    \
            return;                                                                                \
        }                                                                                          \
    } while (0)

namespace {

// sp78 temperatures, cases 1 to 8.

void test_sp78_zero() {
    test_begin("sp78: zero temperature");
    const float actual = smc_sp78_to_celsius(0x0000);
    check_float_near(0.0F, actual, 0.001F);
    test_pass();
}

void test_sp78_room_temp() {
    test_begin("sp78: room temperature (25°C)");
    const float actual = smc_sp78_to_celsius(0x1900);
    check_float_near(25.0F, actual, 0.001F);
    test_pass();
}

void test_sp78_hot_cpu() {
    test_begin("sp78: hot CPU (85°C)");
    const float actual = smc_sp78_to_celsius(0x5500);
    check_float_near(85.0F, actual, 0.001F);
    test_pass();
}

void test_sp78_fractional() {
    test_begin("sp78: fractional temperature (37.5°C)");
    const float actual = smc_sp78_to_celsius(0x2580);
    check_float_near(37.5F, actual, 0.001F);
    test_pass();
}

void test_sp78_negative() {
    test_begin("sp78: negative temperature (-10°C)");
    const float actual = smc_sp78_to_celsius(0xF600);
    check_float_near(-10.0F, actual, 0.001F);
    test_pass();
}

void test_sp78_small_negative() {
    test_begin("sp78: small negative (-0.5°C)");
    const float actual = smc_sp78_to_celsius(0xFF80);
    check_float_near(-0.5F, actual, 0.001F);
    test_pass();
}

// The exact result is 127.99609375; 127.996 is what the case was written
// against, hence the wider tolerance.
void test_sp78_max_positive() {
    test_begin("sp78: maximum positive (127.996°C)");
    const float actual = smc_sp78_to_celsius(0x7FFF);
    check_float_near(127.996F, actual, 0.01F);
    test_pass();
}

void test_sp78_max_negative() {
    test_begin("sp78: maximum negative (-128°C)");
    const float actual = smc_sp78_to_celsius(0x8000);
    check_float_near(-128.0F, actual, 0.001F);
    test_pass();
}

// fpe2 fan speeds, cases 9 to 16.

void test_fpe2_zero() {
    test_begin("fpe2: zero RPM (fan stopped)");
    const float actual = smc_fpe2_to_rpm(0);
    check_float_near(0.0F, actual, 0.001F);
    test_pass();
}

void test_fpe2_idle_fan() {
    test_begin("fpe2: idle fan (800 RPM)");
    const float actual = smc_fpe2_to_rpm(3200);
    check_float_near(800.0F, actual, 0.001F);
    test_pass();
}

void test_fpe2_typical_fan() {
    test_begin("fpe2: typical fan (2000 RPM)");
    const float actual = smc_fpe2_to_rpm(8000);
    check_float_near(2000.0F, actual, 0.001F);
    test_pass();
}

void test_fpe2_high_speed() {
    test_begin("fpe2: high speed fan (5000 RPM)");
    const float actual = smc_fpe2_to_rpm(20000);
    check_float_near(5000.0F, actual, 0.001F);
    test_pass();
}

void test_fpe2_fractional() {
    test_begin("fpe2: fractional RPM (1500.25 RPM)");
    const float actual = smc_fpe2_to_rpm(6001);
    check_float_near(1500.25F, actual, 0.001F);
    test_pass();
}

void test_fpe2_max() {
    test_begin("fpe2: maximum RPM (16383.75)");
    const float actual = smc_fpe2_to_rpm(65535);
    check_float_near(16383.75F, actual, 0.01F);
    test_pass();
}

void test_fpe2_one_rpm() {
    test_begin("fpe2: 1 RPM precision");
    const float actual = smc_fpe2_to_rpm(4);
    check_float_near(1.0F, actual, 0.001F);
    test_pass();
}

void test_fpe2_quarter_rpm() {
    test_begin("fpe2: 0.25 RPM precision");
    const float actual = smc_fpe2_to_rpm(1);
    check_float_near(0.25F, actual, 0.001F);
    test_pass();
}

void run_sp78_section() {
    std::fputs("--- sp78 Temperature Tests ---\n", stdout);
    test_sp78_zero();
    test_sp78_room_temp();
    test_sp78_hot_cpu();
    test_sp78_fractional();
    test_sp78_negative();
    test_sp78_small_negative();
    test_sp78_max_positive();
    test_sp78_max_negative();
    std::fputs("\n", stdout);
}

void run_fpe2_section() {
    std::fputs("--- fpe2 Fan RPM Tests ---\n", stdout);
    test_fpe2_zero();
    test_fpe2_idle_fan();
    test_fpe2_typical_fan();
    test_fpe2_high_speed();
    test_fpe2_fractional();
    test_fpe2_max();
    test_fpe2_one_rpm();
    test_fpe2_quarter_rpm();
    std::fputs("\n", stdout);
}

void print_summary() {
    std::fputs(RULE "Test Summary\n" RULE, stdout);
    std::printf("Tests run:    %d\n", tests_run);
    std::printf("Tests passed: " GREEN "%d" RESET "\n", tests_passed);
    std::printf("Tests failed: " RED "%d" RESET "\n", tests_failed);
    std::fputs("\n", stdout);
    if (tests_failed == 0) {
        std::fputs(GREEN "✓ All tests passed!" RESET "\n", stdout);
    } else {
        std::fputs(RED "✗ Some tests failed" RESET "\n", stdout);
    }
}

} // namespace

int main() {
    std::fputs(RULE "SMC Format Conversion Unit Tests\n" RULE "\n", stdout);
    run_sp78_section();
    run_fpe2_section();
    print_summary();
    return tests_failed != 0 ? 1 : 0;
}
