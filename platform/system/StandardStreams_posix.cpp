// SPDX-License-Identifier: MIT
#include "platform/system/StandardStreams.h"

#include <limits.h>
#include <poll.h>
#include <unistd.h>

std::FILE* SplitResultFromStandardOutput() {
    std::fflush(stdout);
    const int copy = dup(STDOUT_FILENO);
    if (copy < 0) {
        return stdout;
    }
    std::FILE* result = fdopen(copy, "w");
    if (result == nullptr) {
        close(copy);
        return stdout;
    }
    dup2(STDERR_FILENO, STDOUT_FILENO);
    return result;
}

bool WritesWithoutWaiting(std::FILE* stream, std::size_t bytes) {
    if (bytes > PIPE_BUF) {
        return false;
    }
    pollfd room = {fileno(stream), POLLOUT, 0};
    // An error or a hang-up shows too: the write then fails at once.
    return ::poll(&room, 1, 0) == 1;
}
