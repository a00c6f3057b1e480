// SPDX-License-Identifier: MIT
// Two functions of the C library, as the page's environment has them: its
// standard input is the pasted text, whole, and its output goes to the
// page, so no read waits and none fails. These take the place of the C
// library's general ones, which would add 3 KB to the module for cases that
// cannot arise here.

#include <poll.h>

#include <cstring>

// Every descriptor is ready for what is asked of it.
extern "C" int poll(pollfd *descriptors, nfds_t count, int) {
    for (nfds_t i = 0; i < count; ++i) {
        descriptors[i].revents = descriptors[i].events;
    }
    return static_cast<int>(count);
}

// A read or write on the page fails only if the page itself is broken.
extern "C" char *strerror(int) { return const_cast<char *>("the page failed"); }
