// SPDX-License-Identifier: MIT
// A hostile host on the LAN against the devices that answer for themselves: it learns their
// identities and addresses from the searches and answers with them from its own address. The
// real device plays in device host 1 (198.18.1.10), the hostile host in device host 2
// (198.18.2.10). Each case runs in a LAN of its own (see CMakeLists.txt): the coordinator's
// workers last for the process.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "discovery/SearchCoordinator.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/ReplyObserver.h"
#include "discovery/log/Log.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "tests/net/coordinator/NetTestSupport.h"

namespace {

const std::string kDevice = "198.18.1.10";
const std::string kHostile = "198.18.2.10";

// address=host name of every listed device, in list order.
std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const DeviceRecord& d : CDeviceRegistry::GetInstance().Snapshot()) {
        rows.push_back(std::string(RecordText(d.szIP)) + "=" +
                       std::string(RecordText(d.szHostName)));
    }
    return rows;
}

// How many datagrams from sender the workers have read, whatever became of them. Never freed:
// receive threads may still report while the process ends.
struct HeardFrom {
    std::mutex lock;
    std::vector<std::string> senders;
    int Count(const std::string& sender) {
        std::lock_guard guard(lock);
        return static_cast<int>(std::count(senders.begin(), senders.end(), sender));
    }
};

class HostileHostLan : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = testlan::WhyNotInTestLan();
        ASSERT_TRUE(why.empty()) << "refusing to start discovery: " << why;
        ASSERT_EQ(testlan::DeviceAddress(1), kDevice);
        ASSERT_EQ(testlan::DeviceAddress(2), kHostile);
        setenv("LUMISCA_LOG", logPath.c_str(), 1);
        SetReplyObserver(
            [heard = heard](const ReplySource& source, ReplyVerdict, const DeviceRecord&) {
                std::lock_guard guard(heard->lock);
                heard->senders.emplace_back(source.sender);
            });
    }
    void TearDown() override {
        SetLogFilePath(nullptr);
        usleep(100 * 1000);
    }

    // The real device, answering every search, listed before the hostile host acts.
    void StartDeviceAndSearch() {
        device = std::make_unique<testlan::Simulator>(
            1, std::vector<std::string>{"--device",
                                        "address=" + kDevice + " id=nas-1 host=nas vendor=KAVEM",
                                        "--duration", "60"});
        ASSERT_TRUE(device->WaitReady());
        StartDiscovery();
        SendSearchMessage();
        ASSERT_TRUE(WaitUntil([] { return Rows() == std::vector<std::string>{kDevice + "=nas"}; }))
            << ::testing::PrintToString(Rows());
    }

    // One datagram of kind from the hostile host, sent with devices as its: an announcement to
    // the group, a reply to the group search's own port on the program's host; waits until the
    // workers have read it.
    void SendFromHostile(const std::string& kind, const std::string& device) {
        const int before = heard->Count(kHostile);
        std::string to = kind == "ssdp" ? testlan::ProgramAddress(0) : kSsdpGroupAddress;
        to.append(":").append(std::to_string(
            kind == "ssdp" ? GetDiscoveryStatus().searches.at(1).searchPort : kSsdpPort));
        ASSERT_EQ(testlan::RunSimulator(2, {"--device", "address=" + kHostile + " " + device,
                                            "--send", kind, "--to", to, "--duration", "0"}),
                  0);
        ASSERT_TRUE(WaitUntil([&] { return heard->Count(kHostile) > before; }));
        usleep(200 * 1000);
    }

    CTempFolder folder;
    std::string logPath = folder.File("discovery.log");
    HeardFrom* heard = new HeardFrom;
    std::unique_ptr<testlan::Simulator> device;
};

// The hostile host says good-bye with the device's identity, from its own address and naming
// the device's: the device stays listed.
TEST_F(HostileHostLan, AGoodbyeFromAnotherHostRemovesNoDevice) {
    StartDeviceAndSearch();
    SendFromHostile("byebye", "id=nas-1 vendor=KAVEM");
    SendFromHostile("byebye", "id=nas-1 vendor=KAVEM location=" + kDevice);
    EXPECT_EQ(Rows(), std::vector<std::string>{kDevice + "=nas"});
    StopDiscovery();
}

// A reply and an announcement whose LOCATION names the device's address, with texts of the
// hostile host's own, leave the device's row as the device gave it.
TEST_F(HostileHostLan, AReplyNamingAListedDeviceChangesNothing) {
    StartDeviceAndSearch();
    const std::string forged = "id=evil host=evil vendor=KAVEM product=EVIL location=" + kDevice;
    SendFromHostile("ssdp", forged);
    SendFromHostile("alive", forged);
    EXPECT_EQ(Rows(), std::vector<std::string>{kDevice + "=nas"});
    StopDiscovery();
}

// Announcements naming this host, a network's own and broadcast address, and an address off
// every network of this host list none of them: the sender's address stands. An address on
// the network that is not the sender's may still be named.
TEST_F(HostileHostLan, LocationNamesOnlyNeighboursOnTheNetworks) {
    StartDeviceAndSearch();
    for (const std::string& named : {testlan::ProgramAddress(0), std::string("198.18.0.0"),
                                     std::string("198.18.255.255"), std::string("198.19.200.7")}) {
        SendFromHostile("alive", "id=x-" + named + " host=" + named + " location=" + named);
        const std::vector<std::string> rows = Rows();
        EXPECT_EQ(rows, (std::vector<std::string>{kDevice + "=nas", kHostile + "=" + named}));
    }
    SendFromHostile("alive", "id=named host=named location=198.18.2.77");
    EXPECT_EQ(Rows(), (std::vector<std::string>{kDevice + "=nas", kHostile + "=198.19.200.7",
                                                "198.18.2.77=named"}));
    StopDiscovery();
}

}  // namespace
