// SPDX-License-Identifier: MIT
// The broadcast and SSDP workers on real sockets, in the program host of a test LAN, with
// lumisca-devsim playing the devices in the device hosts (testlan run --devices 2).
#include <arpa/inet.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "discovery/workers/SearchDeviceBroadcastThread.h"
#include "discovery/workers/SearchDeviceMultiCommandThead.h"
#include "discovery/workers/SearchDeviceMulticastThread.h"
#include "tests/net/TestLan.h"
#include "tests/net/coordinator/NetTestSupport.h"
#include "tests/unit/discovery/workers/WorkerTestLog.h"

namespace {

using namespace std::chrono_literals;

std::string Line(const char* format, int port) {
    char text[256];
    std::snprintf(text, sizeof text, format, port);
    return text;
}

std::string Begin(int port) {
    return Line("SendThread %d : Begin Search Device Work Thread  ", port);
}
std::string Finish(int port) {
    return Line("SendThread %d : Finish Search Device Work Thread  ", port);
}
std::string NullInfo(int port) {
    return Line(
        "SendThread %d : Reciver Socket Protocol Null Info, bExitSock = 0, bRetartSock = 0  ",
        port);
}

const std::string kDeviceA = "address=198.18.1.10 id=A1 host=nas1 vendor=KAVEM product=P1";
const std::string kDeviceB =
    "address=198.18.2.10 id=B2 host=nas2 vendor=QUENDA product=P2 firmware=3.0 extra=1.05 "
    "port=8080";

class WorkerLan : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string why = testlan::WhyNotInTestLan();
        ASSERT_TRUE(why.empty()) << "the net tests need a test LAN: " << why;
        ASSERT_EQ(testlan::DeviceAddress(1), "198.18.1.10");
        ASSERT_EQ(testlan::DeviceAddress(2), "198.18.2.10");
        SetFoundDeviceHandler(DispatchFoundDevice);
        CDeviceRegistry::GetInstance().Clear();
    }

    void TearDown() override {
        holdHandOver = false;  // also when a test failed while holding a hand-over
        for (auto& worker : workers) {
            worker->Exit();
        }
        // Every receive thread that began has finished before its worker goes.
        for (auto& worker : workers) {
            const int port = worker->Port();
            EXPECT_TRUE(log.WaitFor(Finish(port), log.Count(Begin(port)))) << port;
        }
        // Like the coordinator's, the workers are never destroyed: a detached thread may
        // still be on its last steps after the line it wrote.
        static auto* retired = new std::vector<std::unique_ptr<CSearchDeviceThread>>;
        std::move(workers.begin(), workers.end(), std::back_inserter(*retired));
        workers.clear();
        SetFoundDeviceHandler(nullptr);
    }

    template <typename Worker>
    Worker& Start(int port, bool retry = false, const std::string& address = "") {
        auto worker = std::make_unique<Worker>();
        Worker& started = *worker;
        workers.push_back(std::move(worker));
        started.Init(address, port, retry);
        return started;
    }

    static void Search(CSearchDeviceThread& worker) {
        const BroadcastDatagram query = BuildBroadcastQuery();
        worker.ResetLastDevice();
        worker.SendSearch(query.data());
    }

    static std::optional<DeviceRecord> WaitForDevice(const std::string& ip,
                                                     std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        do {
            for (const DeviceRecord& record : CDeviceRegistry::GetInstance().Snapshot()) {
                if (RecordText(record.szIP) == ip) {
                    return record;
                }
            }
            std::this_thread::sleep_for(10ms);
        } while (std::chrono::steady_clock::now() < end);
        return std::nullopt;
    }

    static bool WaitForEmptyRegistry(std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!CDeviceRegistry::GetInstance().Snapshot().empty()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

    static std::string ProgramTarget(int port) {
        return testlan::ProgramAddress() + ":" + std::to_string(port);
    }

    // Where a datagram reaches the worker on port: the group for the group worker (its port
    // 1900 hears nothing else), the program host's address otherwise.
    static std::string WorkerTarget(int port) {
        return port == kSsdpPort ? std::string(kSsdpGroupAddress) + ":" + std::to_string(port)
                                 : ProgramTarget(port);
    }

    WorkerTestLog log;
    std::vector<std::unique_ptr<CSearchDeviceThread>> workers;
};

TEST_F(WorkerLan, BroadcastAndSsdpDevicesReachTheRegistry) {
    testlan::Simulator broadcastDevice(1, {"--device", kDeviceA, "--answer", "broadcast"});
    testlan::Simulator ssdpDevice(2, {"--device", kDeviceB, "--answer", "ssdp"});
    ASSERT_TRUE(broadcastDevice.WaitReady());
    ASSERT_TRUE(ssdpDevice.WaitReady());
    auto& broadcast = Start<CSearchDeviceBroadcastThread>(67);
    auto& ssdp = Start<CSearchDeviceMulticastThread>(1900);
    Search(broadcast);
    Search(ssdp);

    const auto a = WaitForDevice("198.18.1.10");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(RecordText(a->szId), "A1");
    EXPECT_EQ(RecordText(a->szHostName), "nas1");
    EXPECT_EQ(RecordText(a->szVendor), "KAVEM");
    EXPECT_EQ(RecordText(a->szProduct), "P1");
    EXPECT_EQ(RecordText(a->szOsVersion), "");
    EXPECT_EQ(a->nType, kMessageReply);

    const auto b = WaitForDevice("198.18.2.10");
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(RecordText(b->szId), "B2");
    EXPECT_EQ(RecordText(b->szHostName), "nas2");
    EXPECT_EQ(RecordText(b->szVendor), "QUENDA");
    EXPECT_EQ(RecordText(b->szProduct), "P2");
    EXPECT_EQ(RecordText(b->szOsVersion), "3.0");
    EXPECT_EQ(RecordText(b->szExtra), "1.05");
    EXPECT_EQ(b->nType, kMessageReply);
    EXPECT_EQ(CDeviceRegistry::GetInstance().Snapshot().size(), 2u);
    EXPECT_EQ(log.Count("SendThread 67 : Send Broadcast Search Command  "), 1);
    EXPECT_EQ(log.Count("SendThread 1900 : Send Search Device Command  "), 1);
    EXPECT_EQ(log.Count("SendThread 1900 : Add To Multicast Group Info "), 1);
}

TEST_F(WorkerLan, AliveAddsAndByebyeRemoves) {
    testlan::Simulator device(1, {"--device", kDeviceA, "--answer", "none"});
    ASSERT_TRUE(device.WaitReady());
    Start<CSearchDeviceMulticastThread>(1900);
    device.Signal(SIGUSR2);  // alive
    const auto alive = WaitForDevice("198.18.1.10");
    ASSERT_TRUE(alive.has_value());
    EXPECT_EQ(alive->nType, kMessageAlive);
    EXPECT_EQ(RecordText(alive->szId), "A1");

    // The first good-bye repeats the alive's text fields: dropped as an old device.
    device.Signal(SIGHUP);
    ASSERT_TRUE(log.WaitFor(
        "SendThread 1900 : Handle Mulitcast Recive Information Fail : Old Device, type = 4 "));
    EXPECT_EQ(CDeviceRegistry::GetInstance().Snapshot().size(), 1u);
    device.Signal(SIGHUP);
    EXPECT_TRUE(WaitForEmptyRegistry());
}

// A device that answers every search three times, late: the broadcast worker hands its answer
// over once per search, the SSDP worker every other time.
TEST_F(WorkerLan, RepeatedRepliesFollowEachWorkersRule) {
    testlan::Simulator device(1, {"--device", kDeviceA, "--repeat", "3", "--delay", "200"});
    ASSERT_TRUE(device.WaitReady());
    auto& broadcast = Start<CSearchDeviceBroadcastThread>(67);
    auto& ssdp = Start<CSearchDeviceMulticastThread>(1900);
    Search(broadcast);
    Search(ssdp);
    ASSERT_TRUE(log.WaitFor("SendThread 67 : Handle Broadcast Recive Information  ", 3));
    EXPECT_EQ(log.Count("SendThread 67 : Handle Broadcast Recive Information Success "), 1);
    EXPECT_EQ(log.Count("SendThread 67 : Handle Broadcast Recive Information Fail "), 2);
    // First and third handed over, the second dropped.
    ASSERT_TRUE(
        log.WaitFor("SendThread 1900 : Handle Mulitcast Recive Information Success, type = 1 ", 2));
    EXPECT_EQ(
        log.Count(
            "SendThread 1900 : Handle Mulitcast Recive Information Fail : Old Device, type = 1 "),
        1);
}

TEST_F(WorkerLan, Datagram1024IsHandedOverWhole) {
    Start<CSearchDeviceMulticastThread>(1900);
    // The message's identity ends with its last two bytes: cut by one, it would be dropped.
    ASSERT_EQ(
        testlan::RunSimulator(1, {"--device", kDeviceA, "--send", "ssdp", "--fault", "size1024",
                                  "--to", WorkerTarget(1900), "--duration", "0"}),
        0);
    const auto device = WaitForDevice("198.18.1.10");
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(RecordText(device->szId), "A1");
    EXPECT_EQ(log.Count("SendThread 1900 : Recive Socket Protocol IP : 198.18.1.10, nLen : 1024  "),
              1);
    EXPECT_EQ(log.Count(NullInfo(1900)), 0);
}

namespace {

// Bytes the system holds for the socket fd and the datagrams it dropped for want of room.
struct SocketQueue {
    std::uint32_t bytes = 0;
    std::uint32_t drops = 0;
};

SocketQueue QueueOf(int fd) {
    std::array<std::uint32_t, SK_MEMINFO_VARS> info{};
    socklen_t size = sizeof info;
    if (::getsockopt(fd, SOL_SOCKET, SO_MEMINFO, info.data(), &size) != 0) {
        return {~0u, ~0u};
    }
    return {info[SK_MEMINFO_RMEM_ALLOC], info[SK_MEMINFO_DROPS]};
}

// The flood's numbers (identity "B2-<n>") in the order they were handed over.
std::mutex floodOrderLock;
std::vector<long> floodOrder;

ReplyVerdict HeldAndNumbered(const DeviceRecord& record, const ReplySource& source) {
    const std::string id(RecordText(record.szId));
    if (id.starts_with("B2-")) {
        std::lock_guard lock(floodOrderLock);
        floodOrder.push_back(std::atol(id.c_str() + 3));
    }
    return HeldHandOver(record, source);
}

std::vector<long> FloodOrder() {
    std::lock_guard lock(floodOrderLock);
    return floodOrder;
}

}  // namespace

// A burst arrives while the first reply's hand-over is held: the receive thread goes on
// taking every datagram from the socket, so the system's buffer is empty again long before
// the hand-over goes on, and once it does every reply is handed over, in arrival order.
TEST_F(WorkerLan, ReceivingGoesOnWhileTheHandOverIsHeld) {
    constexpr long kBurst = 3000;
    SetFoundDeviceHandler(HeldAndNumbered);
    holdHandOver = true;
    Start<CSearchDeviceBroadcastThread>(67);
    ASSERT_TRUE(log.WaitFor(Begin(67)));
    ASSERT_EQ(testlan::RunSimulator(1, {"--device", kDeviceA, "--send", "broadcast", "--to",
                                        ProgramTarget(67), "--duration", "0"}),
              0);
    ASSERT_TRUE(log.WaitFor("Handle 67 : Search 67 Thread Find Device have Mutex  "));
    ASSERT_EQ(
        testlan::RunSimulator(2, {"--device", kDeviceB, "--flood", std::to_string(kBurst), "--rate",
                                  "20000", "--send", "broadcast", "--to", ProgramTarget(67)}),
        0);
    const std::vector<int> sockets = SocketsOnPort(67);
    ASSERT_FALSE(sockets.empty());
    SocketQueue queue = QueueOf(sockets.front());
    for (const auto end = std::chrono::steady_clock::now() + 2s;
         queue.bytes != 0 && std::chrono::steady_clock::now() < end;
         queue = QueueOf(sockets.front())) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(queue.bytes, 0u) << "the receive thread stopped taking datagrams";
    EXPECT_EQ(queue.drops, 0u);
    EXPECT_TRUE(FloodOrder().empty());
    holdHandOver = false;

    std::vector<long> order = FloodOrder();
    for (const auto end = std::chrono::steady_clock::now() + 10s;
         order.size() < kBurst && std::chrono::steady_clock::now() < end; order = FloodOrder()) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(static_cast<long>(order.size()), kBurst);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    // The burst's lines out before the workers end, so that their last lines find room in
    // the log's queue.
    FlushLog();
}

struct BadDatagramCase {
    const char* name;
    bool broadcast;
    const char* fault;
};

void PrintTo(const BadDatagramCase& c, std::ostream* out) {
    *out << c.name;
}

class WorkerLanBadDatagram : public WorkerLan,
                             public ::testing::WithParamInterface<BadDatagramCase> {};

// An empty or oversized datagram queued between two replies: it is logged as before and
// dropped, and the reply queued behind it on the same socket is still read.
TEST_P(WorkerLanBadDatagram, IsDroppedAndTheRepliesQueuedBehindItAreRead) {
    const BadDatagramCase& c = GetParam();
    const int port = c.broadcast ? 67 : 1900;
    const char* kind = c.broadcast ? "broadcast" : "ssdp";
    SetFoundDeviceHandler(HeldHandOver);
    holdHandOver = true;
    if (c.broadcast) {
        Start<CSearchDeviceBroadcastThread>(port);
    } else {
        Start<CSearchDeviceMulticastThread>(port);
    }
    ASSERT_TRUE(log.WaitFor(Begin(port)));
    const auto send = [&](int host, const std::string& device, std::vector<std::string> more) {
        std::vector<std::string> args = {"--device",         device,       "--send", kind, "--to",
                                         WorkerTarget(port), "--duration", "0"};
        args.insert(args.end(), more.begin(), more.end());
        return testlan::RunSimulator(host, args);
    };
    // The first reply holds the receive thread in its hand-over while the others queue up.
    ASSERT_EQ(send(1, kDeviceA, {}), 0);
    const std::string p = std::to_string(port);
    ASSERT_TRUE(log.WaitFor("Handle " + p + " : Search " + p + " Thread Find Device have Mutex  "));
    ASSERT_EQ(send(1, kDeviceA, {"--fault", c.fault}), 0);
    ASSERT_EQ(send(2, kDeviceB, {}), 0);
    holdHandOver = false;

    ASSERT_TRUE(WaitForDevice("198.18.1.10").has_value());
    ASSERT_TRUE(WaitForDevice("198.18.2.10").has_value());
    EXPECT_EQ(log.Count(NullInfo(port)), 1);
    EXPECT_EQ(log.Count(Line("SendThread %d : Reciver Socket Protocol Info, nReceive = 0  ", port)),
              1);
    // Still the first socket and the first thread.
    EXPECT_EQ(log.Count(Begin(port)), 1);
    EXPECT_EQ(log.Count(Finish(port)), 0);
    EXPECT_EQ(log.Count(Line("SendThread %d : Exit Search Device Tread , bExitSock : 1  ", port)),
              0);
}

INSTANTIATE_TEST_SUITE_P(Faults, WorkerLanBadDatagram,
                         ::testing::Values(BadDatagramCase{"SsdpOversize", false, "size1025"},
                                           BadDatagramCase{"SsdpEmpty", false, "zero"},
                                           BadDatagramCase{"BroadcastOversize", true, "size1025"},
                                           BadDatagramCase{"BroadcastEmpty", true, "zero"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Breaks the worker's socket from outside, as a real receive failure would.
struct ReceiveFailureCase {
    const char* name;
    std::function<void(int fd)> breakSocket;
};

void PrintTo(const ReceiveFailureCase& c, std::ostream* out) {
    *out << c.name;
}

class WorkerLanRestart
    : public WorkerLan,
      public ::testing::WithParamInterface<std::tuple<bool, ReceiveFailureCase>> {};

TEST_P(WorkerLanRestart, ReceiveFailureRestartsTheSocket) {
    const auto& [broadcast, failure] = GetParam();
    const int port = broadcast ? 67 : 1900;
    const char* kind = broadcast ? "broadcast" : "ssdp";
    if (broadcast) {
        Start<CSearchDeviceBroadcastThread>(port);
    } else {
        Start<CSearchDeviceMulticastThread>(port);
    }
    ASSERT_TRUE(log.WaitFor(Line("SendThread %d : Wait Reciver Socket Protocol Info  ", port)));
    const std::vector<int> sockets = SocketsOnPort(port);
    ASSERT_FALSE(sockets.empty());
    failure.breakSocket(sockets.front());
    ASSERT_TRUE(log.WaitFor(NullInfo(port)));
    // A new socket on the same port and a new receive thread.
    ASSERT_TRUE(log.WaitFor(Begin(port), 2));
    EXPECT_EQ(log.Count(Line("SendThread %d : Reciver Socket Protocol Info, nReceive = 0  ", port)),
              1);
    EXPECT_TRUE(log.WaitFor(Finish(port), 1));
    EXPECT_EQ(log.Count(Line("SendThread %d : Create Search Device Work Thread Error : Address "
                             "already in use   ",
                             port)),
              0);
    if (!broadcast) {
        EXPECT_EQ(log.Count("SendThread 1900 : Leave To Multicast Group Info "), 1);
        EXPECT_EQ(log.Count("SendThread 1900 : Add To Multicast Group Info "), 2);
    }

    // It receives again.
    ASSERT_EQ(testlan::RunSimulator(1, {"--device", kDeviceA, "--send", kind, "--to",
                                        WorkerTarget(port), "--duration", "0"}),
              0);
    const auto device = WaitForDevice("198.18.1.10");
    ASSERT_TRUE(device.has_value());
    EXPECT_EQ(RecordText(device->szId), "A1");
}

const ReceiveFailureCase kShutDown = {"ShutDown", [](int fd) { ::shutdown(fd, SHUT_RD); }};
// A wait in progress keeps the time-out it began with: one byte, read and dropped by either
// kind, wakes it into the next wait, which times out.
const ReceiveFailureCase kTimedOut = {
    "TimedOut", [](int fd) {
        const timeval shortWait = {0, 20000};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &shortWait, sizeof shortWait);
        sockaddr_in self{};
        socklen_t selfSize = sizeof self;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&self), &selfSize);
        // A socket bound to a group hears what is sent to the group alone.
        if (!IN_MULTICAST(ntohl(self.sin_addr.s_addr))) {
            ::inet_pton(AF_INET, testlan::ProgramAddress().c_str(), &self.sin_addr);
        }
        const int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
        ::sendto(sender, "x", 1, 0, reinterpret_cast<sockaddr*>(&self), sizeof self);
        ::close(sender);
    }};

INSTANTIATE_TEST_SUITE_P(Failures, WorkerLanRestart,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(kShutDown, kTimedOut)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Broadcast" : "Ssdp") +
                                    std::get<1>(info.param).name;
                         });

class WorkerLanExit : public WorkerLan, public ::testing::WithParamInterface<bool> {};

TEST_P(WorkerLanExit, ExitDuringTheWaitEndsTheThread) {
    const bool broadcast = GetParam();
    const int port = broadcast ? 67 : 1900;
    CSearchDeviceThread& worker =
        broadcast ? static_cast<CSearchDeviceThread&>(Start<CSearchDeviceBroadcastThread>(port))
                  : Start<CSearchDeviceMulticastThread>(port);
    ASSERT_TRUE(log.WaitFor(Line("SendThread %d : Wait Reciver Socket Protocol Info  ", port)));
    std::this_thread::sleep_for(50ms);  // into the receive itself
    worker.Exit();
    // A generous bound: without the wake-up the receive would wait for ever.
    ASSERT_TRUE(log.WaitFor(Finish(port), 1, 5s));
    EXPECT_EQ(log.Count(NullInfo(port)), 0);
    EXPECT_EQ(log.Count(Begin(port)), 1);
    bool finishPrecise = false, exitPrecise = false;
    for (const std::string& line : log.Lines()) {
        finishPrecise |= line.starts_with("[--") && line.ends_with("--]*" + Finish(port) + "\r");
        exitPrecise |= line.starts_with("[--") &&
                       line.ends_with(Line("--]*SendThread %d : Exit Search Device Tread , "
                                           "bExitSock : 1  \r",
                                           port));
    }
    EXPECT_TRUE(finishPrecise);
    EXPECT_TRUE(exitPrecise);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WorkerLanExit, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "Broadcast" : "Ssdp");
                         });

enum class WorkerKind { kBroadcast, kSsdp, kCommand };

class WorkerLanSteps : public WorkerLan, public ::testing::WithParamInterface<WorkerKind> {
protected:
    // The line form ("precise" or "stamped") and the message of each line that starts with
    // prefix, in file order.
    static std::vector<std::string> FormsAndMessages(const WorkerTestLog& since,
                                                     const std::string& prefix) {
        const std::vector<std::string> lines = since.Lines();
        const std::vector<std::string> messages = since.Messages();
        std::vector<std::string> tagged;
        for (std::size_t i = 0; i < lines.size() && i < messages.size(); ++i) {
            if (messages[i].starts_with(prefix)) {
                tagged.push_back((lines[i].starts_with("[--") ? "precise " : "stamped ") +
                                 messages[i]);
            }
        }
        return tagged;
    }
};

// Each kind's set-up logs its steps in their order (the first line's trailing blanks differ
// by kind), and its Exit during the wait logs the kind's own exit form.
TEST_P(WorkerLanSteps, SetUpAndExitLogEachKindsSteps) {
    const WorkerKind kind = GetParam();
    const int port = kind == WorkerKind::kBroadcast ? 67 : kind == WorkerKind::kSsdp ? 1900 : 1530;
    const std::string address = kind == WorkerKind::kCommand ? testlan::ProgramAddress() : "";
    CSearchDeviceThread& worker =
        kind == WorkerKind::kBroadcast
            ? static_cast<CSearchDeviceThread&>(Start<CSearchDeviceBroadcastThread>(port))
        : kind == WorkerKind::kSsdp
            ? static_cast<CSearchDeviceThread&>(Start<CSearchDeviceMulticastThread>(port))
            : Start<CSearchDeviceMultiCommandThead>(port, true, address);
    const std::string p = "SendThread " + std::to_string(port) + " : ";
    ASSERT_TRUE(log.WaitFor(p + "Wait Reciver Socket Protocol Info  "));

    // The 4 MiB asked for, forced past the system's limit with the privilege this test has
    // (CAP_NET_ADMIN), as the system reports it: twice the bytes it counts.
    const std::string bufferSize = "stamped " + p + "Receive Buffer Size : 8388608  ";
    std::vector<std::string> setUp = {"stamped " + p +
                                      "Init Search Device Work Thread Value, strIP : " + address +
                                      ", nPort : " + std::to_string(port) + "  "};
    // The group worker's search socket is set up first, on a port of its own, which its
    // receive thread's lines then carry.
    const int searchPort = worker.LastOutcome().searchPort;
    const std::string s = "SendThread " + std::to_string(searchPort) + " : ";
    if (kind == WorkerKind::kSsdp) {
        ASSERT_GT(searchPort, 0);
        ASSERT_NE(searchPort, port);
        setUp.insert(setUp.end(), {"stamped " + p + "Create Group Search Socket  ", bufferSize,
                                   "stamped " + p + "Group Search Socket Port : " +
                                       std::to_string(searchPort) + "  "});
        EXPECT_EQ(FormsAndMessages(log, s),
                  (std::vector<std::string>{"stamped " + s + "Begin Search Device Work Thread  ",
                                            "stamped " + s + "Wait Reciver Socket Protocol Info  "}));
    } else {
        EXPECT_EQ(searchPort, 0);
    }
    // The receive thread starts after the set-up's last line, so the order is fixed.
    setUp.insert(setUp.end(), {"stamped " + p + "Create Search Device Work Thread" +
                                   (kind == WorkerKind::kBroadcast ? " " : "   "),
                               bufferSize});
    if (kind == WorkerKind::kSsdp) {
        setUp.push_back("stamped " + p + "Add To Multicast Group Info ");
        setUp.push_back("stamped " + p + "Multicast Group Interfaces : lan0 " +
                        testlan::ProgramAddress() + "  ");
    }
    setUp.push_back("stamped " + p + "Begin Search Device Work Thread  ");
    setUp.push_back("stamped " + p + "Wait Reciver Socket Protocol Info  ");
    EXPECT_EQ(FormsAndMessages(log, p), setUp);

    const WorkerTestLog sinceExit;
    std::this_thread::sleep_for(50ms);  // into the receive itself
    worker.Exit();
    ASSERT_TRUE(sinceExit.WaitFor(Finish(port)));
    std::vector<std::string> exitSteps = FormsAndMessages(sinceExit, p);
    if (kind == WorkerKind::kSsdp) {
        // The group is left before the socket closes, so before the receive returns.
        ASSERT_GE(exitSteps.size(), 2u);
        EXPECT_EQ(exitSteps[0], "stamped " + p + "Leave To Multicast Group Info ");
        EXPECT_EQ(exitSteps[1], "stamped " + p + "Multicast Group Interfaces : lan0 " +
                                    testlan::ProgramAddress() + "  ");
        exitSteps.erase(exitSteps.begin(), exitSteps.begin() + 2);
        // The search socket closes with it.
        ASSERT_TRUE(sinceExit.WaitFor(Finish(searchPort)));
        std::vector<std::string> searchExit = FormsAndMessages(sinceExit, s);
        std::sort(searchExit.begin(), searchExit.end());
        EXPECT_EQ(searchExit,
                  (std::vector<std::string>{"precise " + s + "Exit Search Device Tread , bExitSock : 1  ",
                                            "precise " + Finish(searchPort),
                                            "stamped " + s + "Reciver Socket Protocol Info, nReceive = 0  "}));
    }
    const std::string received = "stamped " + p + "Reciver Socket Protocol Info, nReceive = 0  ";
    const std::string finished = "precise " + Finish(port);
    const auto at = [&](const std::string& step) {
        return std::find(exitSteps.begin(), exitSteps.end(), step) - exitSteps.begin();
    };
    EXPECT_LT(at(received), at(finished));
    // The exit line comes from this thread, the others from the receive thread: any order.
    std::sort(exitSteps.begin(), exitSteps.end());
    std::vector<std::string> expected = {(kind == WorkerKind::kCommand ? "stamped " : "precise ") +
                                             p + "Exit Search Device Tread , bExitSock : 1  ",
                                         received, finished};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(exitSteps, expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, WorkerLanSteps,
                         ::testing::Values(WorkerKind::kBroadcast, WorkerKind::kSsdp,
                                           WorkerKind::kCommand),
                         [](const auto& info) {
                             return std::string(info.param == WorkerKind::kBroadcast ? "Broadcast"
                                                : info.param == WorkerKind::kSsdp    ? "Ssdp"
                                                                                     : "Command");
                         });

// Another SSDP program's listener: *:1900 with SO_REUSEADDR, as media servers bind it.
class SharingListener {
public:
    SharingListener() : handle(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0)) {
        const int on = 1;
        ::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in any{};
        any.sin_family = AF_INET;
        any.sin_port = htons(1900);
        bound = ::bind(handle, reinterpret_cast<sockaddr*>(&any), sizeof any) == 0;
    }
    SharingListener(const SharingListener&) = delete;
    SharingListener& operator=(const SharingListener&) = delete;
    ~SharingListener() { ::close(handle); }

    bool Bound() const { return bound; }

    // The datagrams that reached it so far.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        char buffer[2048];
        for (ssize_t n; (n = ::recv(handle, buffer, sizeof buffer, 0)) >= 0;) {
            taken.emplace_back(buffer, static_cast<std::size_t>(n));
        }
        return taken;
    }

private:
    int handle;
    bool bound = false;
};

std::size_t CountStarting(const std::vector<std::string>& datagrams, std::string_view start) {
    return static_cast<std::size_t>(
        std::count_if(datagrams.begin(), datagrams.end(),
                      [&](const std::string& datagram) { return datagram.starts_with(start); }));
}

class WorkerLanSharedPort : public WorkerLan, public ::testing::WithParamInterface<bool> {};

// The group worker shares port 1900 with a listener that came before it or after it. Both hear
// the group's announcements. A datagram sent to port 1900 of this host reaches one socket only
// (the one bound last, measured and written down in the README): the replies to the worker's
// search come to its search socket instead, whichever came first, and none to the listener.
TEST_P(WorkerLanSharedPort, HearsTheGroupBesideAnotherListener) {
    const bool listenerFirst = GetParam();
    testlan::Simulator device(1, {"--device", kDeviceA});
    ASSERT_TRUE(device.WaitReady());
    std::unique_ptr<SharingListener> listener;
    if (listenerFirst) {
        listener = std::make_unique<SharingListener>();
    }
    auto& ssdp = Start<CSearchDeviceMulticastThread>(1900);
    if (!listenerFirst) {
        listener = std::make_unique<SharingListener>();
    }
    ASSERT_TRUE(listener->Bound());
    ASSERT_TRUE(log.WaitFor(Begin(1900)));
    EXPECT_EQ(log.Count("SendThread 1900 : Create Search Device Work Thread Error : Address "
                        "already in use   "),
              0);

    device.Signal(SIGUSR2);  // alive, to the group
    const auto alive = WaitForDevice("198.18.1.10");
    ASSERT_TRUE(alive.has_value());
    EXPECT_EQ(alive->nType, kMessageAlive);
    ASSERT_TRUE(WaitUntil([&] { return CountStarting(listener->Take(), "NOTIFY") == 1; }));

    CDeviceRegistry::GetInstance().Clear();
    Search(ssdp);
    const bool workerHeard = WaitForDevice("198.18.1.10", 1s).has_value();
    const std::size_t listenerHeard = CountStarting(listener->Take(), "HTTP/1.1 200");
    EXPECT_TRUE(workerHeard);
    EXPECT_EQ(listenerHeard, 0u);
}

INSTANTIATE_TEST_SUITE_P(Orders, WorkerLanSharedPort, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "ListenerFirst" : "ListenerAfter");
});

// Port 1900 held by a program that does not share it: the group worker hears no announcement,
// but its search goes out from its own socket and finds the device, as does the broadcast.
TEST_F(WorkerLan, TakenSsdpPortLeavesTheSearchesGoing) {
    boost::asio::io_context io;
    boost::asio::ip::udp::socket holder(
        io, boost::asio::ip::udp::endpoint(boost::asio::ip::udp::v4(), 1900));
    testlan::Simulator device(1, {"--device", kDeviceA});
    ASSERT_TRUE(device.WaitReady());
    auto& broadcast = Start<CSearchDeviceBroadcastThread>(67);
    auto& ssdp = Start<CSearchDeviceMulticastThread>(1900);
    EXPECT_EQ(log.Count("SendThread 1900 : Create Search Device Work Thread Error : Address "
                        "already in use   "),
              1);
    EXPECT_EQ(log.Count(Begin(1900)), 0);
    const CSearchDeviceThread::Outcome outcome = ssdp.LastOutcome();
    EXPECT_EQ(outcome.listenError, std::errc::address_in_use);
    EXPECT_FALSE(outcome.setUpError);
    Search(ssdp);
    const auto found = WaitForDevice("198.18.1.10");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->nType, kMessageReply);
    EXPECT_TRUE(ssdp.LastOutcome().sent);
    EXPECT_EQ(log.Count("SendThread 1900 : Send Search Device Error : Bad file descriptor   "), 0);
    // Leaving the group without a socket fails; that message carries its own line end, so the
    // stamp stands on a line of its own.
    const WorkerTestLog sinceExit;
    ssdp.Exit();
    const std::vector<std::string> lines = sinceExit.Lines();
    const auto error =
        std::find(lines.begin(), lines.end(),
                  "SendThread 1900 : Alter Device Mulitcast Group Error : Bad file descriptor  \r");
    ASSERT_NE(error, lines.end());
    ASSERT_NE(error + 1, lines.end());
    EXPECT_TRUE(std::regex_match(*(error + 1), std::regex(R"(\*\[\d\d::\d\d:\d\d:\d\d\]\r)")))
        << *(error + 1);
    CDeviceRegistry::GetInstance().Clear();
    Search(broadcast);
    EXPECT_TRUE(WaitForDevice("198.18.1.10").has_value());
}

// A restart after a receive failure binds the worker's address again; when the address has
// gone meanwhile, the receive thread retries on the following ports while this thread goes on
// searching through the worker and reading its port.
TEST_F(WorkerLan, RestartRetriesOnTheReceiveThreadWhileSearchesGoOn) {
    const std::string address = "198.18.0.5";
    const auto lan0 = [&](const char* verb) {
        return RunCommand({"ip", "addr", verb, address + "/16", "dev", "lan0"});
    };
    ASSERT_EQ(lan0("add"), 0);
    SetFoundDeviceHandler(HeldHandOver);
    holdHandOver = true;
    auto& worker = Start<CSearchDeviceMultiCommandThead>(1530, true, address);
    ASSERT_TRUE(log.WaitFor(Begin(1530)));
    const std::string to = address + ":1530";
    ASSERT_EQ(testlan::RunSimulator(
                  1, {"--device", kDeviceA, "--send", "ssdp", "--to", to, "--duration", "0"}),
              0);
    ASSERT_TRUE(log.WaitFor("Handle 1530 : Search 1530 Thread Find Device have Mutex  "));
    const std::vector<int> sockets = SocketsOnPort(1530);
    ASSERT_FALSE(sockets.empty());
    kShutDown.breakSocket(sockets.front());  // the next receive fails
    ASSERT_EQ(lan0("del"), 0);
    holdHandOver = false;

    const BroadcastDatagram query = BuildBroadcastQuery();
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (worker.Port() < 1550 && std::chrono::steady_clock::now() < end) {
        worker.SendSearch(query.data());
    }
    EXPECT_EQ(worker.Port(), 1550);
    EXPECT_EQ(log.Count(NullInfo(1530)), 1);
    EXPECT_EQ(log.Count("SendThread 1531 : Test Create Search Device Work Thread, testCount = 1, "
                        "port = 1531  "),
              1);
    EXPECT_TRUE(log.WaitFor("SendThread 1550 : Handle Create Search Device Work Thread Error  "));
    EXPECT_EQ(log.Count(Begin(1550)), 0);
}

// With bTestCreate a taken port is retried on the following ones, 20 of them in the worker's
// life at the most; the log lines carry the port of each attempt.
TEST_F(WorkerLan, TakenPortsAreRetriedOnTheFollowingOnes) {
    boost::asio::io_context io;
    std::vector<std::unique_ptr<boost::asio::ip::udp::socket>> holders;
    const auto hold = [&](int port) {
        holders.push_back(std::make_unique<boost::asio::ip::udp::socket>(
            io, boost::asio::ip::udp::endpoint(boost::asio::ip::udp::v4(),
                                               static_cast<unsigned short>(port))));
    };
    for (int port = 1900; port < 1903; ++port) {
        hold(port);
    }
    auto& ssdp = Start<CSearchDeviceMulticastThread>(1900, true);
    EXPECT_EQ(ssdp.Port(), 1903);
    EXPECT_EQ(log.Count("SendThread 1903 : Test Create Search Device Work Thread, testCount = 3, "
                        "port = 1903  "),
              1);
    EXPECT_EQ(log.Count("SendThread 1903 : Create Search Device Work Thread Error : Address "
                        "already in use   "),
              0);
    ASSERT_TRUE(log.WaitFor(Begin(1903)));

    for (int port = 2000; port <= 2020; ++port) {
        hold(port);
    }
    auto& none = Start<CSearchDeviceMulticastThread>(2000, true);
    EXPECT_EQ(none.Port(), 2020);
    EXPECT_EQ(log.Count("SendThread 2020 : Test Create Search Device Work Thread, testCount = 20, "
                        "port = 2020  "),
              1);
    EXPECT_EQ(log.Count("SendThread 2020 : Handle Create Search Device Work Thread Error  "), 1);
    EXPECT_EQ(log.Count(Begin(2020)), 0);

    // At the top of the port range the retries end with port 65535: 65536 would have bound
    // some free port instead.
    for (int port = 65533; port <= 65535; ++port) {
        hold(port);
    }
    auto& top = Start<CSearchDeviceMulticastThread>(65533, true);
    EXPECT_EQ(top.Port(), 65535);
    EXPECT_EQ(log.Count("SendThread 65535 : Test Create Search Device Work Thread, testCount = 2, "
                        "port = 65535  "),
              1);
    EXPECT_EQ(log.Count("SendThread 65535 : Handle Create Search Device Work Thread Error  "), 1);
    EXPECT_EQ(log.Count(Begin(65535)), 0);
    EXPECT_EQ(log.Count(Begin(0)), 0);
}

}  // namespace
