// SPDX-License-Identifier: MIT
#include "platform/system/ProgramFile.h"

#include <filesystem>

std::string ProgramFilePath(const char* argv0) {
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return file.string();
    }
    return argv0 != nullptr ? std::string(argv0) : std::string();
}
