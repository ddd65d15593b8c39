// SPDX-License-Identifier: MIT
#include "tests/fuzz/FuzzOptions.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> FlagsOf(const std::filesystem::path& program) {
    std::vector<std::string> flags;
    std::ifstream file(program.string() + ".options");
    bool inSection = false;
    for (std::string line; std::getline(file, line);) {
        line = Trimmed(line);
        if (line.starts_with('[')) {
            inSection = line == "[libfuzzer]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inSection || line.starts_with('#') || equals == std::string::npos) {
            continue;
        }
        const std::string key = Trimmed(line.substr(0, equals));
        std::string value = Trimmed(line.substr(equals + 1));
        if (key == "dict" && std::filesystem::path(value).is_relative()) {
            value = (program.parent_path() / value).string();
        }
        flags.push_back("-" + key + "=" + value);
    }
    return flags;
}

}  // namespace

void AddOptionsFileFlags(int* argc, char*** argv) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return;
    }
    // libFuzzer keeps reading argv (and passes it to the processes of -jobs), so the new
    // arguments live as long as the process.
    static std::vector<std::string> flags;
    static std::vector<char*> arguments;
    flags = FlagsOf(program);
    if (flags.empty()) {
        return;
    }
    arguments.assign(*argv, *argv + 1);
    for (std::string& flag : flags) {
        arguments.push_back(flag.data());
    }
    arguments.insert(arguments.end(), *argv + 1, *argv + *argc);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size() - 1);
    *argv = arguments.data();
}
