// SPDX-License-Identifier: MIT
// What the hand-over tells once the registry has taken a record: the reply observer, and who
// heard each device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/DeviceSightings.h"
#include "discovery/devices/ReplyObserver.h"
#include "tests/support/TestRecords.h"

namespace {

class HandOverNotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        CDeviceRegistry::GetInstance().Clear();
        CDeviceSightings::GetInstance().Forget();
        CDeviceSightings::GetInstance().SetAskedAddresses({});
        SetFoundDeviceHandler(DispatchFoundDevice);
    }
    void TearDown() override {
        SetFoundDeviceHandler(nullptr);
        CDeviceRegistry::GetInstance().Clear();
        CDeviceSightings::GetInstance().Forget();
    }
};

// How many of addresses the sightings hold.
std::size_t Noted(const std::vector<std::string>& addresses) {
    const auto found = CDeviceSightings::GetInstance().FindAll(addresses);
    return static_cast<std::size_t>(
        std::count_if(found.begin(), found.end(), [](const auto& s) { return s.has_value(); }));
}

ReplySource Heard(SearchKind kind, std::string_view localAddress = {}) {
    return {.sender = {}, .kind = kind, .localAddress = localAddress, .port = 1900};
}

TEST_F(HandOverNotesTest, EverySearchThatHeardADeviceOnceInAFixedOrder) {
    const DeviceRecord nas = MakeRecord("uuid-1", "198.18.1.10");
    HandFoundDevice(nas, Heard(SearchKind::kInterface, "198.18.0.1"));
    HandFoundDevice(nas, Heard(SearchKind::kGroup));
    HandFoundDevice(nas, Heard(SearchKind::kInterface, "198.18.0.1"));
    HandFoundDevice(nas, Heard(SearchKind::kBroadcast));
    HandFoundDevice(nas, Heard(SearchKind::kInterface, "198.18.0.2"));

    const auto sighting = CDeviceSightings::GetInstance().Find("198.18.1.10");
    ASSERT_TRUE(sighting);
    EXPECT_EQ(SourceNames(*sighting),
              (std::vector<std::string>{"broadcast", "SSDP", "SSDP from 198.18.0.1",
                                        "SSDP from 198.18.0.2"}));
    EXPECT_EQ(RecordText(sighting->record.szId), "uuid-1");
    EXPECT_GT(sighting->lastHeard, SightingClock::time_point{});
    EXPECT_LE(sighting->firstHeard, sighting->lastHeard);
}

// The record keeps 31 bytes of a host name; the sighting keeps the name as the device sent it,
// up to a DNS name's length, cut between characters.
TEST_F(HandOverNotesTest, TheSightingKeepsTheWholeHostNameBounded) {
    const std::string whole = "财务部二楼备份存储服务器-主";  // 40 bytes
    ReplySource source = Heard(SearchKind::kBroadcast);
    source.hostName = whole;
    DeviceRecord nas = MakeRecord("uuid-1", "198.18.1.10");
    SetRecordText(nas.szHostName, whole);
    HandFoundDevice(nas, source);
    auto sighting = CDeviceSightings::GetInstance().Find("198.18.1.10");
    ASSERT_TRUE(sighting);
    EXPECT_EQ(sighting->hostName, whole);
    EXPECT_EQ(RecordText(sighting->record.szHostName), "财务部二楼备份存储服");

    // A reply without a name leaves it; a made-up long one is cut.
    HandFoundDevice(nas, Heard(SearchKind::kGroup));
    EXPECT_EQ(CDeviceSightings::GetInstance().Find("198.18.1.10")->hostName, whole);
    std::string huge;
    for (int i = 0; i < 100; ++i) {
        huge += "服";  // 300 bytes
    }
    source.hostName = huge;
    HandFoundDevice(nas, source);
    sighting = CDeviceSightings::GetInstance().Find("198.18.1.10");
    EXPECT_EQ(sighting->hostName, huge.substr(0, 252));  // 84 whole characters of 3 bytes
}

TEST_F(HandOverNotesTest, AnAddressAskedDirectlyCountsAsAskedDirectlyToo) {
    CDeviceSightings::GetInstance().SetAskedAddresses({0xC612010A});  // 198.18.1.10
    HandFoundDevice(MakeRecord("uuid-1", "198.18.1.10"), Heard(SearchKind::kBroadcast));
    HandFoundDevice(MakeRecord("uuid-2", "198.18.1.11"), Heard(SearchKind::kBroadcast));

    EXPECT_EQ(SourceNames(*CDeviceSightings::GetInstance().Find("198.18.1.10")),
              (std::vector<std::string>{"broadcast", kAskedDirectlySource}));
    EXPECT_EQ(SourceNames(*CDeviceSightings::GetInstance().Find("198.18.1.11")),
              (std::vector<std::string>{"broadcast"}));
}

// Only what the registry took is noted: a host making up devices by the thousand must not
// fill the sightings, and with them the remembered devices, in place of the real ones.
TEST_F(HandOverNotesTest, WhatTheRegistryRefusedIsNotNoted) {
    const std::string faker = "198.18.9.9";
    constexpr int kFakes = 40;
    std::vector<std::string> fakes;
    for (int i = 0; i < kFakes; ++i) {
        fakes.push_back("198.18.9." + std::to_string(i + 10));
        HandFoundDevice(MakeRecord("fake-" + std::to_string(i), fakes.back()),
                        SourceFor(67, faker));
    }
    HandFoundDevice(MakeRecord("other", "198.18.3.10", "ACME"), Heard(SearchKind::kGroup));
    HandFoundDevice(MakeRecord("gone", "198.18.3.11", "KAVEM", "nas", kMessageGoodbye),
                    Heard(SearchKind::kGroup));

    const std::size_t listed = CDeviceRegistry::GetInstance().Snapshot().size();
    EXPECT_EQ(listed, CDeviceRegistry::kMaxDevicesPerSource);
    EXPECT_EQ(Noted(fakes), listed);
    EXPECT_FALSE(CDeviceSightings::GetInstance().Find("198.18.3.10"));
    EXPECT_FALSE(CDeviceSightings::GetInstance().Find("198.18.3.11"));
}

// One host announces a made-up device and says good-bye, over and over, each time naming
// another address: every good-bye makes room in the registry for the next, but the sightings
// take no more from it than its share, and remember none of them.
TEST_F(HandOverNotesTest, CyclingAnnouncementsNoteNoMoreThanTheSendersShare) {
    const std::string cycler = "198.18.9.9";
    std::vector<std::string> addresses;
    for (int i = 0; i < 300; ++i) {
        const std::string id = "made-up-" + std::to_string(i);
        const std::string& address = addresses.emplace_back(
            "198.18." + std::to_string(3 + i / 250) + "." + std::to_string(i % 250 + 1));
        HandFoundDevice(MakeRecord(id, address, "KAVEM", "nas", kMessageAlive),
                        SourceFor(1900, cycler));
        HandFoundDevice(MakeRecord(id, cycler, "KAVEM", "nas", kMessageGoodbye),
                        SourceFor(1900, cycler));
    }
    EXPECT_TRUE(CDeviceRegistry::GetInstance().Snapshot().empty());
    EXPECT_EQ(Noted(addresses), CDeviceRegistry::kMaxDevicesPerSource);
    EXPECT_TRUE(CDeviceSightings::GetInstance().OwnAnswers().empty());
}

// What a device said for itself changes only with its own datagrams: another host naming its
// address later (once its row is gone) leaves the sighting as the device gave it. And what
// another host said of it goes once the device answers for itself.
TEST_F(HandOverNotesTest, OnlyTheDeviceChangesWhatIsNotedOfIt) {
    DeviceRecord named = MakeRecord("fake", "198.18.1.20", "KAVEM", "named");
    SetRecordText(named.szExtra, "planted");
    HandFoundDevice(named, SourceFor(1900, "198.18.9.9"));
    ASSERT_TRUE(CDeviceSightings::GetInstance().Find("198.18.1.20"));
    EXPECT_TRUE(CDeviceSightings::GetInstance().OwnAnswers().empty());

    CDeviceRegistry::GetInstance().Clear();  // the device's own answer takes the row anyway
    HandFoundDevice(MakeRecord("real", "198.18.1.20", "KAVEM", "real"),
                    SourceFor(67, "198.18.1.20"));
    CDeviceRegistry::GetInstance().Clear();  // as a Refresh does: a stranger may name it again
    HandFoundDevice(named, SourceFor(1900, "198.18.9.9"));

    const auto sighting = CDeviceSightings::GetInstance().Find("198.18.1.20");
    ASSERT_TRUE(sighting);
    EXPECT_EQ(RecordText(sighting->record.szId), "real");
    EXPECT_EQ(RecordText(sighting->record.szHostName), "real");
    EXPECT_EQ(RecordText(sighting->record.szExtra), "");
    const auto own = CDeviceSightings::GetInstance().OwnAnswers();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(RecordText(own[0].record.szId), "real");
    EXPECT_EQ(RecordText(own[0].record.szHostName), "real");
}

// Many hosts, each naming its share of other addresses, fill the sightings: a device that
// then answers for itself is noted all the same, in the place of one of them.
TEST_F(HandOverNotesTest, ADeviceAnsweringForItselfIsNotedPastFullSightings) {
    CDeviceSightings& sightings = CDeviceSightings::GetInstance();
    const std::size_t share = CDeviceRegistry::kMaxDevicesPerSource;
    const std::size_t senders = CDeviceSightings::kMaxSightings / share + 1;
    for (std::size_t sender = 0; sender < senders; ++sender) {
        const std::string from =
            "10.1." + std::to_string(sender / 250) + "." + std::to_string(sender % 250 + 1);
        for (std::size_t n = 0; n < share; ++n) {
            const std::size_t i = sender * share + n;
            const std::string named =
                "10.2." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
            sightings.Note(MakeRecord("named", named), SourceFor(1900, from));
        }
    }
    ASSERT_FALSE(sightings.Find("198.18.1.10"));
    sightings.Note(MakeRecord("real", "198.18.1.10"), SourceFor(67, "198.18.1.10"));
    EXPECT_TRUE(sightings.Find("198.18.1.10"));
    sightings.Note(MakeRecord("late", "10.3.0.1"), SourceFor(1900, "10.9.9.9"));
    EXPECT_FALSE(sightings.Find("10.3.0.1"));
}

// The lock keeps the registry's order only: a worker whose observer is slow to return does not
// hold up the hand-overs of the others.
TEST_F(HandOverNotesTest, ASlowObserverDoesNotHoldUpTheOtherWorkers) {
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> inObserver{false};
    SetReplyObserver([&](const ReplySource& source, ReplyVerdict, const DeviceRecord&) {
        if (source.port == 67) {
            inObserver = true;
            released.wait();
        }
    });
    std::thread slow([] { HandFoundDevice(MakeRecord("a", "198.18.1.10"), SourceFor(67)); });
    while (!inObserver) {
        std::this_thread::yield();
    }
    auto other = std::async(std::launch::async, [] {
        HandFoundDevice(MakeRecord("b", "198.18.1.11"), SourceFor(1900));
    });
    const bool through = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    release.set_value();
    slow.join();
    other.wait();
    SetReplyObserver(nullptr);
    EXPECT_TRUE(through) << "the second hand-over waited for the first one's observer";
    EXPECT_EQ(CDeviceRegistry::GetInstance().Snapshot().size(), 2u);
}

}  // namespace
