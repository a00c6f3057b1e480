// SPDX-License-Identifier: MIT
// Fuzzes smc_convert diff over two dumps: the input up to its first NUL
// byte is OLD, a file, and the rest NEW, on standard input. Byte [0]
// picks the options (bit 0 --json, bit 1 --order for two keys). The run
// must end with 0, 1 or 2, and never crash, hang or leak; and a dump
// compared with itself must never differ (status 1): whatever the hash
// table, the kept lines and the duplicate check make of it, a key matches
// its own line.
//
// run() sets up its output buffer and its line reader afresh each time, so
// one process can run it over and over.

#include "fuzz_check.h"

#include "commands.h"

#include <sanitizer/common_interface_defs.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

char program[] = "smc_convert";
char diff[] = "diff";
char json_option[] = "--json";
char order_option[] = "--order";
char b0av_lsb[] = "B0AV=lsb";
char quoted_key_msb[] = "\"Q\\Z=msb";
char standard_input[] = "-";
char old_path[64];

int old_fd = -1;
int new_fd = -1;
int null_fd = -1;
int saved_fds[3] = {-1, -1, -1};

void write_all(int fd, const void *data, std::size_t size) {
    const auto *from = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, from, size);
        FUZZ_CHECK(written > 0);
        from += written;
        size -= static_cast<std::size_t>(written);
    }
}

void fill(int fd, const std::uint8_t *data, std::size_t size) {
    FUZZ_CHECK(::ftruncate(fd, 0) == 0);
    FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0);
    write_all(fd, data, size);
    FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0);
}

void redirect(int from, int to) { FUZZ_CHECK(::dup2(from, to) == to); }

// diff [--json] [--order B0AV=lsb --order "Q\Z=msb] OLD -, NEW from `fd`.
int run_diff(unsigned options, int fd) {
    char *argv[10] = {program, diff};
    int argc = 2;
    if ((options & 1) != 0) {
        argv[argc++] = json_option;
    }
    if ((options & 2) != 0) {
        argv[argc++] = order_option;
        argv[argc++] = b0av_lsb;
        argv[argc++] = order_option;
        argv[argc++] = quoted_key_msb;
    }
    argv[argc++] = old_path;
    argv[argc++] = standard_input;
    argv[argc] = nullptr;
    FUZZ_CHECK(::lseek(old_fd, 0, SEEK_SET) == 0);
    FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0);
    redirect(fd, 0);
    redirect(null_fd, 1);
    redirect(null_fd, 2);
    const int status = smc_convert::run(argc, argv);
    for (int i = 0; i < 3; ++i) {
        redirect(saved_fds[i], i);
    }
    FUZZ_CHECK(status >= 0 && status <= 2);
    return status;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    old_fd = ::memfd_create("smc_convert_old", MFD_CLOEXEC);
    new_fd = ::memfd_create("smc_convert_new", MFD_CLOEXEC);
    null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    FUZZ_CHECK(old_fd >= 0 && new_fd >= 0 && null_fd >= 0);
    std::snprintf(old_path, sizeof old_path, "/proc/self/fd/%d", old_fd);
    for (int fd = 0; fd < 3; ++fd) {
        saved_fds[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        FUZZ_CHECK(saved_fds[fd] >= 0);
    }
    __sanitizer_set_report_fd(reinterpret_cast<void *>(static_cast<std::intptr_t>(saved_fds[2])));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const unsigned options = data[0];
    const std::uint8_t *const rest = data + 1;
    const std::size_t rest_size = size - 1;
    const void *const nul = std::memchr(rest, 0, rest_size);
    const std::size_t old_size =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t *>(nul) - rest)
                       : rest_size;
    const std::size_t new_start = nul != nullptr ? old_size + 1 : rest_size;

    fill(old_fd, rest, old_size);
    fill(new_fd, rest + new_start, rest_size - new_start);
    run_diff(options, new_fd);

    // OLD against itself.
    fill(new_fd, rest, old_size);
    FUZZ_CHECK(run_diff(options, new_fd) != 1);
    return 0;
}
