// SPDX-License-Identifier: MIT
// diff_keys chosen|random COUNT: writes a dump of COUNT keys of letters and
// digits to standard output, "KEY ui8 HH" a line. chosen: keys that a hash
// with a fixed multiplier (the golden ratio's, Fibonacci hashing) puts into
// the first 512 of 2^18 slots, and so into one run of slots of any table
// of up to 2^18 slots: what someone who knows the hash can list offline.
// random: keys from a fixed linear congruential generator, as many. The
// diff_chosen_keys_budget test compares diff's instructions on the two.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char characters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr unsigned character_count = sizeof characters - 1;

constexpr std::uint32_t key_count =
    character_count * character_count * character_count * character_count;

// The key numbered `i` (below key_count), one character a digit of base
// character_count.
void key_of(std::uint32_t i, char key[4]) {
    for (int at = 0; at < 4; ++at) {
        key[at] = characters[i % character_count];
        i /= character_count;
    }
}

void put_key(const char key[4], unsigned byte) {
    std::printf("%.4s ui8 %02x\n", key, byte & 0xFFU);
}

} // namespace

int main(int argc, char **argv) {
    char *end = nullptr;
    const unsigned long count = argc == 3 ? std::strtoul(argv[2], &end, 10) : 0;
    const bool chosen = argc == 3 && std::strcmp(argv[1], "chosen") == 0;
    const bool random = argc == 3 && std::strcmp(argv[1], "random") == 0;
    if (end == nullptr || *end != '\0' || count == 0 || (!chosen && !random)) {
        std::fprintf(stderr, "usage: diff_keys chosen|random COUNT\n");
        return 2;
    }
    unsigned long written = 0;
    if (chosen) {
        for (std::uint32_t i = 0; i < key_count && written < count; ++i) {
            char key[4];
            key_of(i, key);
            std::uint32_t name = 0;
            std::memcpy(&name, key, sizeof name);
            const std::uint64_t hash = (name * std::uint64_t{0x9E3779B97F4A7C15}) >> 32;
            if ((hash & 0x3FFFFU) < 512) {
                put_key(key, i);
                ++written;
            }
        }
    } else {
        // Distinct keys: a multiplier prime to the number of keys (62^4)
        // permutes them.
        while (written < count) {
            const auto i = static_cast<std::uint32_t>((written + 1) * 2654435761U % key_count);
            char key[4];
            key_of(i, key);
            put_key(key, i);
            ++written;
        }
    }
    if (written < count) {
        std::fprintf(stderr, "diff_keys: only %lu chosen keys\n", written);
        return 1;
    }
    return 0;
}
