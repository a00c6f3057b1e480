// SPDX-License-Identifier: MIT
// Where a table of keys puts a key: see key_hash.h.

#include "key_hash.h"

#include <cstdint>
#include <ctime>

#include <sys/random.h>
#include <unistd.h>

namespace smc_convert {

key_hash random_key_hash() {
    std::uint64_t seed[2] = {};
    if (::getentropy(seed, sizeof seed) != 0) {
        seed[0] = static_cast<std::uint64_t>(std::time(nullptr)) * 0x9E3779B97F4A7C15U;
        seed[1] = reinterpret_cast<std::uintptr_t>(&seed);
#ifndef __wasi__ // which has no processes
        seed[1] ^= static_cast<std::uint64_t>(::getpid());
#endif
    }
    return {seed[0] | 1, seed[1]};
}

} // namespace smc_convert
