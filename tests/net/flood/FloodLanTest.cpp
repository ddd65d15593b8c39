// SPDX-License-Identifier: MIT
// The flood test: while lumisca-flood in one device host sends 50,000 garbage datagrams a
// second for ten seconds at ports 67, 1900 (group and unicast), the group search's own and
// 1530 of the program host, the real coordinator and workers of this process search three
// times, and four simulated devices in the other device host answer. Every device must be in the registry at the end of
// the flood, memory must stay flat, and the workers must still listen and find the devices
// afterwards. Run by testlan with --devices 2 --device-addrs 4.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "tests/net/coordinator/NetTestSupport.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kDevices = 4;
constexpr long kRate = 50000;
constexpr int kFloodSeconds = 10;
// The sender shares the cores with the program it floods and stops at its time limit: on two
// cores under a sanitizer it gets out about nine tenths, under ThreadSanitizer less. Half of
// it is still a flood of 25 000 datagrams a second.
constexpr long kLeastFlood = kRate * kFloodSeconds / 2;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's quarantine holds freed memory back, up to 256 MiB by default.
constexpr long kAllowedGrowthKiB = 320 * 1024;
#elif defined(__SANITIZE_THREAD__)
// The sanitizer keeps state for every thread that ran; each socket restart starts one.
constexpr long kAllowedGrowthKiB = 64 * 1024;
#else
constexpr long kAllowedGrowthKiB = 16 * 1024;
#endif

// VmRSS or VmHWM of this process, in KiB.
long StatusKiB(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) {
            return std::atol(line.c_str() + key.size() + 1);
        }
    }
    return -1;
}

// The UDP counters of this network namespace (InDatagrams, NoPorts, RcvbufErrors, ...).
std::map<std::string, long> UdpCounters() {
    std::ifstream in("/proc/net/snmp");
    std::string names, values;
    while (std::getline(in, names) && std::getline(in, values)) {
        if (names.rfind("Udp:", 0) != 0) {
            continue;
        }
        std::istringstream nameFields(names), valueFields(values);
        std::map<std::string, long> counters;
        std::string name, value;
        while (nameFields >> name && valueFields >> value) {
            counters[name] = std::atol(value.c_str());
        }
        return counters;
    }
    return {};
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The local UDP ports that have a socket in this network namespace.
std::set<int> BoundUdpPorts() {
    std::ifstream in("/proc/net/udp");
    std::string line;
    std::getline(in, line);  // header
    std::set<int> ports;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local;
        fields >> slot >> local;
        const std::size_t colon = local.find(':');
        if (colon != std::string::npos) {
            ports.insert(std::stoi(local.substr(colon + 1), nullptr, 16));
        }
    }
    return ports;
}

// lumisca-flood in device host dev2, its counters written to a file.
class CFlood {
public:
    // searchPort: the group search's own, where its answers come to.
    CFlood(const std::string& outputPath, int searchPort) : output(outputPath) {
        const std::string program = testlan::ProgramAddress(0);
        std::vector<std::string> command = {testlan::Env("TESTLAN_SCRIPT"),
                                            "exec",
                                            testlan::Env("TESTLAN_NAME"),
                                            "dev2",
                                            "--",
                                            testlan::Env("LUMISCA_FLOOD"),
                                            "--rate",
                                            std::to_string(kRate),
                                            "--seconds",
                                            std::to_string(kFloodSeconds),
                                            "--seed",
                                            "20261218",
                                            "--to",
                                            program + ":67",
                                            "--to",
                                            "239.143.255.250:1900",
                                            "--to",
                                            program + ":1900",
                                            "--to",
                                            program + ":" + std::to_string(searchPort),
                                            "--to",
                                            program + ":1530"};
        std::vector<char*> argv;
        for (std::string& word : command) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    CFlood(const CFlood&) = delete;
    CFlood& operator=(const CFlood&) = delete;
    ~CFlood() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        std::remove(output.c_str());
    }

    bool Started() const { return pid > 0; }

    // Waits for the end (bounded) and reads the counters; empty when it failed or hung.
    std::map<std::string, long> Finish(std::chrono::seconds timeout) {
        int status = 0;
        if (!WaitUntil([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, timeout)) {
            return {};
        }
        pid = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            return {};
        }
        return ReadCounterFile(output);
    }

private:
    std::string output;
    pid_t pid = -1;
};

std::set<std::string> RegistryAddresses() {
    std::set<std::string> addresses;
    for (const DeviceRecord& device : CDeviceRegistry::GetInstance().Snapshot()) {
        addresses.insert(std::string(RecordText(device.szIP)));
    }
    return addresses;
}

bool HasEvery(const std::set<std::string>& found, const std::vector<std::string>& wanted) {
    for (const std::string& address : wanted) {
        if (found.count(address) == 0) {
            return false;
        }
    }
    return true;
}

TEST(FloodLan, DevicesAreFoundThroughAFloodOfGarbage) {
    const std::string why = testlan::WhyNotInTestLan();
    ASSERT_TRUE(why.empty()) << "refusing to start discovery: " << why;
    ASSERT_FALSE(testlan::Env("LUMISCA_FLOOD").empty()) << "LUMISCA_FLOOD is not set";
    std::vector<std::string> devices;
    std::vector<std::string> simulatorArgs = {"--duration", "60"};
    for (int i = 0; i < kDevices; ++i) {
        devices.push_back(testlan::DeviceAddress(1, static_cast<std::size_t>(i)));
        ASSERT_FALSE(devices.back().empty()) << "run with --device-addrs " << kDevices;
        simulatorArgs.insert(
            simulatorArgs.end(),
            {"--device", "address=" + devices.back() + " id=real-" + std::to_string(i) +
                             " host=nas" + std::to_string(i) + " vendor=KAVEM product=P1"});
    }
    testlan::Simulator simulator(1, simulatorArgs);
    ASSERT_TRUE(simulator.WaitReady());

    StartDiscovery();
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(CDeviceRegistry::GetInstance().Snapshot().empty());
    const std::map<std::string, long> udpBefore = UdpCounters();
    const long baselineKiB = StatusKiB("VmRSS");
    ResetPeakMemory();

    const int searchPort = GetDiscoveryStatus().searches.at(1).searchPort;
    ASSERT_NE(searchPort, 0);
    CFlood flood("/tmp/lumisca-flood-" + std::to_string(::getpid()) + ".out", searchPort);
    ASSERT_TRUE(flood.Started());
    // Searches only while the flood runs: whatever is in the registry at its end was found
    // through it.
    const Clock::time_point start = Clock::now();
    for (const auto at : {1s, 4s, 7s}) {
        std::this_thread::sleep_until(start + at);
        SendSearchMessage();
    }
    const std::map<std::string, long> counters =
        flood.Finish(std::chrono::seconds(kFloodSeconds + 10));
    const std::set<std::string> duringFlood = RegistryAddresses();
    std::map<std::string, long> udp = UdpCounters();
    for (auto& [name, value] : udp) {
        value -= udpBefore.count(name) != 0 ? udpBefore.at(name) : 0;
    }
    std::this_thread::sleep_for(1s);
    const long peakKiB = StatusKiB("VmHWM");
    const long finalKiB = StatusKiB("VmRSS");

    ASSERT_FALSE(counters.empty()) << "the flood sender failed or did not end";
    std::printf(
        "flood: sent %ld of %ld datagrams in %ld ms (%ld random, %ld half-valid SSDP, %ld "
        "wrong first byte, %ld oversized), %ld send errors\n",
        counters.at("flood_sent"), counters.at("flood_planned"), counters.at("flood_ms"),
        counters.at("flood_random"), counters.at("flood_ssdp"), counters.at("flood_wrongbyte"),
        counters.at("flood_oversized"), counters.at("flood_errors"));
    std::printf(
        "flood: the program host received %ld datagrams; %ld found no socket (a worker "
        "between two sockets), %ld overflowed a receive buffer\n",
        udp["InDatagrams"], udp["NoPorts"], udp["RcvbufErrors"]);
    std::printf("flood: %zu of %d devices in the registry at its end\n", duringFlood.size(),
                kDevices);
    std::printf("flood: memory %ld KiB before, %ld KiB peak, %ld KiB after\n", baselineKiB, peakKiB,
                finalKiB);
    EXPECT_GE(counters.at("flood_sent"), kLeastFlood) << "the sender fell short of a flood";
    EXPECT_TRUE(HasEvery(duringFlood, devices));
    EXPECT_LT(peakKiB - baselineKiB, kAllowedGrowthKiB);
    EXPECT_LT(finalKiB - baselineKiB, kAllowedGrowthKiB);

    // Afterwards every worker still listens on its port and a new search finds every device.
    const std::set<int> ports = BoundUdpPorts();
    for (const int port : {67, 1900, searchPort, 1530}) {
        EXPECT_EQ(ports.count(port), 1u) << "no socket on port " << port << " after the flood";
    }
    CDeviceRegistry::GetInstance().Clear();
    SendSearchMessage();
    EXPECT_TRUE(WaitUntil([&] { return HasEvery(RegistryAddresses(), devices); }));
    StopDiscovery();
}

}  // namespace
