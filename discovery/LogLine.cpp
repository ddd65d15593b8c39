// SPDX-License-Identifier: MIT
#include "discovery/LogLine.h"

#include <cstdio>

namespace {

std::size_t Accept(int written, std::size_t size) {
    if (written <= 0 || static_cast<std::size_t>(written) >= size) {
        return 0;
    }
    return static_cast<std::size_t>(written);
}

}  // namespace

std::size_t FormatStampedLine(char* line, std::size_t size, const char* message, int day, int hour,
                              int minute, int second) {
    return Accept(std::snprintf(line, size, "%s*[%02d::%02d:%02d:%02d]\r\n", message, day, hour,
                                minute, second),
                  size);
}

std::size_t FormatPreciseLine(char* line, std::size_t size, const char* message, int hour,
                              int minute, int second, long microseconds) {
    char stamp[32];
    if (microseconds != 0) {
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%06ld", hour, minute, second,
                      microseconds);
    } else {
        std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", hour, minute, second);
    }
    return Accept(std::snprintf(line, size, "[--%s--]*%s\r\n", stamp, message), size);
}
