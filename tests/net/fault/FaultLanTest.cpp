// SPDX-License-Identifier: MIT
// Faults around the discovery side on a test LAN, each case in a LAN of its own (the worker
// list lasts for the process): an address that goes away under its worker, a broadcast port
// that another program holds, and a log path whose folder does not exist. In every case the
// searches that can still work find the devices.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/log/Log.h"
#include "discovery/workers/SearchDeviceThread.h"
#include "tests/net/coordinator/NetTestSupport.h"

namespace {

using namespace std::chrono_literals;

std::set<std::string> RegistryAddresses() {
    std::set<std::string> addresses;
    for (const DeviceRecord& device : CDeviceRegistry::GetInstance().Snapshot()) {
        addresses.insert(std::string(RecordText(device.szIP)));
    }
    return addresses;
}

std::string HandOverLine(int port) {
    const std::string p = std::to_string(port);
    return "Handle " + p + " : Search " + p + " Thread Find Device ID : ";
}

std::string WorkerLine(int port, const std::string& text) {
    return "SendThread " + std::to_string(port) + " : " + text;
}

// What the coordinator reported as search problems, in order.
std::vector<std::string> reportedProblems;

void CollectProblem(const std::string& line) {
    reportedProblems.push_back(line);
}

class FaultLan : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = testlan::WhyNotInTestLan();
        ASSERT_TRUE(why.empty()) << "refusing to start discovery: " << why;
        for (std::size_t i = 0; i < 2; ++i) {
            devices.push_back(testlan::DeviceAddress(1, i));
            ASSERT_FALSE(devices.back().empty()) << "run with testlan run --device-addrs 2";
        }
        std::vector<std::string> args = {"--duration", "60"};
        for (std::size_t i = 0; i < devices.size(); ++i) {
            args.insert(args.end(),
                        {"--device", "address=" + devices[i] + " id=fault-" + std::to_string(i) +
                                         " host=nas vendor=KAVEM product=P1"});
        }
        simulator = std::make_unique<testlan::Simulator>(1, args);
        ASSERT_TRUE(simulator->WaitReady());
        setenv("LUMISCA_LOG", logPath.c_str(), 1);
        ReportSearchProblems(CollectProblem);
    }

    void TearDown() override {
        SetLogFilePath(nullptr);
        usleep(100 * 1000);
    }

    // One search with an empty registry; true when every device answered within the time.
    bool SearchFindsEveryDevice() {
        CDeviceRegistry::GetInstance().Clear();
        SendSearchMessage();
        return WaitUntil([&] {
            const std::set<std::string> found = RegistryAddresses();
            for (const std::string& device : devices) {
                if (found.count(device) == 0) {
                    return false;
                }
            }
            return true;
        });
    }

    CTempFolder folder;
    std::string logPath = folder.File("discovery.log");
    std::vector<std::string> devices;
    std::unique_ptr<testlan::Simulator> simulator;
};

int AddressCommand(const char* verb, const std::string& address) {
    return RunCommand({"ip", "addr", verb, address + "/16", "dev", "lan0"});
}

// The second address goes away after its worker (port 1550) exists. Its searches fail and are
// logged; its receive keeps waiting without a restart; the other workers find every device.
// When the address comes back, the same worker searches and hears replies again.
TEST_F(FaultLan, VanishedAddressLeavesItsWorkerWaitingAndTheOthersSearching) {
    const std::string second = testlan::ProgramAddress(1);
    ASSERT_FALSE(second.empty()) << "run with testlan run --program-addrs 2";
    StartDiscovery();
    ASSERT_EQ(GetWorkerList().size(), 4u);
    ASSERT_EQ(GetWorkerList()[3].pWorker->Port(), 1550);

    ASSERT_EQ(AddressCommand("del", second), 0);
    EXPECT_TRUE(SearchFindsEveryDevice());
    // Reported once, while the address is gone.
    EXPECT_EQ(reportedProblems,
              (std::vector<std::string>{"the SSDP search from " + second +
                                        " (UDP port 1550) is off: " + second +
                                        " is no longer an address of this machine; it searches "
                                        "again once the address is back"}));
    usleep(500 * 1000);
    EXPECT_EQ(GetWorkerList().size(), 4u);
    EXPECT_EQ(CountLinesWith(logPath, WorkerLine(1550, "Send Search Device Error : ")), 1);
    EXPECT_EQ(CountLinesWith(logPath, WorkerLine(1550, "Reciver Socket Protocol Null Info")), 0);
    EXPECT_EQ(CountLinesWith(logPath, WorkerLine(1550, "Wait Reciver Socket Protocol Info")), 1);
    EXPECT_EQ(CountLinesWith(logPath, HandOverLine(1550)), 0);

    ASSERT_EQ(AddressCommand("add", second), 0);
    usleep(200 * 1000);
    EXPECT_TRUE(SearchFindsEveryDevice());
    EXPECT_TRUE(WaitUntil([&] { return CountLinesWith(logPath, HandOverLine(1550)) > 0; }));
    EXPECT_EQ(CountLinesWith(logPath, WorkerLine(1550, "Send Search Device Error : ")), 1);
    EXPECT_EQ(reportedProblems.size(), 1u);
    EXPECT_TRUE(AnySearchSent(GetDiscoveryStatus()));
    StopDiscovery();
}

// Another program holds port 67 without sharing it: the broadcast worker logs its bind failure
// and stays without a socket, and the line names the holder; the SSDP searches find every
// device, as the SERVER versions in the records show.
TEST_F(FaultLan, TakenBroadcastPortLeavesTheSsdpSearchesFindingEveryDevice) {
    const int holder = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(67);
    ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);

    StartDiscovery();
    EXPECT_EQ(CountLinesWith(logPath, WorkerLine(67, "Create Search Device Work Thread Error : ")),
              1);
    // Named from the system's socket table: this test program holds it.
    const std::vector<std::string> portInUse = {
        "the broadcast search (UDP port 67) is off: port 67 is held by fault_net_tests (process " +
        std::to_string(::getpid()) + "), which does not share it; see: ss -ulpn 'sport = :67'"};
    EXPECT_EQ(reportedProblems, portInUse);
    EXPECT_TRUE(SearchFindsEveryDevice());
    // The failed send of the worker without a socket is no second problem.
    EXPECT_EQ(reportedProblems, portInUse);
    const DiscoveryStatus status = GetDiscoveryStatus();
    ASSERT_EQ(status.searches.size(), 4u);
    EXPECT_EQ(status.searches[0].setUpError, std::errc::address_in_use);
    EXPECT_FALSE(status.searches[0].sent);
    for (std::size_t i = 1; i < status.searches.size(); ++i) {
        EXPECT_FALSE(status.searches[i].setUpError) << i;
        EXPECT_TRUE(status.searches[i].sent) << i;
    }
    EXPECT_FALSE(status.noLocalAddress);
    for (const DeviceRecord& device : CDeviceRegistry::GetInstance().Snapshot()) {
        EXPECT_FALSE(RecordText(device.szOsVersion).empty()) << RecordText(device.szIP);
    }
    EXPECT_EQ(CountLinesWith(logPath, WorkerLine(67, "Send Broadcast Search Error : ")), 1);
    EXPECT_EQ(CountLinesWith(logPath, HandOverLine(67)), 0);
    StopDiscovery();
    ::close(holder);
}

// Another SSDP program binds *:1900 with SO_REUSEADDR after discovery started, as minissdpd
// does. A datagram sent to port 1900 of this host would reach it alone, but the group search
// goes from a socket of its own: the group worker still hears the replies of every device, and
// the other program gets none of them.
TEST_F(FaultLan, SharedSsdpPortLeavesTheGroupSearchItsAnswers) {
    StartDiscovery();
    const int listener = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    const int on = 1;
    ASSERT_EQ(::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on), 0);
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_port = htons(1900);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&any), sizeof any), 0);

    EXPECT_TRUE(SearchFindsEveryDevice());
    EXPECT_TRUE(WaitUntil([&] { return CountLinesWith(logPath, HandOverLine(1900)) >= 2; }));
    EXPECT_TRUE(WaitUntil([&] { return CountLinesWith(logPath, HandOverLine(1530)) >= 2; }));
    char reply[1500];
    int taken = 0;
    while (::recv(listener, reply, sizeof reply, 0) > 0) {
        taken += std::string_view(reply, 12) == "HTTP/1.1 200" ? 1 : 0;
    }
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(GetDiscoveryStatus().searches.at(1).setUpError, std::error_code());
    StopDiscovery();
    ::close(listener);
}

// LUMISCA_LOG names a file in a folder that does not exist: no folder or file is made, the
// lines still go to standard output, and the search works as without a log.
TEST_F(FaultLan, LogInAMissingFolderNeitherStopsNorCreatesAnything) {
    const std::string missing = folder.File("no-such-folder");
    const std::string path = missing + "/deeper/discovery.log";
    setenv("LUMISCA_LOG", path.c_str(), 1);
    testing::internal::CaptureStdout();
    StartDiscovery();
    EXPECT_TRUE(SearchFindsEveryDevice());
    StopDiscovery();
    const std::string echoed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_NE(echoed.find("Thread Find Device ID : fault-0"), std::string::npos);
}

}  // namespace
