// SPDX-License-Identifier: MIT
#include "tests/net/coordinator/NetTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "discovery/log/Log.h"

int RunCommand(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            return done();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

CTempFolder::CTempFolder() {
    char name[] = "/tmp/lumisca-net-XXXXXX";
    if (mkdtemp(name) != nullptr) {
        path = name;
    }
}

CTempFolder::~CTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

int CountLinesWith(const std::string& file, const std::string& text) {
    FlushLog();  // this process's own log lines, written by the log's writer
    std::ifstream in(file);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

std::map<std::string, long> SimulatorCounters(testlan::Simulator& simulator,
                                              const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    simulator.Signal(SIGUSR1);
    WaitUntil([&] { return std::filesystem::exists(path); });
    return ReadCounterFile(path);
}

std::map<std::string, long> ReadCounterFile(const std::string& path) {
    std::map<std::string, long> counters;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals != std::string::npos) {
            counters[line.substr(0, equals)] = std::atol(line.c_str() + equals + 1);
        }
    }
    return counters;
}

std::atomic<bool> holdHandOver{false};

ReplyVerdict HeldHandOver(const DeviceRecord& record, const ReplySource& source) {
    while (holdHandOver.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return DispatchFoundDevice(record, source);
}

std::vector<int> SocketsOnPort(int port) {
    std::vector<int> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        int type = 0;
        socklen_t typeSize = sizeof type;
        sockaddr_in local{};
        socklen_t localSize = sizeof local;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) == 0 && type == SOCK_DGRAM &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) == 0 &&
            local.sin_family == AF_INET && ntohs(local.sin_port) == port) {
            found.push_back(fd);
        }
    }
    return found;
}
