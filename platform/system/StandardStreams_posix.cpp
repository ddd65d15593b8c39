// SPDX-License-Identifier: MIT
#include "platform/system/StandardStreams.h"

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
