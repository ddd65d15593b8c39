#include "NetTestSupport.h"

#include <arpa/inet.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "LocalAddresses.h"

extern char** environ;

namespace {

bool InTestRange(const std::string& address) {
    in_addr parsed{};
    // 198.18.0.0/15: 198.18.x.x and 198.19.x.x
    return inet_pton(AF_INET, address.c_str(), &parsed) == 1 &&
           (ntohl(parsed.s_addr) & 0xFFFE0000u) == 0xC6120000u;
}

pid_t Spawn(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

std::map<std::string, long> ReadCounters(const std::string& path) {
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

}  // namespace

bool InTestLan(std::string& why) {
    if (std::getenv("TESTLAN_NAME") == nullptr || std::getenv("TESTLAN_SCRIPT") == nullptr) {
        why = "not started by testlan run";
        return false;
    }
    const LocalAddressList local = ListLocalIPv4Addresses();
    for (const std::string& address : local.addresses) {
        if (!InTestRange(address)) {
            why = "local address " + address + " is outside the test LAN";
            return false;
        }
    }
    return local.error.empty() && !local.addresses.empty();
}

int RunCommand(const std::vector<std::string>& arguments) {
    const pid_t pid = Spawn(arguments);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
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
    std::ifstream in(file);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

CSimulatorProcess::CSimulatorProcess(const std::string& host,
                                     const std::vector<std::string>& arguments,
                                     const CTempFolder& folder)
    : countersPath(folder.File(host + ".counters")) {
    const std::string readyPath = folder.File(host + ".ready");
    std::vector<std::string> command = {std::getenv("TESTLAN_SCRIPT"),
                                        "exec",
                                        std::getenv("TESTLAN_NAME"),
                                        host,
                                        "--",
                                        LUMISCA_DEVSIM_PATH,
                                        "--duration",
                                        "120",
                                        "--counters",
                                        countersPath,
                                        "--ready",
                                        readyPath};
    command.insert(command.end(), arguments.begin(), arguments.end());
    pid = Spawn(command);
    ready = pid > 0 && WaitUntil([&] { return std::filesystem::exists(readyPath); });
}

CSimulatorProcess::~CSimulatorProcess() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

std::map<std::string, long> CSimulatorProcess::Counters() {
    std::error_code ignored;
    std::filesystem::remove(countersPath, ignored);
    Signal(SIGUSR1);
    WaitUntil([&] { return std::filesystem::exists(countersPath); });
    return ReadCounters(countersPath);
}

void CSimulatorProcess::Signal(int signal) const {
    if (pid > 0) {
        kill(pid, signal);
    }
}
