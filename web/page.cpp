// SPDX-License-Identifier: MIT
// smc_convert for the web page: its read, decode and encode commands, run
// by the page with the arguments it writes into argument_text, one after
// another (see run_program). Standard input, output and error are the
// page's (see page.js), so every value and message is what the command
// line gives. The program's other commands, and read's formats but JSON,
// are left out, which keeps the module small.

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
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t argument_capacity = std::size_t{1} << 14;
constexpr int max_arguments = 1024;
char argument_text[argument_capacity];
char *arguments[max_arguments + 1];

// read with its options as the command line reads them, from read's own
// table (read.cpp), and its own loop over the dump: the page keeps going
// past a line that is no key, and prints JSON, whose records give the page
// every field. The other formats and --output are left out, which keeps
// the module small. Returns read's status.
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
    if (settings.format != key_format::json) {
        return usage_error("read: the web page prints --json alone");
    }
    // The key is kept out of the module's small stack.
    static dump_key key;
    bool bad_line = false;
    const int status = read_keys(
        settings.dump, key_format::json, key, [](const auto &k) { return put_json_key(k); },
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
// program's name first, each as its length in four bytes (least
// significant first), its bytes and a NUL; returns its exit status, or -1
// when argument_text does not hold that many. An argument that holds a NUL
// is refused, as no command line can pass one: cut at it, as a C string
// would be, "1\0" "2" would be taken for 1.
__attribute__((export_name("run"))) int run_program(int count) {
    if (count < 1 || count > max_arguments) {
        return -1;
    }
    char *next = argument_text;
    const char *const end = argument_text + argument_capacity;
    std::string_view with_nul;
    for (int i = 0; i < count; ++i) {
        std::uint32_t length = 0;
        if (end - next < static_cast<std::ptrdiff_t>(sizeof length)) {
            return -1;
        }
        std::memcpy(&length, next, sizeof length);
        next += sizeof length;
        if (static_cast<std::size_t>(end - next) <= length || next[length] != '\0') {
            return -1;
        }
        const std::string_view argument(next, length);
        if (with_nul.data() == nullptr && argument.find('\0') != std::string_view::npos) {
            with_nul = argument;
        }
        arguments[i] = next;
        next += length + 1;
    }
    arguments[count] = nullptr;
    if (with_nul.data() != nullptr) {
        smc_convert::usage_error("an argument cannot hold a NUL byte:", with_nul);
        std::fflush(stderr);
        return smc_convert::status_usage;
    }
    using namespace smc_convert;
    out.fd = 1;
    out.error = 0;
    out.used = 0;
    const std::string_view command = count > 1 ? arguments[1] : "";
    int status = status_usage;
    if (command == "read") {
        status = run_read_for_page(count - 2, arguments + 2);
    } else if (command == "decode" || command == "encode") {
        status = run_decode_or_encode(command, count - 2, arguments + 2);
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
