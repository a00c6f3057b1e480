// SPDX-License-Identifier: MIT
// Writes the native library's answers for the Node.js package's tests to
// compare with, into the directory given: decode.bin, every raw value of
// the one- and two-byte types and a sample of the wider ones, in each
// order; encode.txt, values at the range ends, at ties and between, in each
// order.
//
// decode.bin is a run of blocks, each little-endian: type, order, size and
// count as 32-bit integers, then count values' bytes, then their count
// doubles; the type is its index in smc_value_type_at's list. encode.txt has a line a case: type
// code, order (0, 1, 2), the value as a double's 16 hexadecimal digits, the result, and the bytes
// stored in hexadecimal (- for none); decimal.txt likewise, with a decimal
// text in place of the double.

#include <smc_format.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr smc_byte_order orders[] = {SMC_BYTE_ORDER_OF_TYPE, SMC_BYTE_ORDER_MSB_FIRST,
                                     SMC_BYTE_ORDER_LSB_FIRST};

// xorshift64: the same sample on every run and machine.
std::uint64_t next_random(std::uint64_t &state) {
    state ^= state << 13U;
    state ^= state >> 7U;
    state ^= state << 17U;
    return state;
}

void put_u32(std::vector<unsigned char> &out, std::uint32_t value) {
    for (unsigned shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

void put_double(std::vector<unsigned char> &out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (unsigned shift = 0; shift < 64; shift += 8) {
        out.push_back(static_cast<unsigned char>(bits >> shift));
    }
}

// The raw patterns of a type: all of them up to two bytes; else the ends,
// every single bit and pseudo-random ones.
std::vector<std::uint64_t> raw_patterns(std::size_t size) {
    std::vector<std::uint64_t> patterns;
    if (size <= 2) {
        for (std::uint64_t raw = 0; raw < (std::uint64_t{1} << (8 * size)); ++raw) {
            patterns.push_back(raw);
        }
        return patterns;
    }
    const unsigned bits = 8 * static_cast<unsigned>(size);
    const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    for (unsigned bit = 0; bit < bits; ++bit) {
        patterns.push_back(std::uint64_t{1} << bit);
        patterns.push_back(mask ^ (std::uint64_t{1} << bit));
        patterns.push_back((std::uint64_t{1} << bit) - 1);
    }
    patterns.push_back(0);
    patterns.push_back(mask);
    std::uint64_t state = 0x9E3779B97F4A7C15U ^ size;
    for (int i = 0; i < 20000; ++i) {
        patterns.push_back(next_random(state) & mask);
    }
    return patterns;
}

void write_decode(std::size_t index, std::vector<unsigned char> &out) {
    const smc_value_type type = smc_value_type_at(index);
    const std::size_t size = smc_value_type_size(type);
    const auto patterns = raw_patterns(size);
    for (const smc_byte_order order : orders) {
        put_u32(out, static_cast<std::uint32_t>(index));
        put_u32(out, order);
        put_u32(out, static_cast<std::uint32_t>(size));
        put_u32(out, static_cast<std::uint32_t>(patterns.size()));
        std::vector<double> values;
        for (const std::uint64_t raw : patterns) {
            std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
            for (std::size_t i = 0; i < size; ++i) {
                bytes[i] = static_cast<std::uint8_t>(raw >> (8 * (size - 1 - i)));
                out.push_back(bytes[i]);
            }
            double value = 0;
            if (smc_value_decode_ordered(type, order, bytes, size, &value) != SMC_DECODE_OK) {
                std::fprintf(stderr, "reference: the library refused %s\n",
                             smc_value_type_code(type));
                std::exit(1);
            }
            values.push_back(value);
        }
        for (const double value : values) {
            put_double(out, value);
        }
    }
}

// Values worth encoding in `type`: the ends and just beyond, halfway past
// them, ties between neighbours near zero and the ends and a hair either
// side of them, the infinities, NaN, the zeros and a pseudo-random spread.
std::vector<double> encode_values(smc_value_type type) {
    double lowest = 0;
    double highest = 0;
    smc_value_type_range(type, &lowest, &highest);
    double step = smc_value_type_resolution(type);
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> values = {lowest,
                                  highest,
                                  std::nextafter(lowest, -infinity),
                                  std::nextafter(highest, infinity),
                                  std::nextafter(lowest, infinity),
                                  std::nextafter(highest, -infinity),
                                  infinity,
                                  -infinity,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  0.0,
                                  -0.0,
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min()};
    if (step == 0) {
        // flt: ties halfway between floats, near 1 and near the largest.
        const float largest = std::numeric_limits<float>::max();
        for (const float f : {1.0F, 3.0F, 1e-38F, 1e-45F, 16777216.0F, largest}) {
            const double next = std::nextafter(f, std::numeric_limits<float>::infinity());
            const double below = std::nextafter(f, 0.0F);
            values.push_back((f + next) / 2);
            values.push_back((f + below) / 2);
            values.push_back(-(f + next) / 2);
        }
        const double half_ulp = std::ldexp(1.0, 127 - 24);
        values.push_back(static_cast<double>(largest) + half_ulp);
        values.push_back(std::nextafter(static_cast<double>(largest) + half_ulp, 0.0));
        step = 1;
    }
    for (const double base : {0.0, lowest, highest}) {
        for (int k = -4; k <= 4; ++k) {
            const double tie = base + (k + 0.5) * step;
            values.push_back(tie);
            values.push_back(std::nextafter(tie, infinity));
            values.push_back(std::nextafter(tie, -infinity));
        }
    }
    std::uint64_t state = 0xD1B54A32D192ED03U ^ type;
    for (int i = 0; i < 200; ++i) {
        const double unit = static_cast<double>(next_random(state) >> 11U) * 0x1p-53;
        values.push_back(lowest + (highest - lowest) * (unit * 1.2 - 0.1));
    }
    return values;
}

// The bytes stored in hexadecimal, - for none.
void append_bytes(smc_encode_result result, const std::uint8_t *bytes, std::size_t size,
                  std::string &out) {
    if (result != SMC_ENCODE_EXACT && result != SMC_ENCODE_ROUNDED &&
        result != SMC_ENCODE_CLAMPED) {
        out += '-';
        return;
    }
    for (std::size_t i = 0; i < size; ++i) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        out += digits;
    }
}

void write_encode(smc_value_type type, std::string &out) {
    const std::size_t size = smc_value_type_size(type);
    const std::string code = smc_value_type_code(type);
    for (const smc_byte_order order : orders) {
        for (const double value : encode_values(type)) {
            std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
            const smc_encode_result result =
                smc_value_encode_ordered(type, order, value, bytes, size);
            char line[128];
            std::snprintf(line, sizeof line, "%s\t%d\t%016llx\t%d\t", code.c_str(),
                          static_cast<int>(order),
                          static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(value)),
                          static_cast<int>(result));
            out += line;
            append_bytes(result, bytes, size, out);
            out += '\n';
        }
    }
}

// A double's exact decimal value: glibc prints every digit asked for
// exactly, and 80 are more than any value here needs.
std::string exact_decimal(double value) {
    char text[128];
    std::snprintf(text, sizeof text, "%.80g", value);
    return text;
}

// A hair above and below an exact decimal ending in a nonzero digit,
// nearer to it than any double is.
void add_neighbours(const std::string &exact, std::vector<std::string> &texts) {
    if (exact.find('.') == std::string::npos || exact.find('e') != std::string::npos ||
        exact.back() == '0') {
        return;
    }
    texts.push_back(exact + "000000000000000000001");
    std::string below = exact;
    below.back() = static_cast<char>(below.back() - 1);
    texts.push_back(below + "999999999999999999999");
}

// Decimal texts worth encoding in `type`: each number's shortest and
// exact decimal, a hair either side of the exact ties, ioft's ties beyond
// what a double holds, the spellings of the infinities, NaN and zero, and
// text that is no decimal at all.
std::vector<std::string> decimal_texts(smc_value_type type) {
    std::vector<std::string> texts;
    for (const double value : encode_values(type)) {
        if (!std::isfinite(value)) {
            continue;
        }
        char shortest[64];
        std::snprintf(shortest, sizeof shortest, "%.17g", value);
        texts.emplace_back(shortest);
        texts.push_back(exact_decimal(value));
        add_neighbours(exact_decimal(value), texts);
    }
    if (type == SMC_TYPE_IOFT) {
        // Halfway between two steps of 2^-16 at 2^37 and beyond: m / 2^17
        // for an odd m is m * 5^17 / 10^17.
        for (const long long whole : {137438953472LL, 1099511627777LL, 70368744189673LL}) {
            for (const long long odd : {1LL, 3LL, 131071LL}) {
                char text[64];
                std::snprintf(text, sizeof text, "%lld.%017lld", whole, odd * 762939453125LL);
                texts.emplace_back(text);
                add_neighbours(text, texts);
                texts.push_back(std::string("-") + text);
            }
        }
    }
    for (const char *text : {"nan",
                             "-NaN",
                             "inf",
                             "-Infinity",
                             "+INF",
                             "0",
                             "-0",
                             "+0.000",
                             ".5",
                             "5.",
                             "00012.50",
                             "1e-400",
                             "-1e-400",
                             "1e99999999999999999999",
                             "-1e99999999999999999999",
                             "1E2",
                             "25e-1",
                             "0.0000000000000000000000000000000000000000000000001e49",
                             "",
                             "abc",
                             "1.2.3",
                             " 1",
                             "1 ",
                             "+",
                             "-",
                             ".",
                             "e5",
                             "1e",
                             "1e+",
                             "0x10",
                             "1,5",
                             "--1",
                             "in",
                             "nanx",
                             "infinit",
                             "1_000",
                             "\xd9\xa1"}) {
        texts.emplace_back(text);
    }
    return texts;
}

void write_decimal(smc_value_type type, std::string &out) {
    const std::size_t size = smc_value_type_size(type);
    const std::string code = smc_value_type_code(type);
    for (const smc_byte_order order : orders) {
        for (const std::string &text : decimal_texts(type)) {
            std::uint8_t bytes[SMC_VALUE_MAX_SIZE] = {};
            const smc_encode_result result =
                smc_value_encode_decimal(type, order, text.data(), text.size(), bytes, size);
            for (const std::string &field : {code, std::to_string(static_cast<int>(order)), text,
                                             std::to_string(static_cast<int>(result))}) {
                out += field;
                out += '\t';
            }
            append_bytes(result, bytes, size, out);
            out += '\n';
        }
    }
}

bool write_file(const std::string &path, const void *data, std::size_t length) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(data, 1, length, file) == length;
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "reference: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: js_reference DIRECTORY\n", stderr);
        return 2;
    }
    const std::string directory = argv[1];
    std::vector<unsigned char> decoded;
    std::string encoded;
    std::string decimals;
    for (std::size_t index = 0; index < SMC_VALUE_TYPE_COUNT; ++index) {
        const smc_value_type type = smc_value_type_at(index);
        write_decode(index, decoded);
        write_encode(type, encoded);
        write_decimal(type, decimals);
    }
    return write_file(directory + "/decode.bin", decoded.data(), decoded.size()) &&
                   write_file(directory + "/encode.txt", encoded.data(), encoded.size()) &&
                   write_file(directory + "/decimal.txt", decimals.data(), decimals.size())
               ? 0
               : 1;
}
