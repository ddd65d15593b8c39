// SPDX-License-Identifier: MIT
#include "platform/system/PrivateFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr mode_t kEveryoneReadsMode = 0644;

bool IsPrivateDirectory(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// path is a private directory of this user, not a link; made (one level) when missing.
bool EnsurePrivateFolder(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT || ::mkdir(path.c_str(), kFolderMode) != 0 ||
            ::lstat(path.c_str(), &info) != 0) {
            return false;
        }
    }
    return IsPrivateDirectory(info);
}

std::string CacheHome() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        return cache;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.cache";
    }
    return {};
}

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the end of the file or until limit bytes are in contents.
bool ReadUpTo(int fd, std::size_t limit, std::string& contents) {
    contents.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        const ssize_t n = ::read(fd, contents.data() + done, limit - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    contents.resize(done);
    return true;
}

}  // namespace

std::string PrivateCacheFolder(const std::string& name) {
    const std::string home = CacheHome();
    if (home.empty() || name.empty() || name.find('/') != std::string::npos) {
        return {};
    }
    // The cache folder itself may be missing on a fresh account; it is the user's to make.
    struct stat info {};
    if (::stat(home.c_str(), &info) != 0 &&
        (errno != ENOENT || ::mkdir(home.c_str(), kFolderMode) != 0)) {
        return {};
    }
    const std::string folder = home + "/" + name;
    return EnsurePrivateFolder(folder) ? folder : std::string();
}

PrivateFileRead ReadPrivateFile(const std::string& path, std::size_t maxBytes,
                                std::string& contents) {
    contents.clear();
    // O_NONBLOCK: a planted FIFO must not hang the reader.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? PrivateFileRead::kMissing : PrivateFileRead::kRefused;
    }
    struct stat info {};
    const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                        info.st_uid == ::getuid() && (info.st_mode & 077) == 0 &&
                        static_cast<std::size_t>(info.st_size) <= maxBytes;
    bool complete = usable && ReadUpTo(fd, maxBytes + 1, contents);
    // One byte past the limit is asked for, so that a file that grew meanwhile is refused too.
    complete = complete && contents.size() <= maxBytes;
    ::close(fd);
    if (!complete) {
        contents.clear();
        return PrivateFileRead::kRefused;
    }
    return PrivateFileRead::kRead;
}

bool WritePrivateFile(const std::string& path, const std::string& contents, FileReaders readers) {
    if (path.empty()) {
        return false;
    }
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const mode_t mode = readers == FileReaders::kUser ? kFileMode : kEveryoneReadsMode;
    const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (written && closed && ::rename(temporary.c_str(), path.c_str()) == 0) {
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

CPrivateFileLock::CPrivateFileLock(const std::string& path)
    : handle(
          ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kFileMode)) {
    const int fd = static_cast<int>(handle);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    locked = result == 0;
}

CPrivateFileLock::~CPrivateFileLock() {
    if (handle >= 0) {
        ::close(static_cast<int>(handle));  // closing lets the lock go
    }
}
