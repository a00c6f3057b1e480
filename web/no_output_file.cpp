// SPDX-License-Identifier: MIT
// read --output on the web page: a page has no files to write, and the
// browser no signals or folders for output_file.cpp to use, so the option
// is refused.

#include "output_file.h"

#include "program.h"

namespace smc_convert {

int start_replacing(const char *) {
    return usage_error("read: --output: the web page writes no files");
}

int finish_replacing(bool, int failed) { return failed; }

} // namespace smc_convert
