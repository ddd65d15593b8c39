// SPDX-License-Identifier: MIT
#pragma once

// For test programs that testlan runs in the program's host of a test LAN: where the LAN's
// hosts are, and the device simulator run in one of the device hosts.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testlan {

inline std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Empty when this process runs inside a test LAN's program host; otherwise why not. Nothing
// may open a discovery socket unless this is empty.
inline std::string WhyNotInTestLan() {
    if (Env("TESTLAN_NAME").empty() || Env("TESTLAN_SCRIPT").empty()) {
        return "not started through tests/net/testlan run (needs root for network namespaces)";
    }
    // The program's host is the namespace that testlan named NAME-prog.
    const std::string hostPath = "/run/netns/" + Env("TESTLAN_NAME") + "-prog";
    struct stat own = {};
    struct stat host = {};
    if (::stat("/proc/self/ns/net", &own) != 0 || ::stat(hostPath.c_str(), &host) != 0 ||
        own.st_ino != host.st_ino || own.st_dev != host.st_dev) {
        return "does not run in the test LAN's program host " + hostPath;
    }
    if (Env("LUMISCA_DEVSIM").empty()) {
        return "LUMISCA_DEVSIM (the simulator's path) is not set";
    }
    return {};
}

inline std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// index counts from 0; empty when the LAN has no such address.
inline std::string ProgramAddress(std::size_t index = 0) {
    const auto words = Words(Env("TESTLAN_PROGRAM_ADDRS"));
    return index < words.size() ? words[index] : "";
}

inline std::string DeviceAddress(int host, std::size_t index = 0) {
    const auto words = Words(Env(("TESTLAN_DEVICE_ADDRS_" + std::to_string(host)).c_str()));
    return index < words.size() ? words[index] : "";
}

// The number of device hosts of the LAN (TESTLAN_DEVICES).
inline int DeviceHostCount() {
    return std::atoi(Env("TESTLAN_DEVICES").c_str());
}

// lumisca-devsim in device host devN, started with its arguments plus --ready; ended
// (SIGTERM, then waited for) when the object goes.
class Simulator {
public:
    Simulator(int host, std::vector<std::string> args) {
        static int serial = 0;
        readyPath = std::filesystem::temp_directory_path() /
                    ("lumisca-devsim-" + std::to_string(::getpid()) + "-" +
                     std::to_string(++serial) + ".ready");
        std::filesystem::remove(readyPath);
        std::vector<std::string> command = {Env("TESTLAN_SCRIPT"),
                                            "exec",
                                            Env("TESTLAN_NAME"),
                                            "dev" + std::to_string(host),
                                            "--",
                                            Env("LUMISCA_DEVSIM"),
                                            "--ready",
                                            readyPath.string()};
        command.insert(command.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : command) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid = -1;
        }
    }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;
    ~Simulator() {
        if (pid > 0 && !exited) {
            ::kill(pid, SIGTERM);
            Wait(std::chrono::seconds(5));
        }
        std::filesystem::remove(readyPath);
    }

    bool WaitReady(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!std::filesystem::exists(readyPath)) {
            if (pid <= 0 || HasExited() || std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    void Signal(int signal) {
        if (pid > 0 && !exited) {
            ::kill(pid, signal);
        }
    }

    // The exit status, or -1 when it did not end in time (it is then killed).
    int Wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!HasExited()) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
                exited = true;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status;
    }

private:
    bool HasExited() {
        if (exited) {
            return true;
        }
        int raw = 0;
        if (::waitpid(pid, &raw, WNOHANG) == pid) {
            exited = true;
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        }
        return exited;
    }

    pid_t pid = -1;
    bool exited = false;
    int status = -1;
    std::filesystem::path readyPath;
};

// Runs the simulator to its end (a one-shot --send with --duration 0, for instance).
inline int RunSimulator(int host, std::vector<std::string> args) {
    Simulator simulator(host, std::move(args));
    return simulator.Wait(std::chrono::seconds(20));
}

}  // namespace testlan
