/* SPDX-License-Identifier: MIT */
// A command's options, read as GNU tools read them: before, between or
// after the operands, up to a "--" that ends them. Every option is read
// before the command uses its first operand, so a bad option stops the run
// before anything is printed. An option is an argument that starts with
// "--"; anything else, a negative number such as -10 included, is an
// operand.
//
// A command lists its options in a table; adding an option is adding an
// entry to it.

#ifndef SMC_CONVERT_OPTIONS_H
#define SMC_CONVERT_OPTIONS_H

#include "program.h"

#include <cstdio>
#include <span>
#include <string_view>

namespace smc_convert {

// An option of a command whose settings are a `Settings`: its name with the
// leading "--"; what its value is, for the message when it is missing
// ("msb or lsb"), or empty when it takes none; and what it does to the
// settings, given the command's name and the value: status_ok, or a message
// and another status.
template <typename Settings> struct option {
    std::string_view name;
    std::string_view value_name;
    int (*take)(Settings &settings, std::string_view command, std::string_view value);
};

// Reports an option whose value is missing: "COMMAND: OPTION: missing VALUE".
inline int missing_option_value(std::string_view command, std::string_view name,
                                std::string_view value_name) {
    char message[128];
    std::snprintf(message, sizeof message, "%.*s: %.*s: missing %.*s",
                  static_cast<int>(command.size()), command.data(), static_cast<int>(name.size()),
                  name.data(), static_cast<int>(value_name.size()), value_name.data());
    return usage_error(message);
}

// Reads every option among the `count` arguments into `settings`, and moves
// the operands, in their order, to the front of `arguments` (as GNU getopt
// permutes argv), *operand_count of them. Returns status_ok, or the status
// of the first option refused, with its message written: an unknown option,
// a missing value, or one its entry refuses.
template <typename Settings>
int read_command_line(std::string_view command, std::span<const option<Settings>> options,
                      Settings &settings, int count, char **arguments, int *operand_count) {
    int operands = 0;
    bool options_ended = false;
    for (int next = 0; next < count; ++next) {
        char *const argument = arguments[next];
        const std::string_view name = argument;
        if (options_ended || !name.starts_with("--")) {
            arguments[operands++] = argument;
            continue;
        }
        if (name == "--") {
            options_ended = true;
            continue;
        }
        const option<Settings> *found = nullptr;
        for (const option<Settings> &entry : options) {
            found = entry.name == name ? &entry : found;
        }
        if (found == nullptr) {
            return usage_error("unknown option", name);
        }
        std::string_view value;
        if (!found->value_name.empty()) {
            if (next + 1 == count) {
                return missing_option_value(command, name, found->value_name);
            }
            value = arguments[++next];
        }
        const int status = found->take(settings, command, value);
        if (status != status_ok) {
            return status;
        }
    }
    *operand_count = operands;
    return status_ok;
}

} // namespace smc_convert

#endif // SMC_CONVERT_OPTIONS_H
