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
#include "messages.h"
#include "output_file.h"
#include "read.h"
#include "status.h"
#include "streams.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t argument_capacity = std::size_t{1} << 14;
constexpr int max_arguments = 1024;
char argument_text[argument_capacity];
char *arguments[max_arguments + 1];

// read with its options as the command line reads them, from the same
// table: --keep-going, --order KEY=msb|lsb, --json, --format text or json.
// The page keeps going past a line that is no key, and prints text or JSON
// with read's own printers; the other formats and --output are left out.
// Returns read's status.
int run_read_for_page(int count, char **arguments) {
    using namespace smc_convert;
    static read_settings settings;
    settings = read_settings{};
    settings.dump.keep_going = true;
    const int read = parse_read_command_line(count, arguments, &settings);
    if (read != status_ok) {
        return read;
    }
    if (settings.output_path != nullptr) {
        return start_replacing(settings.output_path); // which the page refuses
    }
    if (settings.format != key_format::text && settings.format != key_format::json) {
        return usage_error("read: --format: the web page prints text and json");
    }
    // The key is kept out of the module's small stack.
    static dump_key key;
    bool bad_line = false;
    const int status =
        settings.format == key_format::json
            ? read_keys(
                  settings.dump, key, [](const dump_key &k) { return put_json_key(k); }, &bad_line)
            : read_keys(
                  settings.dump, key, [](const dump_key &k) { return put_text_key(k); }, &bad_line);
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
        status = run_read_for_page(count - 2, arguments + 2);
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
