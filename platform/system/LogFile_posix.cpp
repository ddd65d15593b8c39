// SPDX-License-Identifier: MIT
#include "platform/system/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

LogFileOpen CLogFile::Open(const std::string& path) {
    Close();
    // Non-blocking so that a FIFO planted at path cannot hold the writer; a regular file
    // ignores the flag.
    const int fd = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) {
        return LogFileOpen::kFailed;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return LogFileOpen::kFailed;
    }
    if (info.st_uid != ::getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        ::close(fd);
        return LogFileOpen::kRefused;
    }
    handle = fd;
    return LogFileOpen::kOpened;
}

void CLogFile::Close() {
    if (IsOpen()) {
        ::close(static_cast<int>(handle));
        handle = kNoHandle;
    }
}

bool CLogFile::Write(const char* data, std::size_t size) {
    while (size > 0 && IsOpen()) {
        const ssize_t n = ::write(static_cast<int>(handle), data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return size == 0;
}

std::uint64_t CLogFile::Size() const {
    struct stat info {};
    if (!IsOpen() || ::fstat(static_cast<int>(handle), &info) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

bool CLogFile::IsStillAt(const std::string& path) const {
    struct stat open {
    }, named{};
    return IsOpen() && ::fstat(static_cast<int>(handle), &open) == 0 &&
           ::lstat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

bool ReplaceFileWith(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

LocalTimeOfDay ToLocalTime(std::time_t seconds) {
    std::tm local{};
    ::localtime_r(&seconds, &local);
    return {local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
