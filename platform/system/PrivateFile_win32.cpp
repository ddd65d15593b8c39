// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cstdlib>

#include "platform/system/FileOwner.h"
#include "platform/system/PrivateFile.h"
#include "platform/system/WideText.h"

// Paths are UTF-8 here and wide text towards the system. The user's local application data
// folder (%LOCALAPPDATA%) takes the place of the cache folder: it is the user's own, and what
// is made in it takes its rights.

namespace {

// A lock file holds nothing.
constexpr std::size_t kLockFileBytes = 0;

// An existing folder that is no link (junction or symbolic link) and has a trusted owner;
// made (one level) when missing.
bool EnsurePrivateFolder(const std::string& path) {
    const std::wstring wide = ToWide(path);
    if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 && HasTrustedOwner(path);
}

std::string LocalAppData() {
    const wchar_t* folder = _wgetenv(L"LOCALAPPDATA");
    return folder != nullptr && folder[0] != L'\0' ? ToUtf8(folder) : std::string();
}

// A plain file of a trusted owner, no larger than maxBytes.
bool IsUsableFile(HANDLE file, std::size_t maxBytes) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0 ||
        GetFileType(file) != FILE_TYPE_DISK) {
        return false;
    }
    const unsigned long long size =
        (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return size <= maxBytes && HandleHasTrustedOwner(file);
}

// Reads until the end of the file or until limit bytes are in contents.
bool ReadUpTo(HANDLE file, std::size_t limit, std::string& contents) {
    contents.resize(limit);
    std::size_t done = 0;
    while (done < limit) {
        DWORD read = 0;
        if (!ReadFile(file, contents.data() + done, static_cast<DWORD>(limit - done), &read,
                      nullptr)) {
            return false;
        }
        if (read == 0) {
            break;
        }
        done += read;
    }
    contents.resize(done);
    return true;
}

bool WriteAll(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written,
                       nullptr) ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

std::string PrivateCacheFolder(const std::string& name) {
    const std::string home = LocalAppData();
    if (home.empty() || name.empty() || name.find_first_of("/\\:") != std::string::npos) {
        return {};
    }
    const std::string folder = home + "\\" + name;
    return EnsurePrivateFolder(folder) ? folder : std::string();
}

PrivateFileRead ReadPrivateFile(const std::string& path, std::size_t maxBytes,
                                std::string& contents) {
    contents.clear();
    // The link itself is opened, never what it points to, and then refused.
    const HANDLE file = CreateFileW(ToWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                   ? PrivateFileRead::kMissing
                   : PrivateFileRead::kRefused;
    }
    // One byte past the limit is asked for, so that a file that grew meanwhile is refused too.
    const bool complete = IsUsableFile(file, maxBytes) && ReadUpTo(file, maxBytes + 1, contents) &&
                          contents.size() <= maxBytes;
    CloseHandle(file);
    if (!complete) {
        contents.clear();
        return PrivateFileRead::kRefused;
    }
    return PrivateFileRead::kRead;
}

bool WritePrivateFile(const std::string& path, const std::string& contents, FileReaders) {
    if (path.empty()) {
        return false;
    }
    const std::wstring target = ToWide(path);
    const std::wstring temporary = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                   std::to_wstring(GetTickCount64());
    const HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool written = WriteAll(file, contents) && FlushFileBuffers(file);
    const bool closed = CloseHandle(file) != 0;
    if (written && closed &&
        MoveFileExW(temporary.c_str(), target.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    DeleteFileW(temporary.c_str());
    return false;
}

CPrivateFileLock::CPrivateFileLock(const std::string& path)
    : handle(reinterpret_cast<std::intptr_t>(CreateFileW(
          ToWide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
          nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr))) {
    const HANDLE file = reinterpret_cast<HANDLE>(handle);
    if (file == INVALID_HANDLE_VALUE || !IsUsableFile(file, kLockFileBytes)) {
        return;
    }
    OVERLAPPED whole{};
    locked = LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole) != 0;
}

CPrivateFileLock::~CPrivateFileLock() {
    const HANDLE file = reinterpret_cast<HANDLE>(handle);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);  // closing lets the lock go
    }
}
