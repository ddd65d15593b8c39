// SPDX-License-Identifier: MIT
#include "discovery/Log.h"

#include <sys/time.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "discovery/LogLine.h"

namespace {

// Written before any worker starts and only read afterwards; the flag is atomic so that a
// test switching the log between runs never races a late reader.
std::atomic<bool> logEnabled{false};
char logFilePath[kLogPathSize];

bool LogIsOn() {
    return logEnabled.load(std::memory_order_acquire) && logFilePath[0] != '\0';
}

// Formats the message into message (kLogBufferSize bytes); false when it is empty or too long.
bool FormatMessage(char* message, const char* format, va_list args) {
    const int written = std::vsnprintf(message, kLogBufferSize, format, args);
    return written > 0 && static_cast<std::size_t>(written) < kLogBufferSize;
}

void Emit(const char* line, std::size_t length) {
    if (std::FILE* file = std::fopen(logFilePath, "a+")) {
        std::fwrite(line, 1, length, file);
        std::fclose(file);
    }
    std::fwrite(line, 1, length, stdout);
    std::fflush(stdout);
}

enum class LineForm { kStamped, kPrecise };

// The steps both line forms share: check, format the message, stamp it, write it.
int WriteLine(LineForm form, const char* format, va_list args) {
    if (!LogIsOn() || format == nullptr) {
        return 0;
    }
    char message[kLogBufferSize] = {};
    if (!FormatMessage(message, format, args)) {
        return 0;
    }
    timeval now{};
    gettimeofday(&now, nullptr);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    char line[kLogBufferSize] = {};
    const std::size_t length = form == LineForm::kStamped
                                   ? FormatStampedLine(line, sizeof line, message, local.tm_mday,
                                                       local.tm_hour, local.tm_min, local.tm_sec)
                                   : FormatPreciseLine(line, sizeof line, message, local.tm_hour,
                                                       local.tm_min, local.tm_sec, now.tv_usec);
    if (length == 0) {
        return 0;
    }
    Emit(line, length);
    return 1;
}

}  // namespace

int WriteLog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = WriteLine(LineForm::kStamped, format, args);
    va_end(args);
    return result;
}

int WriteLogPrecise(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int result = WriteLine(LineForm::kPrecise, format, args);
    va_end(args);
    return result;
}

void WriteLogExit() {
    if (!LogIsOn()) {
        return;
    }
    if (std::FILE* file = std::fopen(logFilePath, "a+")) {
        std::fputs("------Exit Log System-------\r\n", file);
        std::fclose(file);
    }
}

void SetLogFilePath(const char* path) {
    logEnabled.store(false, std::memory_order_release);
    std::memset(logFilePath, 0, sizeof logFilePath);
    if (path == nullptr || path[0] == '\0' || std::strlen(path) >= kLogPathSize) {
        return;
    }
    std::memcpy(logFilePath, path, std::strlen(path));
    logEnabled.store(true, std::memory_order_release);
}

void ConfigureLogFromEnvironment() {
    SetLogFilePath(nullptr);
    SetLogFilePath(std::getenv(kLogEnvironmentVariable));
}

bool IsLogEnabled() {
    return LogIsOn();
}
