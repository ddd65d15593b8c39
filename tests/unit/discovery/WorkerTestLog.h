#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "Log.h"

// Switches the discovery log into a fresh file for one test and reads its messages back
// (stamps taken off, both line forms); the log goes off again at the end.
class WorkerTestLog {
public:
    explicit WorkerTestLog(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("lumisca-" + name + "-" + std::to_string(::getpid()) + ".log")) {
        std::filesystem::remove(path);
        SetLogFilePath(path.c_str());
    }
    ~WorkerTestLog() {
        SetLogFilePath(nullptr);
        std::filesystem::remove(path);
    }
    WorkerTestLog(const WorkerTestLog&) = delete;
    WorkerTestLog& operator=(const WorkerTestLog&) = delete;

    std::vector<std::string> Messages() const {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> messages;
        std::string line;
        while (std::getline(in, line)) {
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

    // Raw lines, for checking the line form.
    std::vector<std::string> Lines() const {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::string> lines;
        std::string line;
        while (std::getline(in, line)) {
            lines.push_back(line);
        }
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

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
};
