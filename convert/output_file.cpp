// SPDX-License-Identifier: MIT
// Output that replaces a file whole: see output_file.h.

#include "output_file.h"

#include "io.h"
#include "messages.h"
#include "status.h"
#include "streams.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace smc_convert {

namespace {

// FILE, and the new file: ".NAME.XXXXXX" in FILE's folder, hidden, and
// with no suffix of FILE's, so that a collector reading *.prom files
// takes it for none of them.
const char *target = nullptr;
constexpr std::size_t path_capacity = 4096;
char temporary[path_capacity + 16];
volatile std::sig_atomic_t temporary_exists = 0;

// Removes the new file when a signal ends the run, then ends it as the
// signal would have.
extern "C" void remove_on_signal(int signal_number) {
    if (temporary_exists != 0) {
        ::unlink(temporary);
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// The signals that end a run by default, a file grown beyond its limit
// among them. One that the run was started with ignored stays ignored.
constexpr int ending_signals[] = {SIGHUP, SIGINT, SIGTERM, SIGXFSZ};
bool ignored[std::size(ending_signals)];

void catch_ending_signals(bool catching) {
    for (std::size_t i = 0; i < std::size(ending_signals); ++i) {
        if (catching) {
            ignored[i] = std::signal(ending_signals[i], remove_on_signal) == SIG_IGN;
        }
        if (ignored[i] || !catching) {
            std::signal(ending_signals[i], ignored[i] ? SIG_IGN : SIG_DFL);
        }
    }
}

void remove_temporary() {
    ::close(out.fd);
    ::unlink(temporary);
    temporary_exists = 0;
    catch_ending_signals(false);
}

// The folder of `path` for messages: what comes before its last '/', or
// "." when it has none.
std::string_view folder_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? std::string_view("/") : std::string_view(path.data(), slash);
}

void put_file_problem(const char *action, const char *reason) {
    begin_message(origin{0});
    std::fprintf(stderr, "cannot %s '", action);
    put_escaped(target);
    std::fprintf(stderr, "': %s\n", reason);
}

void put_file_error(const char *action, int error) {
    put_file_problem(action, std::strerror(error));
}

// Gives the file that replaces FILE FILE's owner, group and permissions,
// or the permissions a new file gets (0666 less the umask), rather than
// mkstemp's 0600 and the run's own user, so that replacing a file does not
// change who may read it. Only root may give a file to another user, and
// a user only to a group of their own: otherwise the run's own stay. The
// owner first, since changing it clears the set-user-ID and set-group-ID
// bits.
void take_ownership_and_mode(int fd) {
    struct stat status {};
    if (::stat(target, &status) == 0) {
        if (::fchown(fd, status.st_uid, status.st_gid) != 0) {
            (void)::fchown(fd, static_cast<uid_t>(-1), status.st_gid);
        }
        ::fchmod(fd, status.st_mode & 07777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

} // namespace

int start_replacing(const char *path) {
    target = path;
    const std::string_view whole = path;
    const std::size_t slash = whole.rfind('/');
    const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    if (whole.size() >= path_capacity) {
        put_file_error("write to", ENAMETOOLONG);
        return status_write_failed;
    }
    // Only a regular file is replaced: the rename would put a file in the
    // place of a device, a pipe or a folder (/dev/null, a FIFO that a
    // reader waits on), which as root breaks the system. Nor a symbolic
    // link, even to a regular file: the rename replaces the link, not the
    // file it names, and /dev/stdout is one, to a regular file whenever
    // standard output is redirected to one.
    struct stat existing {};
    if (::stat(path, &existing) == 0 && !S_ISREG(existing.st_mode)) {
        put_file_problem("replace", "not a regular file");
        return status_write_failed;
    }
    if (::lstat(path, &existing) == 0 && S_ISLNK(existing.st_mode)) {
        put_file_problem("replace", "a symbolic link; give the file it names");
        return status_write_failed;
    }
    std::memcpy(temporary, path, name_start);
    std::snprintf(temporary + name_start, sizeof temporary - name_start, ".%s.XXXXXX",
                  path + name_start);
    // Set before the file exists, so that a signal in between cannot leave
    // it behind; before, there is nothing to remove.
    temporary_exists = 1;
    catch_ending_signals(true);
    const int fd = ::mkstemp(temporary);
    if (fd < 0) {
        const int error = errno;
        temporary_exists = 0;
        catch_ending_signals(false);
        const std::string_view folder = folder_of(whole);
        begin_message(origin{0});
        std::fputs("cannot write to the folder '", stderr);
        put_escaped(folder);
        std::fputs("' of '", stderr);
        put_escaped(whole);
        std::fprintf(stderr, "': %s\n", std::strerror(error));
        return status_write_failed;
    }
    take_ownership_and_mode(fd);
    out.fd = fd;
    // Standard output is not written: messages need not wait for it.
    messages_in_order = false;
    return status_ok;
}

int finish_replacing(bool complete, int failed) {
    int status = complete ? status_ok : failed;
    if (complete || out.error != 0) {
        if (!flush(out)) {
            put_file_error("write to", out.error);
            status = status_write_failed;
        } else if (::fsync(out.fd) != 0) {
            put_file_error("write to", errno);
            status = status_write_failed;
        }
    }
    if (status != status_ok) {
        remove_temporary();
    } else if (::close(out.fd) != 0) {
        put_file_error("write to", errno);
        status = status_write_failed;
        out.fd = -1;
        remove_temporary();
    } else if (::rename(temporary, target) != 0) {
        put_file_error("replace", errno);
        status = status_write_failed;
        out.fd = -1;
        remove_temporary();
    } else {
        temporary_exists = 0;
        catch_ending_signals(false);
        // The rename itself on disk too, where the folder can be synced.
        const std::string_view folder = folder_of(target);
        char folder_path[path_capacity];
        std::memcpy(folder_path, folder.data(), folder.size());
        folder_path[folder.size()] = '\0';
        const int folder_fd = ::open(folder_path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_fd >= 0) {
            ::fsync(folder_fd);
            ::close(folder_fd);
        }
    }
    out.fd = 1;
    out.error = 0;
    out.used = 0;
    return status;
}

} // namespace smc_convert
