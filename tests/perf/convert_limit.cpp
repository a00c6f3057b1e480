// SPDX-License-Identifier: MIT
// What smc_convert's `read`, `read --json` and `encode flt` cost at least:
// plain programs that print the same bytes for the budget's inputs (the
// dump's types, bytes in its single-blank layout; decimals that read back
// as floats from 2 to 8192), with nothing to check, report or look up.
// The budget test runs them beside smc_convert and compares the output.
//
//   convert_limit read|json|encode_flt < INPUT > OUTPUT

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <unistd.h>

#if !defined(__cpp_lib_to_chars) && __has_include(<fast_float/fast_float.h>)
#include <fast_float/fast_float.h>
#define LIMIT_FAST_FLOAT 1
#endif

namespace {

// Reads fill at most buffer_size bytes, so the extra last byte of input stays zero.
constexpr std::size_t buffer_size = std::size_t{1} << 20;
char input[buffer_size + 1];
char output[buffer_size];
std::size_t output_used = 0;

// write may take only part of what it is given, so the loop goes on from where it stopped. Nothing
// may be appended between the loop and the reset of output_used.
void flush_output() {
    std::size_t done = 0;
    while (done < output_used) {
        const ssize_t wrote = write(1, output + done, output_used - done);
        if (wrote <= 0) {
            std::exit(1);
        }
        done += static_cast<std::size_t>(wrote);
    }
    output_used = 0;
}

// hex gives a character's value as a hexadecimal digit, or -1 for any other character; pairs holds
// the two digits of each number from 00 to 99 in a row, so number n starts at 2 * n.
struct tables {
    signed char hex[256];
    char pairs[200];
};

constexpr tables make_tables() {
    tables made{};
    for (auto &value : made.hex) {
        value = -1;
    }
    for (int i = 0; i < 10; ++i) {
        made.hex['0' + i] = static_cast<signed char>(i);
    }
    for (int i = 0; i < 6; ++i) {
        made.hex['A' + i] = static_cast<signed char>(10 + i);
        made.hex['a' + i] = static_cast<signed char>(10 + i);
    }
    for (std::size_t i = 0; i < 100; ++i) {
        made.pairs[2 * i] = static_cast<char>('0' + i / 10);
        made.pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return made;
}

constexpr tables table = make_tables();
constexpr char upper_hex[] = "0123456789ABCDEF";

// A string literal's characters, without its terminator, at `out`;
// returns the end.
template <std::size_t size> char *append(char *out, const char (&text)[size]) {
    std::memcpy(out, text, size - 1);
    return out + size - 1;
}

// Both characters must be hexadecimal digits, as the -1 of other characters is not looked for
// here. "F6" gives 15 << 4 | 6 = 246.
unsigned hex_pair(const char *text) {
    return static_cast<unsigned>(table.hex[static_cast<unsigned char>(text[0])] << 4 |
                                 table.hex[static_cast<unsigned char>(text[1])]);
}

// `number` in decimal at `out`; returns the end.
char *put_unsigned(std::uint64_t number, char *out) {
    // The digits are filled from the end backwards, since the lowest come out first; a 64-bit
    // number has at most 20. 12239 leaves "39", then "22", then the single "1".
    char digits[24];
    char *start = digits + sizeof digits;
    while (number >= 100) {
        start -= 2;
        std::memcpy(start, &table.pairs[2 * (number % 100)], 2);
        number /= 100;
    }
    // One or two digits are left here. Zero takes the single-digit branch and so prints as "0".
    if (number >= 10) {
        start -= 2;
        std::memcpy(start, &table.pairs[2 * number], 2);
    } else {
        *--start = static_cast<char>('0' + number);
    }
    const auto length = static_cast<std::size_t>(digits + sizeof digits - start);
    std::memcpy(out, start, length);
    return out + length;
}

// magnitude / 2^bits, exactly, without trailing zeros.
char *put_scaled(bool negative, std::uint64_t magnitude, unsigned bits, char *out) {
    if (negative) {
        *out++ = '-';
    }
    out = put_unsigned(magnitude >> bits, out);
    const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    std::uint64_t fraction = magnitude & mask;
    if (fraction != 0) {
        *out++ = '.';
        // Each round moves one decimal digit above the binary point. The 10 brings a factor of
        // two, so the remainder reaches zero after at most `bits` rounds. For 6001 with 2 bits,
        // the whole part is 1500 and the remainder 1: 10 gives digit 2 and remainder 2, 20 gives
        // digit 5 and remainder 0, hence 1500.25.
        do {
            fraction *= 10;
            *out++ = static_cast<char>('0' + (fraction >> bits));
            fraction &= mask;
        } while (fraction != 0);
    }
    return out;
}

// The first character lands in the top byte, and being constexpr the result can serve as a case
// label.
constexpr std::uint32_t code(const char (&text)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// One dump line, "KEY TYPE HH HH ...", printed as text or JSON at `out`;
// returns the end.
char *put_dump_line(const char *line, bool json, char *out) {
    // The columns are fixed: the key at 0 to 3, the type at 5 to 8 padded with blanks, the first
    // byte's digits at 10.
    std::uint32_t type = 0;
    std::memcpy(&type, line + 5, 4);
    // The copy has the first character in the lowest byte on a little-endian machine; the swap
    // makes it comparable with code().
    type = __builtin_bswap32(type);
    const char *hex = line + 10;
    std::uint8_t bytes[8];
    std::size_t count = 0;
    for (;;) {
        bytes[count++] = static_cast<std::uint8_t>(hex_pair(hex));
        // A blank means another byte follows; the newline ends the list.
        if (hex[2] != ' ') {
            break;
        }
        hex += 3;
    }
    // Both readings are built before the type picks one: CF 2F is 0xCF2F in msb and 0x2FCF in lsb.
    std::uint64_t msb = 0;
    std::uint64_t lsb = 0;
    for (std::size_t i = 0; i < count; ++i) {
        msb = msb << 8 | bytes[i];
        lsb |= std::uint64_t{bytes[i]} << (8 * i);
    }
    std::size_t type_length = 4;
    while (line[5 + type_length - 1] == ' ') {
        --type_length;
    }
    if (json) {
        out = append(out, "{\"key\":\"");
        std::memcpy(out, line, 4);
        out = append(out + 4, "\",\"type\":\"");
        // All four characters are copied, but `out` moves only past the unpadded ones, so the next
        // append overwrites the padding of "flt ".
        std::memcpy(out, line + 5, 4);
        out = append(out + type_length, "\",\"bytes\":\"");
        for (std::size_t i = 0; i < count; ++i) {
            *out++ = upper_hex[bytes[i] >> 4];
            *out++ = upper_hex[bytes[i] & 15];
        }
        const bool little = type == code("flt ") || type == code("ioft");
        out = little ? append(out, "\",\"order\":\"lsb\",\"value\":")
                     : append(out, "\",\"order\":\"msb\",\"value\":");
    } else {
        std::memcpy(out, line, 4);
        out = append(out + 4, "  ");
        std::memcpy(out, line + 5, 4);
        out = append(out + 4, "  ");
    }
    switch (type) {
    case code("flt "): {
        float value = 0;
        const auto bits = static_cast<std::uint32_t>(lsb);
        std::memcpy(&value, &bits, 4);
        // Without a precision, to_chars gives the shortest digits that read back as the same
        // float, and fixed keeps an exponent out.
        out = std::to_chars(out, out + 64, value, std::chars_format::fixed).ptr;
        break;
    }
    case code("sp78"): {
        // The cast brings in the sign: F6 00 becomes -2560, printed as -10. Negation happens in
        // int, so -32768 has a magnitude too.
        const auto raw = static_cast<std::int16_t>(msb);
        out = put_scaled(raw < 0, static_cast<std::uint64_t>(raw < 0 ? -raw : raw), 8, out);
        break;
    }
    case code("fpe2"):
        out = put_scaled(false, msb, 2, out);
        break;
    case code("si16"): {
        const auto raw = static_cast<std::int16_t>(msb);
        if (raw < 0) {
            *out++ = '-';
        }
        out = put_unsigned(static_cast<std::uint64_t>(raw < 0 ? -raw : raw), out);
        break;
    }
    case code("ioft"): {
        const bool negative = (lsb >> 63) != 0;
        // Subtracting from zero in unsigned arithmetic yields the magnitude even for the lowest
        // value, where signed negation would overflow.
        out = put_scaled(negative, negative ? 0 - lsb : lsb, 16, out);
        break;
    }
    default: // ui8, ui16, ui32, flag
        out = put_unsigned(msb, out);
        break;
    }
    if (json) {
        *out++ = '}';
    }
    *out++ = '\n';
    return out;
}

// One decimal read as a float and printed as its bits, 0xHHHHHHHH.
char *put_float_bits(const char *text, const char *end, char *out) {
    float value = 0;
#if defined(__cpp_lib_to_chars)
    std::from_chars(text, end, value);
#elif defined(LIMIT_FAST_FLOAT)
    fast_float::from_chars(text, end, value);
#else
    (void)end;
    // strtof needs no end, as it stops at the newline.
    value = std::strtof(text, nullptr);
#endif
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    out[0] = '0';
    out[1] = 'x';
    // The lowest four bits go last, so the digits read from the top: 30 prints as 0x41F00000.
    for (int i = 7; i >= 0; --i) {
        out[2 + i] = upper_hex[bits & 15];
        bits >>= 4;
    }
    out[10] = '\n';
    return out + 11;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fputs("usage: convert_limit read|json|encode_flt\n", stderr);
        return 2;
    }
    const std::string_view mode = argv[1];
    const bool json = mode == "json";
    const bool encode = mode == "encode_flt";
    std::size_t kept = 0;
    for (;;) {
        const ssize_t got = read(0, input + kept, buffer_size - kept);
        if (got < 0) {
            return 1;
        }
        const std::size_t filled = kept + static_cast<std::size_t>(got);
        const char *line = input;
        const char *const filled_end = input + filled;
        for (;;) {
            const auto *newline = static_cast<const char *>(
                std::memchr(line, '\n', static_cast<std::size_t>(filled_end - line)));
            if (newline == nullptr) {
                break;
            }
            // The printers check no bounds, so room for a whole line is made before each call.
            if (output_used > buffer_size - 256) {
                flush_output();
            }
            char *out = output + output_used;
            out = encode ? put_float_bits(line, newline, out) : put_dump_line(line, json, out);
            output_used = static_cast<std::size_t>(out - output);
            line = newline + 1;
        }
        kept = static_cast<std::size_t>(filled_end - line);
        // The unfinished line moves to the front, where the next read continues it; the ranges may
        // overlap, which memcpy would not allow.
        std::memmove(input, line, kept);
        if (got == 0) {
            break;
        }
    }
    flush_output();
    return 0;
}
