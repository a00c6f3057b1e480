// SPDX-License-Identifier: MIT
// Fuzzes smc_convert as a whole on its standard input: smc_convert::run
// with one of the command lines below, reading the input from file
// descriptor 0 and writing standard output and standard error to
// /dev/null. It must end with a status of 0, 1 or 2 (3 would be a failed
// write to /dev/null), and never crash, hang or leak.
//
// run() sets up its output buffer and, for commands that read, its line
// reader afresh each time, so one process can run it over and over.
//
// The input: byte [0] picks the command line (bits 0-3) and a filler put in
// front of the rest (bits 4-6, f, when bit 7 is set): 65536 - 154 * (f / 2)
// blanks, the last of them a line end when f is even, so that the rest
// straddles the reader's 64 KiB block, up to 462 bytes into it. The rest is
// the input.

#include "fuzz_check.h"

#include "commands.h"

#include <sanitizer/common_interface_defs.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The command lines, as main() would get them.
char program[] = "smc_convert";
char decode[] = "decode";
char encode[] = "encode";
char read_dump[] = "read";
char bytes_option[] = "--bytes";
char clamp_option[] = "--clamp";
char order_option[] = "--order";
char lsb[] = "lsb";
char msb[] = "msb";
char keep_going_option[] = "--keep-going";
char json_option[] = "--json";
char format_option[] = "--format";
char csv[] = "csv";
char prometheus[] = "prometheus";
char b0av_lsb[] = "B0AV=lsb";
char key_count_msb[] = "#KEY=msb";
char quoted_key_lsb[] = "\"Q\\Z=lsb";
char ui16[] = "ui16";
char sp78[] = "sp78";
char fpe2[] = "fpe2";
char flt[] = "flt";
char ioft[] = "ioft";

struct command_line {
    int argc;
    char *argv[10];
};

command_line command_lines[16] = {
    {3, {program, decode, sp78, nullptr}},
    {4, {program, decode, bytes_option, flt, nullptr}},
    {3, {program, encode, sp78, nullptr}},
    {4, {program, encode, clamp_option, fpe2, nullptr}},
    {3, {program, encode, flt, nullptr}},
    {4, {program, encode, bytes_option, ioft, nullptr}},
    {3, {program, decode, ioft, nullptr}},
    {2, {program, read_dump, nullptr}},
    {6, {program, decode, bytes_option, order_option, lsb, ui16, nullptr}},
    {7, {program, encode, bytes_option, order_option, msb, clamp_option, flt, nullptr}},
    {3, {program, read_dump, keep_going_option, nullptr}},
    {3, {program, read_dump, json_option, nullptr}},
    {8,
     {program, read_dump, order_option, b0av_lsb, order_option, key_count_msb, keep_going_option,
      json_option, nullptr}},
    {8,
     {program, read_dump, format_option, prometheus, order_option, quoted_key_lsb, order_option,
      b0av_lsb, nullptr}},
    {6, {program, decode, bytes_option, order_option, msb, ioft, nullptr}},
    {5, {program, read_dump, format_option, csv, keep_going_option, nullptr}},
};

constexpr std::size_t block_size = 65536;
constexpr std::size_t filler_step = 154;

int input_fd = -1;
int null_fd = -1;
int saved_fds[3] = {-1, -1, -1};
char blanks[block_size];

void write_all(int fd, const void *data, std::size_t size) {
    const auto *from = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, from, size);
        FUZZ_CHECK(written > 0);
        from += written;
        size -= static_cast<std::size_t>(written);
    }
}

void redirect(int from, int to) { FUZZ_CHECK(::dup2(from, to) == to); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    input_fd = ::memfd_create("smc_convert_input", MFD_CLOEXEC);
    null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    FUZZ_CHECK(input_fd >= 0 && null_fd >= 0);
    for (int fd = 0; fd < 3; ++fd) {
        saved_fds[fd] = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        FUZZ_CHECK(saved_fds[fd] >= 0);
    }
    // The sanitizers report to the real standard error, also while the
    // program's goes to /dev/null.
    __sanitizer_set_report_fd(reinterpret_cast<void *>(static_cast<std::intptr_t>(saved_fds[2])));
    std::memset(blanks, ' ', sizeof blanks);
    // Each command line ends as main()'s does: argv[argc] is null.
    for (const command_line &line : command_lines) {
        FUZZ_CHECK(line.argc >= 2 && line.argv[line.argc - 1] != nullptr &&
                   line.argv[line.argc] == nullptr);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    command_line &line = command_lines[data[0] & 0xF];
    const bool filled = (data[0] & 0x80) != 0;
    const unsigned filler = (data[0] >> 4) & 0x7;

    FUZZ_CHECK(::ftruncate(input_fd, 0) == 0);
    FUZZ_CHECK(::lseek(input_fd, 0, SEEK_SET) == 0);
    if (filled) {
        const std::size_t length = block_size - filler_step * (filler / 2);
        const bool line_end = (filler & 1) == 0;
        write_all(input_fd, blanks, length - (line_end ? 1 : 0));
        if (line_end) {
            write_all(input_fd, "\n", 1);
        }
    }
    write_all(input_fd, data + 1, size - 1);
    FUZZ_CHECK(::lseek(input_fd, 0, SEEK_SET) == 0);

    redirect(input_fd, 0);
    redirect(null_fd, 1);
    redirect(null_fd, 2);
    const int status = smc_convert::run(line.argc, line.argv);
    for (int fd = 0; fd < 3; ++fd) {
        redirect(saved_fds[fd], fd);
    }
    FUZZ_CHECK(status >= 0 && status <= 2);
    return 0;
}
