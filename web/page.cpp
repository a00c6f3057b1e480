// SPDX-License-Identifier: MIT
// smc_convert for the web page: its read, decode and encode commands, run
// by the page with the arguments it writes into argument_text, one after
// another, each ended by a NUL. Standard input, output and error are the
// page's (see page.js), so every value and message is what the command
// line gives. The program's other commands, and read's formats but text
// and JSON, are left out, which keeps the module small.

#include "commands.h"
#include "dump.h"
#include "io.h"
#include "key_output.h"
#include "lines.h"
#include "program.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t argument_capacity = std::size_t{1} << 14;
constexpr int max_arguments = 1024;
char argument_text[argument_capacity];
char *arguments[max_arguments + 1];

// read --keep-going [--json] [--order KEY=msb|lsb]..., as the page asks
// for it: the dump reader and key printers of smc_convert read, without its
// other formats and --output, which the page does not use. Returns read's
// status.
int read_keys(int count, char **options_given) {
    using namespace smc_convert;
    static read_options options;
    options = read_options{};
    options.keep_going = true;
    bool json = false;
    for (int i = 0; i < count; ++i) {
        const std::string_view option = options_given[i];
        if (option == "--json") {
            json = true;
        } else if (option == "--order" && i + 1 < count) {
            const int status = add_key_order(options, options_given[++i]);
            if (status != status_ok) {
                return status;
            }
        } else if (option != "--keep-going") {
            return usage_error("read: unknown option", option);
        }
    }
    bool bad_line = false;
    forget_dump_types();
    static dump_key key;
    const int status = convert_lines(
        [json, &bad_line](std::string_view line, const origin &from) {
            const dump_problem problem = read_dump_key(options, line, from, &key);
            if (problem == dump_problem::blank) {
                return status_ok;
            }
            if (problem != dump_problem::none) {
                bad_line = true;
                return status_ok;
            }
            return (json ? put_json_key(key) : put_text_key(key)) ? status_ok : status_write_failed;
        },
        &bad_line);
    return status == status_ok && bad_line ? status_usage : status;
}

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
    using namespace smc_convert;
    out.fd = 1;
    out.error = 0;
    out.used = 0;
    const std::string_view command = count > 1 ? arguments[1] : "";
    int status = status_usage;
    if (command == "read") {
        status = read_keys(count - 2, arguments + 2);
    } else if (command == "decode" || command == "encode") {
        status = run_conversion(command, count - 2, arguments + 2);
    } else {
        usage_error("the page runs read, decode and encode, not", command);
    }
    if (status == status_help_shown) {
        status = status_ok;
    }
    // The page takes all output, so this fails only if run_* did.
    if (!flush(out) && status == status_ok) {
        status = status_write_failed;
    }
    std::fflush(stderr);
    return status;
}
}
