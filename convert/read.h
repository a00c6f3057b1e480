/* SPDX-License-Identifier: MIT */
// smc_convert read: a dump on standard input, one key a line, in any of the
// layouts that dump.h lists, printed as text, JSON, CSV or the Prometheus
// text format, to standard output or into a file.

#ifndef SMC_CONVERT_READ_H
#define SMC_CONVERT_READ_H

#include "dump.h"
#include "key_output.h"
#include "lines.h"
#include "messages.h"
#include "status.h"

#include <string_view>

namespace smc_convert {

// What read's options set: how keys are read, what they are printed as,
// and where.
struct read_settings {
    read_options dump;
    key_format format;
    const char *output_path; // nullptr for standard output
};

// Reads read's options, from its option table, into *settings, and refuses
// an operand. Returns status_ok; or a message and another status, or
// status_help_shown after --help.
int parse_read_command_line(int count, char **arguments, read_settings *settings);

// Reads the dump on standard input into `key`, printing each key with
// `put_key` (one of key_output.h's printers, such as put_text_key), and
// returns the status of the lines' run: a line that is no key (or, in
// `format`, a key that may not be written twice, see repeats_a_sample)
// ends the run with status_usage, or with --keep-going is reported and
// skipped, and *bad_line tells that one was.
// A line of read_keys that is no usual line of a numeric key, read the
// long way into `key`: out of line, so that the loop around the usual
// lines stays small.
template <typename KeyPrinter>
[[gnu::noinline]] int read_other_line(const read_options &options, key_format format, dump_key &key,
                                      KeyPrinter put_key, std::string_view line, const origin &from,
                                      bool *bad_line) {
    const dump_problem problem = read_dump_key(options, line, from, &key);
    if (problem == dump_problem::blank) {
        return status_ok;
    }
    if (problem != dump_problem::none || repeats_a_sample(format, key, from)) {
        *bad_line = true;
        return options.keep_going ? status_ok : status_usage;
    }
    return put_key(key) ? status_ok : status_write_failed;
}

// read_keys' work on each line: a function object, so that its call can
// be inlined into the loop over the lines, as most lines take no more than
// the quick way.
template <typename KeyPrinter> struct key_line_reader {
    const read_options &options;
    key_format format;
    dump_key &key;
    KeyPrinter put_key;
    bool *bad_line;

    [[gnu::always_inline]] int operator()(std::string_view line, const origin &from) const {
        // Most lines of a dump are usual lines of numeric keys.
        number_line number;
        if (!read_number_line(options, line, &number)) {
            return read_other_line(options, format, key, put_key, line, from, bad_line);
        }
        if (repeats_a_sample(format, number, from)) {
            *bad_line = true;
            return options.keep_going ? status_ok : status_usage;
        }
        return put_key(number) ? status_ok : status_write_failed;
    }
};

template <typename KeyPrinter>
int read_keys(const read_options &options, key_format format, dump_key &key, KeyPrinter put_key,
              bool *bad_line) {
    *bad_line = false;
    forget_dump_types();
    return convert_lines(key_line_reader<KeyPrinter>{options, format, key, put_key, bad_line},
                         options.keep_going ? bad_line : nullptr);
}

// read [--order KEY=msb|lsb]... [--keep-going] [--format FORMAT] [--json]
// [--output FILE], its arguments after the command's name.
int run_read(int count, char **arguments);

} // namespace smc_convert

#endif // SMC_CONVERT_READ_H
