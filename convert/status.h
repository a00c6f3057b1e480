/* SPDX-License-Identifier: MIT */
// smc_convert's exit statuses and its name in messages.

#ifndef SMC_CONVERT_STATUS_H
#define SMC_CONVERT_STATUS_H

namespace smc_convert {

// Exit statuses, as --help lists them.
enum exit_status : int {
    status_ok = 0,
    status_out_of_range = 1, // out of range without --clamp, or NaN
    status_differs = 1,      // diff: a key differs
    status_usage = 2,        // bad usage, or a value or line that cannot be read
    status_write_failed = 3, // standard output could not be written
    // Not an exit status: --help after a command printed the usage, which
    // ends the run as a success (see run).
    status_help_shown = -1,
};

constexpr const char *program = "smc_convert";

} // namespace smc_convert

#endif // SMC_CONVERT_STATUS_H
