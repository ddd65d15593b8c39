// SPDX-License-Identifier: MIT
// The coordinator on a test LAN: each test runs in a program host of its own (see
// CMakeLists.txt), because the worker list and the next command port last for the process.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/log/Log.h"
#include "discovery/workers/SearchDeviceThread.h"
#include "tests/net/coordinator/NetTestSupport.h"

namespace {

std::vector<int> WorkerPorts() {
    std::vector<int> ports;
    for (const WorkerEntry& entry : GetWorkerList()) {
        ports.push_back(entry.pWorker->Port());
    }
    return ports;
}

std::vector<std::string> WorkerKeys() {
    std::vector<std::string> keys;
    for (const WorkerEntry& entry : GetWorkerList()) {
        keys.push_back(entry.strKey);
    }
    return keys;
}

// A UDP socket bound to (address, port), or -1.
int BindUdp(const std::string& address, int port) {
    const int handle = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, address.c_str(), &local.sin_addr);
    if (handle >= 0 && bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        close(handle);
        return -1;
    }
    return handle;
}

int IpAddress(const char* verb, const std::string& address) {
    return RunCommand({"ip", "addr", verb, address + "/16", "dev", "lan0"});
}

class CoordinatorLan : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = testlan::WhyNotInTestLan();
        ASSERT_TRUE(why.empty()) << "refusing to start discovery: " << why;
        programAddresses = {testlan::ProgramAddress(0), testlan::ProgramAddress(1)};
        ASSERT_FALSE(programAddresses[1].empty()) << "run with testlan run --program-addrs 2";
        deviceAddress = testlan::DeviceAddress(1);
        ASSERT_FALSE(deviceAddress.empty());
        setenv("LUMISCA_LOG", logPath.c_str(), 1);
    }

    // Receive threads, detached, may still log their end: the log goes off before its
    // folder is removed.
    void TearDown() override {
        SetLogFilePath(nullptr);
        usleep(100 * 1000);
    }

    // The simulator in dev1 with one device at deviceAddress, described by items.
    std::unique_ptr<testlan::Simulator> StartSimulator(const std::string& items,
                                                       std::vector<std::string> options = {}) {
        std::vector<std::string> args = {"--device",   "address=" + deviceAddress + " " + items,
                                         "--duration", "120",
                                         "--counters", countersPath};
        args.insert(args.end(), options.begin(), options.end());
        return std::make_unique<testlan::Simulator>(1, args);
    }

    std::map<std::string, long> Counters(testlan::Simulator& simulator) {
        return SimulatorCounters(simulator, countersPath);
    }

    // Waits for the counters to reach the expected values, then a little longer, so that a
    // datagram too many shows as well.
    std::map<std::string, long> SettledCounters(testlan::Simulator& simulator, long queries,
                                                long searches) {
        WaitUntil([&] {
            auto c = Counters(simulator);
            return c["broadcast_queries"] >= queries && c["ssdp_searches"] >= searches;
        });
        usleep(300 * 1000);
        return Counters(simulator);
    }

    CTempFolder folder;
    std::string logPath = folder.File("discovery.log");
    std::string countersPath = folder.File("simulator.counters");
    std::vector<std::string> programAddresses;
    std::string deviceAddress;
};

// Start creates the four workers and sends nothing; every search sends one set through them
// and creates no further worker while the machine stays the same.
TEST_F(CoordinatorLan, TwoAddressesGiveFourWorkersAndSearchesAddNone) {
    const auto simulator = StartSimulator("id=d1", {"--answer", "none"});
    ASSERT_TRUE(simulator->WaitReady());

    StartDiscovery();
    EXPECT_EQ(WorkerPorts(), (std::vector<int>{67, 1900, 1530, 1550}));
    EXPECT_EQ(WorkerKeys(),
              (std::vector<std::string>{"", "", programAddresses[0], programAddresses[1]}));
    usleep(300 * 1000);
    auto counters = Counters(*simulator);
    EXPECT_EQ(counters["broadcast_queries"], 0);
    EXPECT_EQ(counters["ssdp_searches"], 0);

    SendSearchMessage();
    counters = SettledCounters(*simulator, 1, 3);
    EXPECT_EQ(counters["broadcast_queries"], 1);
    EXPECT_EQ(counters["ssdp_searches"], 3);

    SendSearchMessage();
    EXPECT_EQ(WorkerPorts(), (std::vector<int>{67, 1900, 1530, 1550}));
    counters = SettledCounters(*simulator, 2, 6);
    EXPECT_EQ(counters["broadcast_queries"], 2);
    EXPECT_EQ(counters["ssdp_searches"], 6);
    EXPECT_EQ(CountLinesWith(logPath, "SendMessage : pdhcp is NULL "), 2);
    // The addresses are listed at start and at every search.
    EXPECT_EQ(CountLinesWith(logPath, "Get Current Local IP Info *["), 3);
    for (const std::string& address : programAddresses) {
        EXPECT_EQ(CountLinesWith(logPath, "Get Current Local IP, IP = " + address + "  *["), 3)
            << address;
    }
    StopDiscovery();
}

// A taken first port moves that worker to 1531 with one retry; the port sequence of the
// coordinator does not follow: the next address gets 1550, an address added later 1570.
TEST_F(CoordinatorLan, TakenPortRetriesInsideTheWorkerOnly) {
    const int blocker1530 = BindUdp(programAddresses[0], 1530);
    ASSERT_GE(blocker1530, 0);

    StartDiscovery();
    EXPECT_EQ(WorkerPorts(), (std::vector<int>{67, 1900, 1531, 1550}));
    EXPECT_EQ(CountLinesWith(logPath,
                             "SendThread 1531 : Test Create Search Device Work Thread, "
                             "testCount = 1, port = 1531  "),
              1);
    EXPECT_EQ(CountLinesWith(logPath, "Test Create Search Device Work Thread"), 1);
    EXPECT_EQ(CountLinesWith(logPath, "SendThread 1530 : Create Search Device Work Thread Error"),
              1);

    const std::string added = "198.18.0.3";
    ASSERT_EQ(IpAddress("add", added), 0);
    SendSearchMessage();
    EXPECT_EQ(WorkerPorts(), (std::vector<int>{67, 1900, 1531, 1550, 1570}));
    EXPECT_EQ(WorkerKeys().back(), added);
    StopDiscovery();
    close(blocker1530);
}

// With all 21 ports from 1530 taken on the first address, that worker gives up after its 20th
// retry (port 1550) for good, also at later searches; the second address still gets 1550.
TEST_F(CoordinatorLan, RetriesEndAfterTwentyPorts) {
    std::vector<int> blockers;
    for (int port = 1530; port <= 1550; ++port) {
        blockers.push_back(BindUdp(programAddresses[0], port));
        ASSERT_GE(blockers.back(), 0);
    }

    StartDiscovery();
    EXPECT_EQ(WorkerPorts(), (std::vector<int>{67, 1900, 1550, 1550}));
    EXPECT_EQ(WorkerKeys()[2], programAddresses[0]);
    EXPECT_EQ(CountLinesWith(logPath, "Test Create Search Device Work Thread"), 20);
    EXPECT_EQ(CountLinesWith(logPath, "testCount = 20, port = 1550  "), 1);
    SendSearchMessage();
    EXPECT_EQ(CountLinesWith(logPath, "Test Create Search Device Work Thread"), 20);
    EXPECT_EQ(CountLinesWith(logPath, "SendThread 1550 : Send Search Device Error : "), 1);
    StopDiscovery();
    for (const int blocker : blockers) {
        close(blocker);
    }
}

// Announcements to the group reach the SSDP worker only; the per-interface workers, which
// join no group, hear nothing of them.
TEST_F(CoordinatorLan, AnnouncementsReachOnlyTheSsdpWorker) {
    StartDiscovery();
    const auto simulator = StartSimulator("id=alive-1 vendor=ORVEN", {"--answer", "none"});
    ASSERT_TRUE(simulator->WaitReady());
    simulator->Signal(SIGUSR2);  // ssdp:alive for its device
    const auto handedOverBy = [&](int port) {
        const std::string p = std::to_string(port);
        return CountLinesWith(
            logPath, "Handle " + p + " : Search " + p + " Thread Find Device ID : alive-1");
    };
    EXPECT_TRUE(WaitUntil([&] { return handedOverBy(1900) == 1; }));
    usleep(300 * 1000);
    EXPECT_EQ(handedOverBy(1530) + handedOverBy(1550) + handedOverBy(67), 0);
    ASSERT_EQ(CDeviceRegistry::GetInstance().Snapshot().size(), 1u);
    EXPECT_EQ(CDeviceRegistry::GetInstance().Snapshot()[0].nType, kMessageAlive);
    StopDiscovery();
}

// New addresses get their workers in interface order first, address order second: the
// address on the later interface comes last although it is the lower one.
TEST_F(CoordinatorLan, NewAddressesFollowInterfaceThenAddressOrder) {
    StartDiscovery();
    ASSERT_EQ(RunCommand({"ip", "link", "add", "spare0", "type", "veth", "peer", "name", "spare1"}),
              0);
    ASSERT_EQ(RunCommand({"ip", "addr", "add", "198.18.0.6/16", "dev", "spare0"}), 0);
    ASSERT_EQ(RunCommand({"ip", "link", "set", "spare0", "up"}), 0);
    ASSERT_EQ(IpAddress("add", "198.18.0.7"), 0);

    SendSearchMessage();
    EXPECT_EQ(WorkerKeys(),
              (std::vector<std::string>{"", "", programAddresses[0], programAddresses[1],
                                        "198.18.0.7", "198.18.0.6"}));
    EXPECT_EQ(WorkerPorts(), (std::vector<int>{67, 1900, 1530, 1550, 1570, 1590}));
    StopDiscovery();
}

// A worker whose socket never opened stays in the list: it is searched through (and fails,
// logged) and told to exit like the others. Per-interface workers log their exit in the
// ordinary form, the others in the precise form; the log's closing line comes last.
TEST_F(CoordinatorLan, WorkerWithoutSocketIsStillSearchedAndStopped) {
    const int blocker67 = BindUdp("0.0.0.0", 67);
    ASSERT_GE(blocker67, 0);

    StartDiscovery();
    EXPECT_EQ(WorkerPorts(), (std::vector<int>{67, 1900, 1530, 1550}));
    EXPECT_EQ(CountLinesWith(logPath, "SendThread 67 : Create Search Device Work Thread Error"), 1);
    SendSearchMessage();
    EXPECT_EQ(CountLinesWith(logPath, "SendThread 67 : Send Broadcast Search Error : "), 1);
    StopDiscovery();

    const std::string exitLine = " : Exit Search Device Tread , bExitSock : 1  ";
    EXPECT_EQ(CountLinesWith(logPath, "--]*SendThread 67" + exitLine), 1);
    EXPECT_EQ(CountLinesWith(logPath, "--]*SendThread 1900" + exitLine), 1);
    EXPECT_EQ(CountLinesWith(logPath, "SendThread 1530" + exitLine + "*["), 1);
    EXPECT_EQ(CountLinesWith(logPath, "SendThread 1550" + exitLine + "*["), 1);
    EXPECT_EQ(CountLinesWith(logPath, "------Exit Log System-------"), 1);
    close(blocker67);
}

// One device answers the broadcast query and all three SSDP searches; the registry merges the
// four hand-overs (one per worker) into one entry, also when the next search repeats them.
TEST_F(CoordinatorLan, RepliesThroughSeveralWorkersMergeIntoOneEntry) {
    const std::string device = deviceAddress;
    const auto simulator = StartSimulator("id=merge-1 host=nas1 vendor=Kavem");
    ASSERT_TRUE(simulator->WaitReady());

    StartDiscovery();
    SendSearchMessage();
    const auto handedOverBy = [&](int port) {
        const std::string p = std::to_string(port);
        return CountLinesWith(logPath, "Handle " + p + " : Search " + p +
                                           " Thread Find Device ID : merge-1, IP : " + device +
                                           "  ");
    };
    EXPECT_TRUE(WaitUntil([&] {
        return handedOverBy(67) == 1 && handedOverBy(1900) == 1 && handedOverBy(1530) == 1 &&
               handedOverBy(1550) == 1;
    })) << "hand-overs by 67, 1900, 1530, 1550: "
        << handedOverBy(67) << handedOverBy(1900) << handedOverBy(1530) << handedOverBy(1550);

    // Each search lets the same answers through again.
    SendSearchMessage();
    EXPECT_TRUE(WaitUntil([&] {
        return handedOverBy(67) == 2 && handedOverBy(1900) == 2 && handedOverBy(1530) == 2 &&
               handedOverBy(1550) == 2;
    }));

    const std::vector<DeviceRecord> devices = CDeviceRegistry::GetInstance().Snapshot();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(RecordText(devices[0].szIP), device);
    EXPECT_EQ(RecordText(devices[0].szId), "merge-1");
    EXPECT_EQ(RecordText(devices[0].szHostName), "nas1");
    StopDiscovery();
}

// An interface without an IPv4 address, or one that is down, gets no worker; an address that
// goes away keeps its worker, and its return creates none, while the other workers go on
// searching.
TEST_F(CoordinatorLan, InterfaceChangesBetweenSearchesAddNoWorker) {
    ASSERT_EQ(RunCommand({"ip", "link", "add", "spare0", "type", "veth", "peer", "name", "spare1"}),
              0);
    ASSERT_EQ(RunCommand({"ip", "link", "set", "spare0", "up"}), 0);
    ASSERT_EQ(RunCommand({"ip", "link", "set", "spare1", "up"}), 0);
    // An IPv4 address on an interface that is down does not count either.
    ASSERT_EQ(RunCommand({"ip", "link", "add", "spare2", "type", "veth", "peer", "name", "spare3"}),
              0);
    ASSERT_EQ(RunCommand({"ip", "addr", "add", "198.18.0.9/16", "dev", "spare2"}), 0);
    const auto simulator = StartSimulator("id=d1", {"--answer", "none"});
    ASSERT_TRUE(simulator->WaitReady());

    StartDiscovery();
    const std::vector<std::string> keys = {"", "", programAddresses[0], programAddresses[1]};
    EXPECT_EQ(WorkerKeys(), keys);

    ASSERT_EQ(IpAddress("del", programAddresses[1]), 0);
    SendSearchMessage();
    EXPECT_EQ(WorkerKeys(), keys);
    auto counters = SettledCounters(*simulator, 1, 2);
    EXPECT_EQ(counters["broadcast_queries"], 1);
    EXPECT_GE(counters["ssdp_searches"], 2);

    ASSERT_EQ(IpAddress("add", programAddresses[1]), 0);
    SendSearchMessage();
    EXPECT_EQ(WorkerKeys(), keys);
    EXPECT_EQ(WorkerPorts(), (std::vector<int>{67, 1900, 1530, 1550}));
    // The worker of the returned address searches again.
    const long searchesBefore = counters["ssdp_searches"];
    counters = SettledCounters(*simulator, 2, searchesBefore + 3);
    EXPECT_EQ(counters["broadcast_queries"], 2);
    EXPECT_EQ(counters["ssdp_searches"], searchesBefore + 3);
    StopDiscovery();
}

}  // namespace
