// SPDX-License-Identifier: MIT
// The direct asking through workers that keep their datagrams: which datagram each address gets
// from which worker, in which order, and what a round counts, also when sends fail or wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "discovery/reach/UnicastAsking.h"
#include "tests/unit/discovery/reach/RecordingWorkers.h"

namespace {

// With no per-interface worker no address is on a searched network, so none is looked up
// first: the recorded datagrams are all that is made.
const std::vector<std::uint32_t> kAddresses = {0xC6130105, 0xC6130107, 0xC6130106};  // 198.19.1.x

// Far above any pacing a test could notice.
constexpr double kFastRate = 100000;

const BroadcastDatagram& Query() {
    static const BroadcastDatagram query = BuildBroadcastQuery();
    return query;
}

std::vector<RecordedDatagram> EachAsked(const std::vector<std::uint32_t>& addresses,
                                        std::string_view bytes, unsigned short port) {
    std::vector<RecordedDatagram> datagrams;
    for (const std::uint32_t address : addresses) {
        datagrams.push_back({std::string(bytes), address, port});
    }
    return datagrams;
}

std::vector<RecordedDatagram> Queries(const std::vector<std::uint32_t>& addresses) {
    return EachAsked(
        addresses, std::string_view(reinterpret_cast<const char*>(Query().data()), Query().size()),
        kBroadcastDevicePort);
}

std::vector<RecordedDatagram> Searches(const std::vector<std::uint32_t>& addresses) {
    return EachAsked(addresses, kSsdpSearchText, kSsdpPort);
}

// Starts a round, fast, and waits until it has sent everything.
CUnicastAsker::Counters AskAll(CUnicastAsker& asker, const std::vector<std::uint32_t>& addresses,
                               const std::vector<WorkerEntry>& workers) {
    asker.SetRate(kFastRate);
    asker.Start(addresses, workers, Query());
    asker.Wait();
    asker.Stop();
    return asker.LastRound();
}

struct WorkersCase {
    const char* what;
    bool broadcast;
    bool group;
    bool groupListedFirst;
};

// The broadcast worker is told by its kind, not by its place in the list.
TEST(UnicastAsking, TheBroadcastWorkerSendsTheQueryAndTheGroupWorkerTheSearch) {
    const WorkersCase cases[] = {
        {"both", true, true, false},
        {"both, the group worker listed first", true, true, true},
        {"the broadcast worker alone", true, false, false},
        {"the group worker alone", false, true, false},
        {"neither", false, false, false},
    };
    for (const WorkersCase& c : cases) {
        CRecordingBroadcast broadcast;
        CRecordingGroup group;
        std::vector<WorkerEntry> workers;
        if (c.broadcast) {
            workers.push_back({"", &broadcast});
        }
        if (c.group) {
            workers.insert(c.groupListedFirst ? workers.begin() : workers.end(), {"", &group});
        }
        CUnicastAsker asker;
        const CUnicastAsker::Counters counters = AskAll(asker, kAddresses, workers);

        EXPECT_EQ(broadcast.Sent(),
                  c.broadcast ? Queries(kAddresses) : std::vector<RecordedDatagram>{})
            << c.what;
        EXPECT_EQ(group.Sent(), c.group ? Searches(kAddresses) : std::vector<RecordedDatagram>{})
            << c.what;
        EXPECT_EQ(counters.addresses, kAddresses.size()) << c.what;
        EXPECT_EQ(counters.sent,
                  static_cast<std::int64_t>((c.broadcast + c.group) * kAddresses.size()))
            << c.what;
        EXPECT_EQ(counters.failed, 0) << c.what;
    }
}

TEST(UnicastAsking, RefusedSendsAreCountedAndTheRoundGoesOn) {
    CRecordingBroadcast broadcast;
    CRecordingGroup group;
    group.Refuse();
    CUnicastAsker asker;
    const CUnicastAsker::Counters counters =
        AskAll(asker, kAddresses, {{"", &broadcast}, {"", &group}});

    EXPECT_EQ(broadcast.Sent(), Queries(kAddresses));
    EXPECT_EQ(counters.sent, 3);
    EXPECT_EQ(counters.failed, 3);
}

// A full send buffer is waited for: the datagram goes once there is room, and is no failure.
TEST(UnicastAsking, AFullSendBufferIsWaitedFor) {
    CRecordingBroadcast broadcast;
    CRecordingGroup group;
    broadcast.Busy(5);
    CUnicastAsker asker;
    const CUnicastAsker::Counters counters =
        AskAll(asker, kAddresses, {{"", &broadcast}, {"", &group}});

    EXPECT_EQ(broadcast.Sent(), Queries(kAddresses));
    EXPECT_EQ(group.Sent(), Searches(kAddresses));
    EXPECT_EQ(counters.sent, 6);
    EXPECT_EQ(counters.failed, 0);
}

TEST(UnicastAsking, ARoundWithoutAddressesSendsNothingAndIsDone) {
    CRecordingBroadcast broadcast;
    CRecordingGroup group;
    CUnicastAsker asker;
    const CUnicastAsker::Counters counters = AskAll(asker, {}, {{"", &broadcast}, {"", &group}});

    EXPECT_TRUE(broadcast.Sent().empty());
    EXPECT_TRUE(group.Sent().empty());
    EXPECT_EQ(counters.addresses, 0u);
    EXPECT_EQ(counters.sent, 0);
}

// At 20 datagrams a second a round of 200 addresses would take 20 s: Stop ends it after a few,
// and so does a new round, which starts afresh with counters of its own.
TEST(UnicastAsking, StopAndANewRoundEndTheRoundUnderWay) {
    std::vector<std::uint32_t> many;
    for (std::uint32_t i = 0; i < 200; ++i) {
        many.push_back(0xC6130200 + i);  // 198.19.2.x
    }
    CRecordingBroadcast broadcast;
    CRecordingGroup group;
    const std::vector<WorkerEntry> workers = {{"", &broadcast}, {"", &group}};
    CUnicastAsker asker;
    asker.SetRate(20);
    asker.Start(many, workers, Query());
    asker.Stop();
    const CUnicastAsker::Counters stopped = asker.LastRound();
    EXPECT_LT(stopped.sent, 20);
    EXPECT_EQ(broadcast.Sent().size() + group.Sent().size(),
              static_cast<std::size_t>(stopped.sent));

    asker.Start(many, workers, Query());
    asker.Start(kAddresses, workers, Query());
    asker.Wait();
    asker.Stop();
    const CUnicastAsker::Counters again = asker.LastRound();
    EXPECT_EQ(again.addresses, kAddresses.size());
    EXPECT_EQ(again.sent, 6);
    const std::vector<RecordedDatagram> searches = group.Sent();
    ASSERT_GE(searches.size(), kAddresses.size());
    EXPECT_EQ(std::vector<RecordedDatagram>(searches.end() - 3, searches.end()),
              Searches(kAddresses));
}

}  // namespace
