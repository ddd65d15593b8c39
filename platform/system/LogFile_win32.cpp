// SPDX-License-Identifier: MIT
#include "platform/system/LogFile.h"

#include <windows.h>

#include "platform/system/FileOwner.h"

namespace {

HANDLE AsHandle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

}  // namespace

LogFileOpen CLogFile::Open(const std::string& path) {
    Close();
    // A reparse point (a link) is opened as itself and then refused, never followed.
    const HANDLE file =
        CreateFileA(path.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | READ_CONTROL,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return LogFileOpen::kFailed;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        CloseHandle(file);
        return LogFileOpen::kFailed;
    }
    if (!HandleHasTrustedOwner(file)) {
        CloseHandle(file);
        return LogFileOpen::kRefused;
    }
    handle = reinterpret_cast<std::intptr_t>(file);
    return LogFileOpen::kOpened;
}

void CLogFile::Close() {
    if (IsOpen()) {
        CloseHandle(AsHandle(handle));
        handle = kNoHandle;
    }
}

bool CLogFile::Write(const char* data, std::size_t size) {
    while (size > 0 && IsOpen()) {
        DWORD written = 0;
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        if (!WriteFile(AsHandle(handle), data, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        data += written;
        size -= written;
    }
    return size == 0;
}

std::uint64_t CLogFile::Size() const {
    LARGE_INTEGER size{};
    if (!IsOpen() || !GetFileSizeEx(AsHandle(handle), &size)) {
        return 0;
    }
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool CLogFile::IsStillAt(const std::string& path) const {
    if (!IsOpen()) {
        return false;
    }
    const HANDLE named = CreateFileA(
        path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool same = SameFile(AsHandle(handle), named);
    CloseHandle(named);
    return same;
}

bool ReplaceFileWith(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

LocalTimeOfDay ToLocalTime(std::time_t seconds) {
    std::tm local{};
    localtime_s(&local, &seconds);
    return {local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}
