// SPDX-License-Identifier: MIT
// Finding beyond the plain search on a test LAN: the query to every local network's broadcast
// address, and devices remembered from an earlier run asked directly. Each case runs in a LAN
// of its own (see CMakeLists.txt): the coordinator's workers last for the process.
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/DeviceSightings.h"
#include "discovery/log/Log.h"
#include "discovery/reach/DirectSearches.h"
#include "discovery/reach/RememberedDevices.h"
#include "platform/system/Ipv4Text.h"
#include "tests/net/coordinator/NetTestSupport.h"

namespace {

bool Listed(const std::string& address) {
    const auto devices = CDeviceRegistry::GetInstance().Snapshot();
    return std::any_of(devices.begin(), devices.end(),
                       [&](const DeviceRecord& d) { return RecordText(d.szIP) == address; });
}

class ReachLan : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = testlan::WhyNotInTestLan();
        ASSERT_TRUE(why.empty()) << "refusing to start discovery: " << why;
        setenv("LUMISCA_LOG", logPath.c_str(), 1);
    }
    void TearDown() override {
        SetLogFilePath(nullptr);
        usleep(100 * 1000);
    }

    // The simulator in device host `host` with one device on its first address.
    std::unique_ptr<testlan::Simulator> StartDevice(int host, const std::string& id,
                                                    std::vector<std::string> options) {
        std::vector<std::string> args = {"--device",
                                         "address=" + testlan::DeviceAddress(host) + " id=" + id +
                                             " host=nas-" + id + " vendor=KAVEM product=P1",
                                         "--duration",
                                         "60",
                                         "--counters",
                                         folder.File(id + ".counters")};
        args.insert(args.end(), options.begin(), options.end());
        auto simulator = std::make_unique<testlan::Simulator>(host, args);
        EXPECT_TRUE(simulator->WaitReady());
        return simulator;
    }

    CTempFolder folder;
    std::string logPath = folder.File("discovery.log");
};

// Device host 1 is on the program's first network, device host 2 on its second (198.19.0.0/19).
// The limited broadcast leaves through the first only; the second's broadcast address reaches
// the other, with a log line of its own, and the first network still gets one query only.
TEST_F(ReachLan, TheQueryReachesEveryLocalNetwork) {
    ASSERT_EQ(testlan::DeviceAddress(2).rfind("198.19.", 0), 0u) << "run with --networks 2";
    const auto near = StartDevice(1, "near", {"--answer", "broadcast"});
    const auto far = StartDevice(2, "far", {"--answer", "broadcast"});

    StartDiscovery();
    SendSearchMessage();
    EXPECT_TRUE(WaitUntil([] { return Listed(testlan::DeviceAddress(1)); }));
    EXPECT_TRUE(WaitUntil([] { return Listed(testlan::DeviceAddress(2)); }))
        << "the device on the second network did not answer";
    usleep(300 * 1000);
    const auto sighting = CDeviceSightings::GetInstance().Find(testlan::DeviceAddress(2));
    ASSERT_TRUE(sighting.has_value());
    EXPECT_EQ(SourceNames(*sighting), std::vector<std::string>{"broadcast"});
    EXPECT_EQ(SimulatorCounters(*near, folder.File("near.counters"))["broadcast_queries"], 1);
    EXPECT_EQ(SimulatorCounters(*far, folder.File("far.counters"))["broadcast_queries"], 1);
    StopDiscovery();
    EXPECT_EQ(CountLinesWith(logPath, "SendThread 67 : Send Broadcast Search Command  *["), 1);
    EXPECT_EQ(CountLinesWith(logPath,
                             "SendThread 67 : Send Broadcast Search Command To 198.19.31.255  *["),
              1);
    EXPECT_EQ(CountLinesWith(logPath, "Send Broadcast Search Command To"), 1);
}

// Device host I sits on the program's network I (198.18.0.0/16, 198.19.0.0/19, 198.19.32.0/19),
// and only the first is the default route's; the third is down when discovery starts. The
// group search goes out of every interface that is up, once, so that each device answers it
// besides the search from its network's own address; the group is joined on every such
// interface, and on the third once it came up, so that its announcements are heard too.
TEST_F(ReachLan, TheGroupSearchReachesEveryLocalNetwork) {
    ASSERT_EQ(testlan::DeviceAddress(3).rfind("198.19.33.", 0), 0u)
        << "run with --networks 3 --devices 3";
    std::vector<std::unique_ptr<testlan::Simulator>> devices;
    for (int host = 1; host <= 3; ++host) {
        devices.push_back(StartDevice(host, "net" + std::to_string(host), {"--answer", "ssdp"}));
    }
    ASSERT_EQ(RunCommand({"ip", "link", "set", "lan2", "down"}), 0);

    StartDiscovery();
    SendSearchMessage();
    for (int host = 1; host <= 2; ++host) {
        EXPECT_TRUE(WaitUntil([&] { return Listed(testlan::DeviceAddress(host)); }))
            << "the device on network " << host << " did not answer";
    }
    ASSERT_EQ(RunCommand({"ip", "link", "set", "lan2", "up"}), 0);
    usleep(200 * 1000);
    SendSearchMessage();
    EXPECT_TRUE(WaitUntil([&] { return Listed(testlan::DeviceAddress(3)); }))
        << "the device on network 3 did not answer";
    usleep(300 * 1000);
    // The program host's address on networks 2 and 3.
    const std::string ownAddress[] = {"", "", "198.19.0.1", "198.19.32.1"};
    for (int host = 2; host <= 3; ++host) {
        const auto sighting = CDeviceSightings::GetInstance().Find(testlan::DeviceAddress(host));
        ASSERT_TRUE(sighting.has_value()) << host;
        std::vector<std::string> sources = SourceNames(*sighting);
        std::sort(sources.begin(), sources.end());
        EXPECT_EQ(sources, (std::vector<std::string>{"SSDP", "SSDP from " + ownAddress[host]}))
            << host;
        // The first search (while lan2 was down) and the second, each through its network.
        const std::string id = "net" + std::to_string(host);
        EXPECT_EQ(SimulatorCounters(*devices[host - 1], folder.File(id + ".counters"))
                      ["ssdp_searches"],
                  host == 2 ? 4 : 2)
            << host;
    }
    EXPECT_EQ(CountLinesWith(logPath, "SendThread 1900 : Send Search Device Command  *["), 2);
    for (const auto& [through, times] : std::vector<std::pair<std::string, int>>{
             {"lan0 198.18.0.1", 2}, {"lan1 198.19.0.1", 2}, {"lan2 198.19.32.1", 1}}) {
        EXPECT_EQ(CountLinesWith(logPath, "SendThread 1900 : Send Search Device Command Through " +
                                              through + "  *["),
                  times)
            << through;
    }
    EXPECT_EQ(CountLinesWith(logPath, "Send Search Device Command Through"), 5);
    EXPECT_EQ(CountLinesWith(logPath, "SendThread 1900 : Multicast Group Interfaces : lan0 "
                                      "198.18.0.1, lan1 198.19.0.1  *["),
              1);
    EXPECT_EQ(CountLinesWith(logPath,
                             "SendThread 1900 : Multicast Group Interfaces : lan2 198.19.32.1  *["),
              1);

    // Alive, to the group on the third network; twice, as the first may repeat the texts of
    // the reply that the group worker handed over last, and is then dropped.
    CDeviceRegistry::GetInstance().Clear();
    devices[2]->Signal(SIGUSR2);
    usleep(100 * 1000);
    devices[2]->Signal(SIGUSR2);
    EXPECT_TRUE(WaitUntil([] { return Listed(testlan::DeviceAddress(3)); }))
        << "the announcement on the third network was not heard";
    EXPECT_GE(CountLinesWith(logPath, "SendThread 1900 : Handle Mulitcast Recive Information "
                                      "Success, type = 2 "),
              1);
    StopDiscovery();
}

// A device that answers only what is sent to its own address (as one on another subnet) is
// found once it is remembered: each search asks it directly. A remembered device that is gone
// is looked up, not asked, and never listed. Both stay in the file, which the run writes back.
TEST_F(ReachLan, RememberedDevicesAreAskedDirectlyAndOnlyAnswersAreListed) {
    const std::string path = RememberedDevicesPath();
    ASSERT_FALSE(path.empty());
    const std::string farAddress = testlan::DeviceAddress(1);
    const std::string goneAddress = "198.18.77.77";
    RememberedDevice far;
    far.address = ParseDottedQuad(farAddress).value();
    far.network = "198.18.0.0/16";
    far.vendor = "KAVEM";
    far.firstSeen = far.lastSeen = 1000;
    RememberedDevice gone = far;
    gone.address = ParseDottedQuad(goneAddress).value();
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    far.lastSeen = gone.lastSeen = now - 60;
    ASSERT_TRUE(SaveRememberedDevices(path, {{far, gone}}, now));
    const auto device = StartDevice(1, "far", {"--unicast-only"});

    StartDiscovery();
    SendSearchMessage();
    WaitForUnicastAsking();
    EXPECT_TRUE(WaitUntil([&] { return Listed(farAddress); }));
    usleep(500 * 1000);
    EXPECT_FALSE(Listed(goneAddress));
    EXPECT_EQ(CDeviceRegistry::GetInstance().Snapshot().size(), 1u);
    const auto sighting = CDeviceSightings::GetInstance().Find(farAddress);
    ASSERT_TRUE(sighting.has_value());
    EXPECT_TRUE(sighting->askedDirectly);
    auto counters = SimulatorCounters(*device, folder.File("far.counters"));
    // The plain search (one query, two M-SEARCH) and the direct one (one of each).
    EXPECT_EQ(counters["broadcast_queries"], 2);
    EXPECT_EQ(counters["ssdp_searches"], 3);
    // The gone device's address is looked up first, and not asked when nobody answers that.
    EXPECT_TRUE(WaitUntil([&] {
        return CountLinesWith(logPath, "Unicast Search Not Sent To " + goneAddress +
                                           " : No Answer To The Address Lookup  ") == 1;
    }));
    EXPECT_EQ(CountLinesWith(logPath, "Send Unicast Search Command To " + goneAddress), 0);
    StopDiscovery();

    bool damaged = true;
    const auto kept = LoadRememberedDevices(path, damaged).devices;
    EXPECT_FALSE(damaged);
    ASSERT_EQ(kept.size(), 2u);
    const auto keptFar = std::find_if(kept.begin(), kept.end(), [&](const RememberedDevice& d) {
        return d.address == far.address;
    });
    ASSERT_NE(keptFar, kept.end());
    EXPECT_EQ(keptFar->id, "far");
    EXPECT_EQ(keptFar->hostName, "nas-far");
    EXPECT_EQ(keptFar->firstSeen, 1000);
    EXPECT_GE(keptFar->lastSeen, now);
}

// What was found once is asked directly at the next start, without any file set up by hand.
TEST_F(ReachLan, ARunRemembersWhatItFound) {
    const auto device = StartDevice(1, "d1", {});
    StartDiscovery();
    SendSearchMessage();
    EXPECT_TRUE(WaitUntil([] { return Listed(testlan::DeviceAddress(1)); }));
    usleep(300 * 1000);
    StopDiscovery();
    bool damaged = true;
    const auto kept = LoadRememberedDevices(RememberedDevicesPath(), damaged).devices;
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(DottedIPv4(kept[0].address), testlan::DeviceAddress(1));
    EXPECT_EQ(kept[0].network, "198.18.0.0/16");
    EXPECT_EQ(kept[0].id, "d1");
    EXPECT_FALSE(damaged);
}

}  // namespace
