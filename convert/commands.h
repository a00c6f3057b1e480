/* SPDX-License-Identifier: MIT */
// smc_convert's commands, from the command line to the exit status.

#ifndef SMC_CONVERT_COMMANDS_H
#define SMC_CONVERT_COMMANDS_H

namespace smc_convert {

// Runs smc_convert with its arguments, reading standard input (file
// descriptor 0) and writing standard output (1) and standard error, and
// returns the exit status.
int run(int argc, char **argv);

} // namespace smc_convert

#endif // SMC_CONVERT_COMMANDS_H
