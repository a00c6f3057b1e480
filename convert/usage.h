/* SPDX-License-Identifier: MIT */
// The usage that --help prints, before or after a command.

#ifndef SMC_CONVERT_USAGE_H
#define SMC_CONVERT_USAGE_H

namespace smc_convert {

// Prints the usage on standard output, for --help before or after a
// command: returns status_help_shown, or status_write_failed.
int put_usage();

} // namespace smc_convert

#endif // SMC_CONVERT_USAGE_H
