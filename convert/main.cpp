// SPDX-License-Identifier: MIT
// smc_convert: decodes and encodes SMC values from the command line, from
// scripts and from dumps. `smc_convert --help` tells how.

#include "commands.h"

int main(int argc, char **argv) { return smc_convert::run(argc, argv); }
