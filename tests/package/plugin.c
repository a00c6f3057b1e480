/* SPDX-License-Identifier: MIT */
/* A user's plugin: a shared library built with hidden visibility that links
 * the static module in. It exports its own function and must not show the
 * module's functions through it. */

#include <smc_format.h>

__attribute__((visibility("default"))) float plugin_cpu_celsius(uint16_t raw) {
    return smc_sp78_to_celsius(raw);
}
