/* SPDX-License-Identifier: MIT */
// A command's options, read as GNU tools read them: before, between or
// after the operands, up to a "--" that ends them. Every option is read
// before the command uses its first operand, so a bad option stops the run
// before anything is printed. An option is an argument that starts with
// "--"; anything else, a negative number such as -10 included, is an
// operand. An option's value is the next argument, or follows its name
// after '=' (--order=lsb). Every command takes --help, which prints the
// usage and ends the run.
//
// A command lists its options in a table; adding an option is adding an
// entry to it.

#ifndef SMC_CONVERT_OPTIONS_H
#define SMC_CONVERT_OPTIONS_H

#include "characters.h"
#include "messages.h"
#include "status.h"
#include "usage.h"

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
    char message[96];
    std::snprintf(message, sizeof message, "%.*s: missing %.*s", static_cast<int>(name.size()),
                  name.data(), static_cast<int>(value_name.size()), value_name.data());
    return command_usage_error(command, message);
}

// An option as given: its name, and the value after its '=' if it has one
// (--format=csv).
struct given_option {
    std::string_view name;
    std::string_view value;
    bool has_value;
};

inline given_option split_option(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        return {argument, {}, false};
    }
    return {std::string_view(argument.data(), equals),
            std::string_view(argument.data() + equals + 1, argument.size() - equals - 1), true};
}

// Reports a value given to an option that takes none: "COMMAND: OPTION
// takes no value, not 'OPTION=VALUE'".
inline int unexpected_option_value(std::string_view command, std::string_view argument,
                                   std::string_view name) {
    char message[64];
    std::snprintf(message, sizeof message, "%.*s takes no value, not",
                  static_cast<int>(name.size()), name.data());
    return command_usage_error(command, message, argument);
}

// The table's entry for the option `name`, or nullptr.
template <typename Settings>
const option<Settings> *find_option(std::span<const option<Settings>> options,
                                    std::string_view name) {
    for (const option<Settings> &entry : options) {
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

// The operands of a command line whose options have been read, for
// next_operand to hand out in their order. The arguments are left as they
// are: a program may run its command line more than once.
template <typename Settings> struct operands {
    std::span<const option<Settings>> options;
    char *const *arguments;
    int count;          // of the arguments
    int next;           // the index of the next argument to look at
    bool options_ended; // by "--", up to `next`
    int size;           // how many operands there are
};

// Reads every option among the `count` arguments into `settings`, and sets
// up *found to hand out the operands. Returns status_ok; at a --help, what
// put_usage returns; or the status of the first option refused, with its
// message written: an unknown option, a missing value, or a value its entry
// refuses.
template <typename Settings>
int read_command_line(std::string_view command, std::span<const option<Settings>> options,
                      Settings &settings, int count, char *const *arguments,
                      operands<Settings> *found) {
    *found = {options, arguments, count, 0, false, 0};
    bool options_ended = false;
    for (int next = 0; next < count; ++next) {
        const std::string_view argument = arguments[next];
        if (options_ended || !begins_with(argument, "--")) {
            ++found->size;
            continue;
        }
        if (argument == "--") {
            options_ended = true;
            continue;
        }
        if (argument == "--help") {
            return put_usage();
        }
        const given_option given = split_option(argument);
        const option<Settings> *const entry = find_option(options, given.name);
        if (entry == nullptr) {
            return command_usage_error(command, "unknown option", argument);
        }
        std::string_view value = given.value;
        if (entry->value_name.empty()) {
            if (given.has_value) {
                return unexpected_option_value(command, argument, given.name);
            }
        } else if (!given.has_value) {
            if (next + 1 == count) {
                return missing_option_value(command, argument, entry->value_name);
            }
            value = arguments[++next];
        }
        const int status = entry->take(settings, command, value);
        if (status != status_ok) {
            return status;
        }
    }
    return status_ok;
}

// The next operand into *operand, passing over the options and their
// values; false after the last.
template <typename Settings>
bool next_operand(operands<Settings> &found, std::string_view *operand) {
    while (found.next < found.count) {
        const std::string_view argument = found.arguments[found.next++];
        if (found.options_ended || !begins_with(argument, "--")) {
            *operand = argument;
            return true;
        }
        if (argument == "--") {
            found.options_ended = true;
            continue;
        }
        // read_command_line has seen that every option is in the table.
        const given_option given = split_option(argument);
        const option<Settings> *const entry = find_option(found.options, given.name);
        if (entry != nullptr && !entry->value_name.empty() && !given.has_value) {
            ++found.next;
        }
    }
    return false;
}

} // namespace smc_convert

#endif // SMC_CONVERT_OPTIONS_H
