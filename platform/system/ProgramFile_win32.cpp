// SPDX-License-Identifier: MIT
#include "platform/system/ProgramFile.h"

#include <windows.h>

#include <vector>

std::string ProgramFilePath(const char* argv0) {
    std::vector<wchar_t> file(32768);
    const DWORD length = GetModuleFileNameW(nullptr, file.data(), static_cast<DWORD>(file.size()));
    const int size = length > 0 && length < file.size()
                         ? WideCharToMultiByte(CP_UTF8, 0, file.data(), static_cast<int>(length),
                                               nullptr, 0, nullptr, nullptr)
                         : 0;
    if (size <= 0) {
        return argv0 != nullptr ? std::string(argv0) : std::string();
    }
    std::string path(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, file.data(), static_cast<int>(length), path.data(), size,
                        nullptr, nullptr);
    return path;
}
