// SPDX-License-Identifier: MIT
// Input read line by line: see lines.h.

#include "lines.h"

#include "io.h"
#include "messages.h"
#include "status.h"
#include "streams.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace smc_convert {

void put_too_long(line_status status, std::string_view name) {
    begin_message(origin{reader.line_number, name});
    if (status == line_status::too_long) {
        std::fprintf(stderr, "a line of more than %zu characters: no value needs more\n",
                     line_capacity);
    } else {
        std::fprintf(stderr, "a line of more than %zu bytes, blanks and all: no value needs more\n",
                     line_byte_limit);
    }
}

int put_read_error(std::string_view name) {
    // A file's name in quotes, as the message that it cannot be opened
    // gives it.
    begin_message(origin{0});
    if (name.empty() || name == "standard input") {
        std::fputs("cannot read standard input", stderr);
    } else {
        std::fputs("cannot read '", stderr);
        put_escaped(name);
        std::fputc('\'', stderr);
    }
    std::fprintf(stderr, ": %s\n", std::strerror(reader.error));
    return status_usage;
}

} // namespace smc_convert
