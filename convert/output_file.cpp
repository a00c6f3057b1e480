// SPDX-License-Identifier: MIT
// Output that replaces a file whole: see output_file.h.

#include "output_file.h"

#include "io.h"
#include "messages.h"
#include "status.h"
#include "streams.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef NAME_MAX
#define NAME_MAX 255
#endif

namespace smc_convert {

namespace {

// FILE (null for '-', standard output), what was there when the run
// started, and the new file's name: ".NAME.XXXXXX" in FILE's folder,
// hidden, and with no suffix of FILE's, so that a collector reading *.prom
// files takes it for none of them. Where the system can make a file
// without a name (O_TMPFILE), it gets that name only once it is complete,
// for the moment before the rename, so that nothing a signal does, SIGKILL
// included, leaves it behind.
const char *target = nullptr;
constexpr std::size_t path_capacity = 4096;
char temporary[path_capacity + 16];
volatile std::sig_atomic_t temporary_exists = 0;
bool unnamed = false;
struct stat replaced {};
bool replaces_a_file = false;

// Removes the new file when a signal ends the run, then ends it as the
// signal would have.
extern "C" void remove_on_signal(int signal_number) {
    if (temporary_exists != 0) {
        ::unlink(temporary);
    }
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

// Every signal that ends a process by default and can be caught, a file
// grown beyond its limit and a write to a closed pipe among them. One that
// the run was started with ignored stays ignored.
constexpr int ending_signals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};
constexpr int most_signals = 128;
bool ignored[most_signals];

void catch_signal(int signal_number, bool catching) {
    if (signal_number <= 0 || signal_number >= most_signals) {
        return;
    }
    if (catching) {
        ignored[signal_number] = std::signal(signal_number, remove_on_signal) == SIG_IGN;
    }
    if (ignored[signal_number] || !catching) {
        std::signal(signal_number, ignored[signal_number] ? SIG_IGN : SIG_DFL);
    }
}

void catch_ending_signals(bool catching) {
    for (const int signal_number : ending_signals) {
        catch_signal(signal_number, catching);
    }
#ifdef SIGRTMIN
    // The real-time signals end a process by default too.
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
        catch_signal(signal_number, catching);
    }
#endif
}

void remove_temporary() {
    ::close(out.fd);
    if (temporary_exists != 0) {
        ::unlink(temporary);
        temporary_exists = 0;
        catch_ending_signals(false);
    }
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

void put_folder_error(int error) {
    const std::string_view whole = target;
    begin_message(origin{0});
    std::fputs("cannot write to the folder '", stderr);
    put_escaped(folder_of(whole));
    std::fputs("' of '", stderr);
    put_escaped(whole);
    std::fprintf(stderr, "': %s\n", std::strerror(error));
}

// Whether FILE's folder may be written by users other than its owner: by
// everyone, or by its group. There another user can put a file of theirs
// as FILE, for a run of root to hand over to them, or to replace by a
// rename where the kernel would refuse to open it (fs.protected_regular).
bool in_shared_folder(const char *folder) {
    struct stat status {};
    return ::stat(folder, &status) == 0 && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}

// status_ok, or a message and status_write_failed where FILE is another
// user's file in a shared folder.
int check_owner(const char *folder) {
    struct stat now {};
    if (::lstat(target, &now) == 0 && now.st_uid != ::geteuid() && in_shared_folder(folder)) {
        put_file_problem("replace", "it belongs to another user and its folder can be written "
                                    "by others");
        return status_write_failed;
    }
    return status_ok;
}

// Gives the file that replaces FILE FILE's owner, group and permissions,
// or the permissions a new file gets (0666 less the umask), rather than
// the 0600 and the run's own user it is made with, so that replacing a
// file does not change who may read it. Only root may give a file to
// another user, and a user only to a group of their own: otherwise the
// run's own stay. Never the set-user-ID, set-group-ID or sticky bits: a
// data file has no use for them, and a run of root would make a program
// of whatever FILE held next.
void take_ownership_and_mode(int fd) {
    if (replaces_a_file) {
        if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
            (void)::fchown(fd, static_cast<uid_t>(-1), replaced.st_gid);
        }
        ::fchmod(fd, replaced.st_mode & 0777);
        return;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

char folder_path[path_capacity];

// The folder of FILE as a path of its own, in folder_path.
void set_folder_path() {
    const std::string_view folder = folder_of(target);
    std::memcpy(folder_path, folder.data(), folder.size());
    folder_path[folder.size()] = '\0';
}

// The new file's name, its last six characters XXXXXX; FILE's name is cut
// where it would not leave room for the rest within NAME_MAX, at the start
// of a character of UTF-8 (a file system may take only whole ones).
void set_temporary_name(const char *path) {
    const std::string_view whole = path;
    const std::size_t slash = whole.rfind('/');
    const std::size_t name_start = slash == std::string_view::npos ? 0 : slash + 1;
    constexpr std::size_t added = std::string_view(". .XXXXXX").size() - 1;
    std::size_t name_length = whole.size() - name_start;
    if (name_length > NAME_MAX - added) {
        name_length = NAME_MAX - added;
        while (name_length > 0 &&
               (static_cast<unsigned char>(path[name_start + name_length]) & 0xC0U) == 0x80U) {
            --name_length;
        }
    }
    std::memcpy(temporary, path, name_start);
    std::snprintf(temporary + name_start, sizeof temporary - name_start, ".%.*s.XXXXXX",
                  static_cast<int>(name_length), path + name_start);
}

#ifdef O_TMPFILE
// A file without a name in FILE's folder, or -1 where the system or its
// file system makes none (or, without /proc, could not name it later).
int open_unnamed() {
    if (::geteuid() != 0 && ::access("/proc/self/fd", X_OK) != 0) {
        return -1;
    }
    return ::open(folder_path, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

// Gives the unnamed file its hidden name: "XXXXXX" replaced until the name
// is free.
bool name_unnamed(int fd) {
    char from[64];
    std::snprintf(from, sizeof from, "/proc/self/fd/%d", fd);
    const std::size_t length = std::strlen(temporary);
    char *const suffix = temporary + length - 6;
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t state = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15U ^
                          reinterpret_cast<std::uintptr_t>(&state);
    for (int tries = 0; tries < 100; ++tries) {
        std::uint64_t bits = state;
        for (int i = 0; i < 6; ++i) {
            suffix[i] = letters[bits % (sizeof letters - 1)];
            bits /= sizeof letters - 1;
        }
        state = state * 6364136223846793005U + 1442695040888963407U;
        temporary_exists = 1;
        if (::linkat(fd, "", AT_FDCWD, temporary, AT_EMPTY_PATH) == 0 ||
            ::linkat(AT_FDCWD, from, AT_FDCWD, temporary, AT_SYMLINK_FOLLOW) == 0) {
            return true;
        }
        temporary_exists = 0;
        if (errno != EEXIST) {
            return false;
        }
    }
    errno = EEXIST;
    return false;
}
#endif

} // namespace

int start_replacing(const char *path) {
    // '-' is standard output, as for diff's operands standard input.
    if (std::string_view(path) == "-") {
        target = nullptr;
        return status_ok;
    }
    target = path;
    const std::string_view whole = path;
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
    replaces_a_file = ::lstat(path, &replaced) == 0;
    if (replaces_a_file && S_ISLNK(replaced.st_mode)) {
        put_file_problem("replace", "a symbolic link; give the file it names");
        return status_write_failed;
    }
    set_folder_path();
    if (check_owner(folder_path) != status_ok) {
        return status_write_failed;
    }
    set_temporary_name(path);
    int fd = -1;
    unnamed = false;
#ifdef O_TMPFILE
    fd = open_unnamed();
    unnamed = fd >= 0;
#endif
    if (fd < 0) {
        // Set before the file exists, so that a signal in between cannot
        // leave it behind; before, there is nothing to remove.
        temporary_exists = 1;
        catch_ending_signals(true);
        fd = ::mkstemp(temporary);
        if (fd < 0) {
            const int error = errno;
            temporary_exists = 0;
            catch_ending_signals(false);
            put_folder_error(error);
            return status_write_failed;
        }
    }
    take_ownership_and_mode(fd);
    out.fd = fd;
    // Standard output is not written: messages need not wait for it.
    messages_in_order = false;
    return status_ok;
}

int finish_replacing(bool complete, int failed) {
    if (target == nullptr) {
        return complete ? status_ok : failed;
    }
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
    if (status == status_ok && check_owner(folder_path) != status_ok) {
        status = status_write_failed;
    }
#ifdef O_TMPFILE
    if (status == status_ok && unnamed) {
        catch_ending_signals(true);
        if (!name_unnamed(out.fd)) {
            put_folder_error(errno);
            status = status_write_failed;
            catch_ending_signals(false);
        }
    }
#endif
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
