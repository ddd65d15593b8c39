// SPDX-License-Identifier: MIT
// The reply observer hears of every datagram a worker read, with where it came from and what
// became of it, through the workers' HandleReceive and the hand-over into the registry.
#include <gtest/gtest.h>

#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/ReplyObserver.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "discovery/workers/SearchDeviceBroadcastThread.h"
#include "discovery/workers/SearchDeviceMultiCommandThead.h"
#include "discovery/workers/SearchDeviceMulticastThread.h"
#include "tests/support/TestRecords.h"
#include "tests/unit/discovery/workers/WorkerTestLog.h"
#include "tools/simulator/DeviceMessages.h"

// Verdicts by name in failure messages.
void PrintTo(ReplyVerdict verdict, std::ostream* os) {
    *os << ReplyVerdictName(verdict);
}

namespace {

constexpr const char* kSender = "198.18.1.10";

struct Heard {
    std::string sender;
    SearchKind kind;
    std::string localAddress;
    int port;
    ReplyVerdict verdict;
    std::string id;

    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& h, std::ostream* os) {
    *os << h.sender << " " << SearchKindName(h.kind) << " [" << h.localAddress << "] " << h.port
        << " " << ReplyVerdictName(h.verdict) << " " << h.id;
}

std::mutex heardLock;
std::vector<Heard> heard;

class ReplyObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        CDeviceRegistry::GetInstance().Clear();
        SetFoundDeviceHandler(DispatchFoundDevice);
        SetReplyObserver(
            [](const ReplySource& source, ReplyVerdict verdict, const DeviceRecord& record) {
                std::lock_guard lock(heardLock);
                heard.push_back({std::string(source.sender), source.kind,
                                 std::string(source.localAddress), source.port, verdict,
                                 std::string(RecordText(record.szId))});
            });
    }
    void TearDown() override {
        SetReplyObserver(nullptr);
        SetFoundDeviceHandler(nullptr);
        CDeviceRegistry::GetInstance().Clear();
    }

    static void Feed(CSearchDeviceThread& worker, const std::string& bytes) {
        std::string buffer = bytes;
        buffer.push_back('\0');
        worker.HandleReceive(buffer.data(), static_cast<int>(bytes.size()), kSender);
    }

    static std::vector<ReplyVerdict> Verdicts() {
        std::vector<ReplyVerdict> verdicts;
        for (const Heard& h : heard) {
            verdicts.push_back(h.verdict);
        }
        return verdicts;
    }

    WorkerTestLog log;
};

std::string Alive(const std::string& host = "nas1", const std::string& vendor = "KAVEM",
                  const std::string& nts = "ssdp:alive") {
    return "NOTIFY * HTTP/1.1\r\nLOCATION: http://198.18.1.10:80/d.xml\r\nNT: upnp:rootdevice\r\n"
           "NTS: " +
           nts + "\r\nSERVER: VEXA/2.1, UPnP/1.0, " + vendor + "/" + host +
           "/P1\r\nUSN: uuid:A1::upnp:rootdevice\r\n\r\n";
}

std::string BroadcastReply(std::string_view text) {
    const BroadcastDatagram reply = BuildBroadcastReply(1, text);
    return {reply.begin(), reply.end()};
}

TEST_F(ReplyObserverTest, SsdpVerdictsInTheOrderRead) {
    CSearchDeviceMulticastThread worker;
    Feed(worker, Alive());
    Feed(worker, Alive());                // the repeat check
    Feed(worker, Alive("nas2"));          // same address, other details
    Feed(worker, Alive("nas2"));          // repeat dropped, lastDevice cleared
    Feed(worker, Alive("nas2"));          // passes, same as the entry
    Feed(worker, Alive("nas3", "ACME"));  //
    Feed(worker, Alive("nas3", "KAVEM", "ssdp:update"));
    Feed(worker, "HTTP/1.1 200 OK\r\nSERVER: VEXA/2.1, UPnP/1.0, KAVEM/x/P1\r\n\r\n");  // no USN
    Feed(worker, std::string(kSsdpSearchText));
    Feed(worker, Alive("nas3", "KAVEM", "ssdp:byebye"));  // the texts of the update before
    Feed(worker, Alive("nas3", "KAVEM", "ssdp:byebye"));
    Feed(worker, Alive("nas4", "KAVEM", "ssdp:byebye"));  // nothing listed with that identity
    using V = ReplyVerdict;
    EXPECT_EQ(Verdicts(), (std::vector<ReplyVerdict>{
                              V::kAdded, V::kDuplicate, V::kUpdated, V::kDuplicate, V::kUnchanged,
                              V::kVendorNotAccepted, V::kIgnored, V::kMalformed, V::kForeign,
                              V::kDuplicate, V::kRemoved, V::kIgnored}));
    for (const Heard& h : heard) {
        EXPECT_EQ(h.sender, kSender);
        EXPECT_EQ(h.kind, SearchKind::kGroup);
        EXPECT_EQ(h.localAddress, "");
        EXPECT_EQ(h.port, 1530);  // a worker's default port before Init
    }
    EXPECT_EQ(heard[0].id, "A1");
    EXPECT_EQ(heard[7].id, "");  // nothing read from a malformed message
    EXPECT_TRUE(CDeviceRegistry::GetInstance().Snapshot().empty());
}

TEST_F(ReplyObserverTest, BroadcastAndInterfaceWorkersNameTheirKind) {
    CSearchDeviceBroadcastThread broadcast;
    Feed(broadcast, BroadcastReply("id=B1&host=nas&vendor=KAVEM&product=P1"));
    Feed(broadcast, BroadcastReply("id=B1&host=nas&vendor=KAVEM&product=P1"));
    Feed(broadcast, std::string(147, '\x0c'));
    std::string query = BroadcastReply("id=B2&vendor=KAVEM");
    query[0] = 0x0B;
    Feed(broadcast, query);
    CSearchDeviceMultiCommandThead perInterface;
    Feed(perInterface, Alive());
    using V = ReplyVerdict;
    EXPECT_EQ(Verdicts(), (std::vector<ReplyVerdict>{V::kAdded, V::kDuplicate, V::kForeign,
                                                     V::kForeign, V::kUpdated}));
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(heard[i].kind, SearchKind::kBroadcast);
    }
    EXPECT_EQ(heard[4].kind, SearchKind::kInterface);
}

// The hand-over passes the source through to the dispatcher and so to the observer as given.
TEST_F(ReplyObserverTest, HandOverCarriesTheSource) {
    const ReplySource source{.sender = "198.18.3.3",
                             .kind = SearchKind::kInterface,
                             .localAddress = "198.18.0.1",
                             .port = 1550};
    HandFoundDevice(MakeRecord("C1", "198.18.3.3"), source);
    EXPECT_EQ(heard, (std::vector<Heard>{{"198.18.3.3", SearchKind::kInterface, "198.18.0.1", 1550,
                                          ReplyVerdict::kAdded, "C1"}}));
}

TEST_F(ReplyObserverTest, NothingIsHeardWithoutAnObserver) {
    SetReplyObserver(nullptr);
    CSearchDeviceMulticastThread worker;
    Feed(worker, Alive());
    Feed(worker, std::string(kSsdpSearchText));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(CDeviceRegistry::GetInstance().Snapshot().size(), 1u);
}

TEST(ReplyObserverNames, EveryKindAndVerdictHasItsOwnName) {
    std::set<std::string> names;
    for (const SearchKind kind :
         {SearchKind::kBroadcast, SearchKind::kGroup, SearchKind::kInterface}) {
        names.insert(SearchKindName(kind));
    }
    EXPECT_EQ(names, (std::set<std::string>{"broadcast", "group", "interface"}));
    names.clear();
    int accepted = 0;
    for (int v = 0; v <= static_cast<int>(ReplyVerdict::kForeign); ++v) {
        names.insert(ReplyVerdictName(static_cast<ReplyVerdict>(v)));
        accepted += IsAccepted(static_cast<ReplyVerdict>(v)) ? 1 : 0;
    }
    EXPECT_EQ(names.size(), static_cast<std::size_t>(ReplyVerdict::kForeign) + 1);
    EXPECT_EQ(names.count("unknown"), 0u);
    EXPECT_EQ(accepted, 3);
}

}  // namespace
