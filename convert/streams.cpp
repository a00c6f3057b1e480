// SPDX-License-Identifier: MIT
// The run's standard output and input: see streams.h.

#include "streams.h"

#include "io.h"

namespace smc_convert {

output out;
line_reader reader;

} // namespace smc_convert
