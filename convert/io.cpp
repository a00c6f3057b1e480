// SPDX-License-Identifier: MIT
// Block input and buffered output; see io.h.

#include "io.h"

#include "characters.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace smc_convert {

namespace {

// Waits until `fd` is ready for `events`. A descriptor that is set not to
// block (O_NONBLOCK, which a process that shares it may have set) refuses
// a read or write for now with EAGAIN, which is no end of the run.
void wait_for(int fd, short events) {
    pollfd ready{fd, events, 0};
    while (::poll(&ready, 1, -1) < 0 && errno == EINTR) {
    }
}

bool write_all(output &out, const char *data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(out.fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                wait_for(out.fd, POLLOUT);
                continue;
            }
            out.error = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool flush(output &out) {
    if (out.error != 0) {
        return false;
    }
    const std::size_t used = out.used;
    out.used = 0;
    return write_all(out, out.buffer, used);
}

bool put(output &out, std::string_view text) {
    if (out.error != 0) {
        return false;
    }
    if (text.size() > sizeof out.buffer - out.used) {
        if (!flush(out)) {
            return false;
        }
        if (text.size() > sizeof out.buffer) {
            return write_all(out, text.data(), text.size());
        }
    }
    std::memcpy(out.buffer + out.used, text.data(), text.size());
    out.used += text.size();
    return true;
}

char *make_room(output &out, std::size_t size) {
    if (size > sizeof out.buffer - out.used && !flush(out)) {
        return nullptr;
    }
    return out.error != 0 ? nullptr : out.buffer + out.used;
}

void start_reading(line_reader &reader, int fd) {
    reader.fd = fd;
    reader.error = 0;
    reader.line_number = 0;
    reader.at_end = false;
    reader.start = 0;
    reader.end = 0;
    reader.length = 0;
    reader.content = 0;
    reader.line_bytes = 0;
    reader.in_line = false;
    reader.first_block = true;
    // A regular file or a block device always has its next bytes ready,
    // or its end; a pipe, a terminal or a socket may make a read wait.
    struct stat status {};
    reader.may_wait =
        ::fstat(fd, &status) != 0 || !(S_ISREG(status.st_mode) || S_ISBLK(status.st_mode));
}

namespace {

// Adds part of a line to what is kept of it, as it was read: leading
// blanks are dropped, and blanks after the last other character are not
// part of the line (take_kept leaves them out). Returns line_status::line,
// or too_long when the line grows beyond line_capacity, or endless beyond
// line_byte_limit bytes, blanks and all.
line_status keep(line_reader &reader, std::string_view part) {
    reader.line_bytes += part.size();
    if (reader.line_bytes > line_byte_limit) {
        return line_status::endless;
    }
    for (const char c : part) {
        const bool blank = is_blank(c);
        if (blank && reader.length == 0) {
            continue;
        }
        if (reader.length == line_capacity) {
            // Blanks beyond the capacity may yet end the line; anything
            // else makes it too long.
            if (blank) {
                continue;
            }
            return line_status::too_long;
        }
        reader.kept[reader.length++] = c;
        if (!blank) {
            reader.content = reader.length;
        }
    }
    return line_status::line;
}

std::string_view take_kept(line_reader &reader) {
    const std::string_view line(reader.kept, reader.content);
    reader.length = 0;
    reader.content = 0;
    reader.line_bytes = 0;
    return line;
}

// Whether a read of `fd` would wait for its next bytes: nothing is there
// to be read yet, and the input has not ended.
bool read_would_wait(int fd) {
    pollfd ready{fd, POLLIN, 0};
    int count = 0;
    do {
        count = ::poll(&ready, 1, 0);
    } while (count < 0 && errno == EINTR);
    return count == 0;
}

// Reads the next block, once the one before is used up. Everything read so
// far has been answered: the answers, and the messages that go with them, go
// out before a read that waits for more, so that a script driving the
// program line by line has them before it writes the next line.
line_status read_block(line_reader &reader, output &out) {
    if (reader.may_wait && read_would_wait(reader.fd)) {
        if (!flush(out)) {
            return line_status::write_error;
        }
        std::fflush(stderr);
    }
    ssize_t count = 0;
    for (;;) {
        count = ::read(reader.fd, reader.block, sizeof reader.block);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            wait_for(reader.fd, POLLIN);
            continue;
        }
        break;
    }
    if (count < 0) {
        reader.error = errno;
        return line_status::read_error;
    }
    reader.end = static_cast<std::size_t>(count);
    reader.at_end = count == 0;
    // A byte-order mark that an editor saved before the first line is no
    // part of it.
    if (reader.first_block) {
        reader.first_block = false;
        constexpr std::string_view mark = "\xEF\xBB\xBF";
        if (reader.end >= mark.size() && std::string_view(reader.block, mark.size()) == mark) {
            reader.start = mark.size();
        }
    }
    return line_status::line;
}

} // namespace

line_status next_line_in_full(line_reader &reader, output &out, std::string_view *line) {
    bool partial = false; // some of this line came from an earlier block
    for (;;) {
        const char *const from = reader.block + reader.start;
        const std::size_t available = reader.end - reader.start;
        const auto *const newline = static_cast<const char *>(std::memchr(from, '\n', available));
        if (newline != nullptr) {
            const std::string_view rest(from, static_cast<std::size_t>(newline - from));
            reader.start += rest.size() + 1;
            ++reader.line_number;
            if (!partial) {
                // The whole line is in the block: no copy needed.
                const bool blanks =
                    !rest.empty() && (is_blank(rest.front()) || is_blank(rest.back()));
                const std::string_view trimmed = blanks ? trim_blanks(rest) : rest;
                if (trimmed.size() > line_capacity) {
                    return line_status::too_long;
                }
                *line = trimmed;
                return line_status::line;
            }
            const line_status kept = keep(reader, rest);
            if (kept != line_status::line) {
                return kept;
            }
            *line = take_kept(reader);
            return line_status::line;
        }
        // The line goes on past the block: keep its part, then read more.
        const line_status kept = keep(reader, std::string_view(from, available));
        if (kept != line_status::line) {
            ++reader.line_number;
            reader.in_line = true; // its end is yet to come
            return kept;
        }
        partial = partial || available > 0;
        reader.start = reader.end = 0;
        if (reader.at_end) {
            if (!partial) {
                return line_status::end;
            }
            ++reader.line_number; // the last line, without its line end
            *line = take_kept(reader);
            return line_status::line;
        }
        const line_status read = read_block(reader, out);
        if (read != line_status::line) {
            return read;
        }
    }
}

line_status skip_line(line_reader &reader, output &out) {
    reader.length = 0;
    reader.content = 0;
    reader.line_bytes = 0;
    while (reader.in_line) {
        const char *const from = reader.block + reader.start;
        const std::size_t available = reader.end - reader.start;
        const auto *const newline = static_cast<const char *>(std::memchr(from, '\n', available));
        if (newline != nullptr) {
            reader.start += static_cast<std::size_t>(newline - from) + 1;
            reader.in_line = false;
        } else if (reader.at_end) {
            reader.start = reader.end = 0;
            reader.in_line = false;
        } else {
            reader.start = reader.end = 0;
            const line_status read = read_block(reader, out);
            if (read != line_status::line) {
                return read;
            }
        }
    }
    return line_status::line;
}

} // namespace smc_convert
