// SPDX-License-Identifier: MIT
// read --output for the web page's module: output_file.cpp needs signals
// and folders, which WASI lacks, and the page writes no files. read.cpp
// refers to these; the page never runs them, and they refuse if it did.

#include "output_file.h"

#include "messages.h"

namespace smc_convert {

int start_replacing(const char *) {
    return usage_error("read: --output: the web page writes no files");
}

int finish_replacing(bool, int failed) { return failed; }

} // namespace smc_convert
