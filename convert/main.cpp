// SPDX-License-Identifier: MIT
// smc_convert: decodes and encodes SMC values from the command line, from
// scripts and from dumps. `smc_convert --help` tells how.

#include "commands.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A standard stream that the program was started without (`<&-`, `>&-`)
// gets /dev/null, opened the other way round, so that reading or writing
// it still fails as on a closed one (EBADF). Left free, its number would
// go to the next file opened, diff's dump or read --output's new file:
// standard input would then read that file, and output or messages would
// go into it.
void hold_closed_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int held = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
            if (held >= 0 && held != fd) {
                ::close(held); // the lower ones are open, so it cannot be
            }
        }
    }
}

} // namespace

int main(int argc, char **argv) {
    hold_closed_streams();
    return smc_convert::run(argc, argv);
}
