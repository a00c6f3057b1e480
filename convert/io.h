/* SPDX-License-Identifier: MIT */
// smc_convert's standard input and output: lines read in blocks with
// read(2), and output collected in a buffer and written with write(2).
//
// Output is written when the buffer fills, and before a read that would
// wait for input: once each complete line read so far has been answered,
// standard output and then standard error's buffer are written. A script
// that drives the program line by line thus gets each answer before it
// sends the next line, while input from a file, or from a pipe that keeps
// up, costs one write per block of output.

#ifndef SMC_CONVERT_IO_H
#define SMC_CONVERT_IO_H

#include "characters.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace smc_convert {

struct output {
    int fd;
    int error; // errno of the first failed write; nothing is written after it
    std::size_t used;
    char buffer[1 << 16];
};

// Appends `text`; returns false once a write has failed.
bool put(output &out, std::string_view text);

// Room for `size` more bytes at the end of the buffer, which is written
// out first if need be; the caller fills it and adds to `used`. nullptr
// once a write has failed. `size` must not exceed the buffer.
// room() writes the buffer out through make_room, which it inlines no
// further.
char *make_room(output &out, std::size_t size);
inline char *room(output &out, std::size_t size) {
    if (size <= sizeof out.buffer - out.used && out.error == 0) {
        return out.buffer + out.used;
    }
    return make_room(out, size);
}

// Writes what the buffer holds; returns false once a write has failed.
bool flush(output &out);

// No value needs more characters than this; a longer line is refused as
// soon as it is known to be longer, without being read to its end. Blanks
// around a value do not count.
constexpr std::size_t line_capacity = 4096;

// However many blanks surround a value, a line that goes on beyond this
// many bytes is refused too: a line of blanks that never ends must end.
constexpr std::size_t line_byte_limit = std::size_t{1} << 20;

enum class line_status {
    line,       // a line, its surrounding blanks and its line end dropped
    end,        // the end of input
    too_long,   // more than line_capacity characters besides the blanks around them
    endless,    // more than line_byte_limit bytes, blanks and all
    read_error, // input could not be read; the line it cut short is dropped
    write_error // output written before a read failed
};

struct line_reader {
    int fd;
    int error;        // errno of a failed read
    long line_number; // of the line last returned
    bool at_end;
    std::size_t start; // unread bytes are block[start, end)
    std::size_t end;
    bool may_wait;          // input is no regular file: a read may wait for it
    std::size_t length;     // of the part of a line kept in `kept`, as it was read
    std::size_t content;    // of that part up to its last character other than a blank
    std::size_t line_bytes; // of this line so far, blanks and all
    bool in_line;           // the end of a line refused as too long is yet to be read
    bool first_block;       // nothing read yet: a UTF-8 byte-order mark may begin the input
    char kept[line_capacity];
    char block[1 << 16];
};

// Sets up `reader` to read from `fd`.
void start_reading(line_reader &reader, int fd);

// Reads the next line into *line, which stays valid until the next call.
// Flushes `out`, then standard error, before a read from `fd` that would
// wait. next_line takes a line that lies in the block read by itself, the
// blanks around it dropped (those of a pasted dump's lines);
// next_line_in_full takes every line.
line_status next_line_in_full(line_reader &reader, output &out, std::string_view *line);
[[gnu::always_inline]] inline line_status next_line(line_reader &reader, output &out,
                                                    std::string_view *line) {
    const char *const from = reader.block + reader.start;
    const std::size_t available = reader.end - reader.start;
    const auto *const newline = static_cast<const char *>(std::memchr(from, '\n', available));
    if (newline != nullptr && newline != from &&
        static_cast<std::size_t>(newline - from) <= line_capacity) {
        const auto length = static_cast<std::size_t>(newline - from);
        reader.start += length + 1;
        ++reader.line_number;
        *line = std::string_view(from, length);
        if (is_blank(*from) || is_blank(newline[-1])) {
            *line = trim_blanks(*line);
        }
        return line_status::line;
    }
    return next_line_in_full(reader, out, line);
}

// After next_line refused a line as too_long or endless: drops the rest of
// it, up to and including its line end, so that the next call reads the
// line after it. Returns line_status::line, or a read or write error.
line_status skip_line(line_reader &reader, output &out);

} // namespace smc_convert

#endif // SMC_CONVERT_IO_H
