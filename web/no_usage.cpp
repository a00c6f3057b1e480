// SPDX-License-Identifier: MIT
// --help for the web page's module: the page ends the options with -- before
// anything typed into it, so it never asks for the usage, whose text would
// make the module a tenth larger. options.h refers to this; it refuses
// if it were run.

#include "messages.h"
#include "usage.h"

namespace smc_convert {

int put_usage() { return usage_error("the web page has no --help"); }

} // namespace smc_convert
