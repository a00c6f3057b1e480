// SPDX-License-Identifier: MIT
// smc_convert read: see read.h.

#include "read.h"

#include "dump.h"
#include "key_output.h"
#include "messages.h"
#include "options.h"
#include "output_file.h"
#include "status.h"

#include <cstdio>
#include <string_view>

namespace smc_convert {

namespace {

int take_keep_going(read_settings &settings, std::string_view, std::string_view) {
    settings.dump.keep_going = true;
    return status_ok;
}

// Shares settings.format with --format, so when both are given the one handled last wins, without
// a message.
int take_json(read_settings &settings, std::string_view, std::string_view) {
    settings.format = key_format::json;
    return status_ok;
}

int take_format(read_settings &settings, std::string_view, std::string_view name) {
    if (!parse_key_format(name, &settings.format)) {
        return usage_error("read: --format takes text, json, csv or prometheus, not", name);
    }
    return status_ok;
}

// A null output_path means that no --output was handled yet, so a second one is refused before its
// value is looked at, even an empty one.
int take_output(read_settings &settings, std::string_view, std::string_view path) {
    if (settings.output_path != nullptr) {
        return usage_error("read: --output given twice");
    }
    if (path.empty()) {
        return usage_error("read: --output: missing FILE");
    }
    // The value is an argument of the command line, so it ends in a NUL.
    settings.output_path = path.data();
    return status_ok;
}

int take_key_order(read_settings &settings, std::string_view, std::string_view text) {
    return add_key_order(settings.dump, text);
}

// An empty middle entry goes with a handler that ignores its value argument.
constexpr option<read_settings> read_command_options[] = {
    {"--order", "KEY=msb or KEY=lsb", take_key_order},
    {"--keep-going", {}, take_keep_going},
    {"--format", "text, json, csv or prometheus", take_format},
    {"--json", {}, take_json},
    {"--output", "FILE", take_output},
};

} // namespace

int parse_read_command_line(int count, char **arguments, read_settings *settings) {
    operands<read_settings> rest{};
    const int read = read_command_line<read_settings>("read", read_command_options, *settings,
                                                      count, arguments, &rest);
    // Passes on status_help_shown as well as errors, so that run_read stops after --help before it
    // touches FILE or reads input.
    if (read != status_ok) {
        return read;
    }
    std::string_view extra;
    if (next_operand(rest, &extra)) {
        // Most often a dump's file, which diff takes but read does not.
        std::fprintf(stderr, "%s: read: unexpected argument ", program);
        put_quoted(extra);
        std::fprintf(stderr,
                     ": read takes the dump on standard input ('%s read < FILE')\n"
                     "Try '%s --help' for more information.\n",
                     program, program);
        return status_usage;
    }
    return status_ok;
}

// The order matters: the command line is settled before start_replacing creates a file, and
// start_replacing comes before put_format_start so that the format's opening output lands in the
// new file too. Once start_replacing has succeeded, every path goes through finish_replacing.
int run_read(int count, char **arguments) {
    // The empty braces zero output_path, which take_output and the tests below depend on.
    read_settings settings{};
    const int read = parse_read_command_line(count, arguments, &settings);
    if (read != status_ok) {
        return read;
    }
    if (settings.output_path != nullptr) {
        const int status = start_replacing(settings.output_path);
        if (status != status_ok) {
            return status;
        }
    }
    bool bad_line = false;
    dump_key key{};
    const read_options &options = settings.dump;
    // A failure here skips the reading but does not return, as the new file must still be removed
    // and standard output's buffer handed back.
    int status = put_format_start(settings.format) ? status_ok : status_write_failed;
    if (status == status_ok) {
        const key_format format = settings.format;
        // The lambda is generic so that read_keys is instantiated for the type of printer it is
        // handed.
        status = with_key_printer(format, [&options, format, &key, &bad_line](auto put_key) {
            return read_keys(options, format, key, put_key, &bad_line);
        });
    }
    if (settings.output_path != nullptr) {
        // A run that read its input to the end, with or without bad lines
        // skipped, replaces the file; any other leaves it as it was.
        status = finish_replacing(status == status_ok, status);
    }
    // With --keep-going, a dump with one junk line leaves status at 0 and bad_line true: FILE is
    // replaced, yet the run exits with 2. A status that is already a failure, such as 3 for a
    // failed write, is kept.
    return status == status_ok && bad_line ? status_usage : status;
}

} // namespace smc_convert
