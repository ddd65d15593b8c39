// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "discovery/log/Log.h"

// The discovery log of a test program, in one file for the whole process: the path is set
// once, before any worker exists, and never changed while worker threads (also those of
// earlier tests, which are never destroyed) may read it. Each instance reads back the messages
// logged since it was made (stamps taken off, both line forms).
class WorkerTestLog {
public:
    WorkerTestLog() : start(AllLines().size()) {}
    WorkerTestLog(const WorkerTestLog&) = delete;
    WorkerTestLog& operator=(const WorkerTestLog&) = delete;

    static const std::filesystem::path& Path() {
        // Never destroyed, so that the removal at exit can still read it: a static path would
        // be destroyed before the handler registered while it was being made.
        static const std::filesystem::path* const path = [] {
            auto* file = new std::filesystem::path(
                std::filesystem::temp_directory_path() /
                ("lumisca-worker-test-" + std::to_string(::getpid()) + ".log"));
            std::filesystem::remove(*file);
            SetLogFilePath(file->string().c_str());
            std::atexit([] { std::filesystem::remove(Path()); });
            return file;
        }();
        return *path;
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (std::string line : Lines()) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.starts_with("[--")) {
                const std::size_t start = line.find("--]*");
                messages.push_back(start == std::string::npos ? line : line.substr(start + 4));
            } else {
                messages.push_back(line.substr(0, line.rfind("*[")));
            }
        }
        return messages;
    }

    // Raw lines since this instance was made, for checking the line form.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = AllLines();
        lines.erase(lines.begin(),
                    lines.begin() + static_cast<long>(std::min(start, lines.size())));
        return lines;
    }

    long Count(std::string_view message) const {
        const std::vector<std::string> messages = Messages();
        return std::count(messages.begin(), messages.end(), message);
    }

    // Waits (polling) until message was logged at least count times.
    bool WaitFor(std::string_view message, long count = 1,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Count(message) < count) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    static std::vector<std::string> AllLines() {
        FlushLog();
        std::ifstream in(Path(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::size_t start;
};
