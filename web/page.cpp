// SPDX-License-Identifier: MIT
// smc_convert for the web page: the program itself, run by the page with
// the arguments it writes into argument_text, one after another, each
// ended by a NUL. Standard input, output and error are the page's (see
// page.js), so every value and message is what the command line gives.

#include "commands.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t argument_capacity = std::size_t{1} << 14;
constexpr int max_arguments = 1024;
char argument_text[argument_capacity];
char *arguments[max_arguments + 1];

} // namespace

extern "C" {

__attribute__((export_name("argument_text"))) char *argument_text_start() { return argument_text; }

__attribute__((export_name("argument_capacity"))) std::size_t argument_text_capacity() {
    return argument_capacity;
}

// Runs smc_convert with the `count` arguments in argument_text, the
// program's name first; returns its exit status, or -1 when argument_text
// does not hold that many.
__attribute__((export_name("run"))) int run_program(int count) {
    if (count < 1 || count > max_arguments) {
        return -1;
    }
    char *next = argument_text;
    char *const end = argument_text + argument_capacity;
    for (int i = 0; i < count; ++i) {
        auto *const terminator = static_cast<char *>(std::memchr(next, '\0', end - next));
        if (terminator == nullptr) {
            return -1;
        }
        arguments[i] = next;
        next = terminator + 1;
    }
    arguments[count] = nullptr;
    return smc_convert::run(count, arguments);
}
}
