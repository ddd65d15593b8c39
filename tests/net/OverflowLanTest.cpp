// SPDX-License-Identifier: MIT
// Replies that overflow a worker's receive buffer: the worker counts the drops and sends the
// search again (at most twice, each time once the queue has drained) until the replies of
// every device got through; without drops it sends each search once. On a test LAN (testlan
// run --devices 1 --device-addrs 20) with twenty simulated devices that answer each search
// three times at once.
#include <arpa/inet.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/log/Log.h"
#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/workers/SearchDeviceBroadcastThread.h"
#include "discovery/workers/SearchDeviceMulticastThread.h"
#include "tests/net/TestLan.h"
#include "tests/net/coordinator/NetTestSupport.h"
#include "tests/unit/discovery/workers/WorkerTestLog.h"

namespace {

using namespace std::chrono_literals;

constexpr int kDevices = 20;

// Sends one-byte datagrams (dropped by either kind) to the worker on port until its socket
// counts a drop: its buffer is then full.
bool FillUntilDrops(int port) {
    const std::vector<int> sockets = SocketsOnPort(port);
    if (sockets.empty()) {
        return false;
    }
    sockaddr_in worker{};
    worker.sin_family = AF_INET;
    worker.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, testlan::ProgramAddress().c_str(), &worker.sin_addr);
    const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    bool full = false;
    for (int i = 0; i < 100000 && !full; ++i) {
        ::sendto(sender, "x", 1, 0, reinterpret_cast<sockaddr*>(&worker), sizeof worker);
        std::uint32_t info[SK_MEMINFO_VARS] = {};
        socklen_t size = sizeof info;
        full = ::getsockopt(sockets.front(), SOL_SOCKET, SO_MEMINFO, info, &size) == 0 &&
               info[SK_MEMINFO_DROPS] > 0;
    }
    ::close(sender);
    return full;
}

std::set<std::string> RegistryAddresses() {
    std::set<std::string> addresses;
    for (const DeviceRecord& device : CDeviceRegistry::GetInstance().Snapshot()) {
        addresses.insert(std::string(RecordText(device.szIP)));
    }
    return addresses;
}

struct OverflowCase {
    const char* name;
    bool broadcast;
    bool overflow;  // the first replies meet a full buffer
};

void PrintTo(const OverflowCase& c, std::ostream* out) {
    *out << c.name;
}

class OverflowLan : public ::testing::TestWithParam<OverflowCase> {
protected:
    void SetUp() override {
        const std::string why = testlan::WhyNotInTestLan();
        ASSERT_TRUE(why.empty()) << "the net tests need a test LAN: " << why;
        std::vector<std::string> args = {"--duration", "60",         "--repeat",
                                         "5",          "--counters", counters};
        for (int i = 0; i < kDevices; ++i) {
            const std::string address = testlan::DeviceAddress(1, static_cast<std::size_t>(i));
            ASSERT_FALSE(address.empty()) << "run with testlan run --device-addrs 20";
            devices.insert(address);
            args.insert(args.end(), {"--device", "address=" + address + " id=o" +
                                                     std::to_string(i) + " vendor=KAVEM"});
        }
        simulator = std::make_unique<testlan::Simulator>(1, args);
        ASSERT_TRUE(simulator->WaitReady());
        SetFoundDeviceHandler(HeldHandOver);
        CDeviceRegistry::GetInstance().Clear();
    }

    void TearDown() override {
        holdHandOver = false;
        if (worker != nullptr) {
            worker->Exit();
        }
        // Like the coordinator's, the worker is never destroyed (its thread is detached).
        static auto* retired = new std::vector<std::unique_ptr<CSearchDeviceThread>>;
        retired->push_back(std::move(worker));
    }

    long Searches() {
        const auto c = SimulatorCounters(*simulator, counters);
        const auto it = c.find(GetParam().broadcast ? "broadcast_queries" : "ssdp_searches");
        return it != c.end() ? it->second : -1;
    }

    CTempFolder folder;
    std::string counters = folder.File("simulator.counters");
    std::set<std::string> devices;
    std::unique_ptr<testlan::Simulator> simulator;
    std::unique_ptr<CSearchDeviceThread> worker;
    WorkerTestLog log;
};

TEST_P(OverflowLan, OverflowedRepliesBringTheSearchAgainUntilEveryDeviceIsFound) {
    const OverflowCase& c = GetParam();
    const int port = c.broadcast ? 67 : 1900;
    const std::string p = "SendThread " + std::to_string(port) + " : ";
    if (c.broadcast) {
        worker = std::make_unique<CSearchDeviceBroadcastThread>();
    } else {
        worker = std::make_unique<CSearchDeviceMulticastThread>();
    }
    worker->Init("", port, false);
    ASSERT_TRUE(log.WaitFor(p + "Begin Search Device Work Thread  "));
    // The group search's answers come to a socket of its own.
    const int answerPort = c.broadcast ? port : worker->LastOutcome().searchPort;
    ASSERT_NE(answerPort, 0);
    const std::string answers = "SendThread " + std::to_string(answerPort) + " : ";
    ASSERT_TRUE(log.WaitFor(answers + "Begin Search Device Work Thread  "));
    if (c.overflow) {
        // A reply of the first device stops the receive thread in its held hand-over;
        // datagrams of no use then fill the buffer up to its first drop, so that the replies
        // to the search find no room.
        holdHandOver = true;
        ASSERT_EQ(
            testlan::RunSimulator(
                1, {"--device", "address=" + testlan::DeviceAddress(1) + " id=o0 vendor=KAVEM",
                    "--send", c.broadcast ? "broadcast" : "ssdp", "--to",
                    testlan::ProgramAddress() + ":" + std::to_string(answerPort), "--duration",
                    "0"}),
            0);
        ASSERT_TRUE(FillUntilDrops(answerPort));
    }
    const BroadcastDatagram query = BuildBroadcastQuery();
    worker->ResetLastDevice();
    worker->SendSearch(query.data());
    if (c.overflow) {
        std::this_thread::sleep_for(300ms);
        holdHandOver = false;
    }

    EXPECT_TRUE(WaitUntil([&] { return RegistryAddresses() == devices; }, 8s))
        << RegistryAddresses().size() << " of " << kDevices << " devices found";
    std::this_thread::sleep_for(500ms);  // a repeat too many would show by now
    const long searches = Searches();
    if (c.overflow) {
        // What the wire carried: the search and one or two repeats. (The log lines of the
        // repeats are not counted here: the flood of filler datagrams may have filled the
        // log's queue, which then counts lines instead of writing them.)
        EXPECT_GE(searches, 2);
        EXPECT_LE(searches, 3);
    } else {
        // Without drops the wire carries the one search, as without the watch.
        EXPECT_EQ(searches, 1);
        FlushLog();
        EXPECT_EQ(log.Count(answers + "Repeat Search After Overflow, Repeat : 1  "), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OverflowLan,
                         ::testing::Values(OverflowCase{"BroadcastOverflow", true, true},
                                           OverflowCase{"SsdpOverflow", false, true},
                                           OverflowCase{"BroadcastWithoutDrops", true, false},
                                           OverflowCase{"SsdpWithoutDrops", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
