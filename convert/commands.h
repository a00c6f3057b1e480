/* SPDX-License-Identifier: MIT */
// smc_convert's commands, from the command line to the exit status.

#ifndef SMC_CONVERT_COMMANDS_H
#define SMC_CONVERT_COMMANDS_H

#include <string_view>

namespace smc_convert {

// Runs smc_convert with its arguments, reading standard input (file
// descriptor 0) and writing standard output (1) and standard error, and
// returns the exit status.
int run(int argc, char **argv);

// decode [--bytes] [--order msb|lsb] TYPE RAW... and encode [--bytes]
// [--order msb|lsb] [--clamp] TYPE VALUE..., by themselves, for a program
// that runs no other command (the web page): `arguments` start after the
// command's name. They write into `out`, which the caller sets up and
// flushes, as run does.
int run_decode_or_encode(std::string_view command, int count, char **arguments);

} // namespace smc_convert

#endif // SMC_CONVERT_COMMANDS_H
