/* SPDX-License-Identifier: MIT */
// Input read line by line and handed to a command: standard input, or a
// file that a command names, with the messages for what ends it early.

#ifndef SMC_CONVERT_LINES_H
#define SMC_CONVERT_LINES_H

#include "io.h"
#include "messages.h"
#include "status.h"
#include "streams.h"

#include <string_view>

namespace smc_convert {

// Where lines come from: a file descriptor, and the name that messages give
// it (empty for standard input as decode, encode and read take it, whose
// messages name the line alone).
struct line_source {
    int fd;
    std::string_view name;
};

// Reports a line that next_line refused as too long or endless.
void put_too_long(line_status status, std::string_view name);

// Reports input that could not be read; returns status_usage.
int put_read_error(std::string_view name);

// Hands each nonblank line of `source` to `convert_line`, with its origin,
// until one fails, and reports what ends the input early. With a
// `skipped_long`, a line too long to be a value is reported and skipped
// instead, and *skipped_long set.
template <typename LineConverter>
int convert_lines(LineConverter convert_line, bool *skipped_long = nullptr,
                  const line_source &source = {0, {}}) {
    start_reading(reader, source.fd);
    // Set up once; each line stores only its number.
    origin from{0, source.name};
    for (;;) {
        std::string_view line;
        const line_status status = next_line(reader, out, &line);
        if (skipped_long != nullptr &&
            (status == line_status::too_long || status == line_status::endless)) {
            put_too_long(status, source.name);
            *skipped_long = true;
            const line_status skipped = skip_line(reader, out);
            if (skipped == line_status::line) {
                continue;
            }
            return skipped == line_status::write_error ? status_write_failed
                                                       : put_read_error(source.name);
        }
        switch (status) {
        case line_status::line:
            if (!line.empty()) {
                from.line = reader.line_number;
                const int status = convert_line(line, from);
                if (status != status_ok) {
                    return status;
                }
            }
            break;
        case line_status::end:
            return status_ok;
        case line_status::too_long:
        case line_status::endless:
            put_too_long(status, source.name);
            return status_usage;
        case line_status::read_error:
            return put_read_error(source.name);
        case line_status::write_error:
            return status_write_failed;
        }
    }
}

} // namespace smc_convert

#endif // SMC_CONVERT_LINES_H
