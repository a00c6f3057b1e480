/* SPDX-License-Identifier: MIT */
// The run's standard output and input, and a line printed straight into
// the output's buffer.

#ifndef SMC_CONVERT_STREAMS_H
#define SMC_CONVERT_STREAMS_H

#include "decimal_writing.h"
#include "io.h"
#include "status.h"

#include <cstddef>

namespace smc_convert {

// Standard output and input, one of each for the run.
extern output out;
extern line_reader reader;

// Prints what `format` writes (fewer than 2 x decimal_capacity characters,
// into the output buffer itself) and a line end; a failed write ends the
// run.
template <typename Formatter> int put_line(Formatter format) {
    char *const at = room(out, 2 * decimal_capacity);
    if (at == nullptr) {
        return status_write_failed;
    }
    const std::size_t length = format(at).size();
    at[length] = '\n';
    out.used += length + 1;
    return status_ok;
}

} // namespace smc_convert

#endif // SMC_CONVERT_STREAMS_H
