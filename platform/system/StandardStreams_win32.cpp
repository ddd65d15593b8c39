// SPDX-License-Identifier: MIT
#include "platform/system/StandardStreams.h"

#include <io.h>

std::FILE* SplitResultFromStandardOutput() {
    std::fflush(stdout);
    const int copy = _dup(_fileno(stdout));
    if (copy < 0) {
        return stdout;
    }
    std::FILE* result = _fdopen(copy, "wb");
    if (result == nullptr) {
        _close(copy);
        return stdout;
    }
    _dup2(_fileno(stderr), _fileno(stdout));
    return result;
}

bool WritesWithoutWaiting(std::FILE* /*stream*/, std::size_t bytes) {
    return bytes <= 4096;
}
