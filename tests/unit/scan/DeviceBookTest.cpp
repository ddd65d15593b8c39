// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "discovery/reach/RememberedDevices.h"
#include "tests/unit/scan/ScanTestRecords.h"
#include "tools/scan/DeviceBook.h"

namespace {

using std::chrono::milliseconds;

const ScanClock::time_point kStart(std::chrono::hours(24 * 365 * 50));

// An SSDP reply carries the versions; a broadcast reply of the same device does not.
DeviceRecord SsdpReply() {
    return MakeDeviceRecord({.id = "A1",
                             .ip = "198.18.1.10",
                             .host = "nas1",
                             .product = "P1",
                             .vendor = "KAVEM",
                             .extra = "1.05",
                             .osVersion = "2.1"});
}

DeviceRecord BroadcastReply() {
    return MakeDeviceRecord({"A1", "198.18.1.10", "nas1", "P1", "KAVEM"});
}


// The sightings a scan fills and the book that lists the registry's entries with them.
class DeviceBook : public ::testing::Test {
protected:
    void Hear(const DeviceRecord& record, const HeardBy& heard, ScanClock::time_point when) {
        const ReplySource source{
            .sender = {}, .kind = heard.kind, .localAddress = heard.localAddress, .port = 1900};
        sightings.Note(record, source, when);
    }

    CDeviceSightings sightings;
    CDeviceBook book{sightings, kScanInterfaces};
};

TEST_F(DeviceBook, AReplyWithoutTheVersionsDoesNotBlankThem) {
    // Whichever reply the registry kept last, the versions stay: in any order of the two.
    for (const bool broadcastLast : {true, false}) {
        sightings.Forget();
        const DeviceRecord first = broadcastLast ? SsdpReply() : BroadcastReply();
        const DeviceRecord last = broadcastLast ? BroadcastReply() : SsdpReply();
        Hear(first, {SearchKind::kGroup, ""}, kStart);
        Hear(last, {SearchKind::kBroadcast, ""}, kStart + milliseconds(5));
        const std::vector<ScannedDevice> listed = book.Sync({last}, kStart + milliseconds(9));
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(RecordText(listed[0].record.szOsVersion), "2.1") << broadcastLast;
        EXPECT_EQ(RecordText(listed[0].record.szExtra), "1.05") << broadcastLast;
    }
}

TEST_F(DeviceBook, AnotherIdentityAtTheAddressReplacesTheTexts) {
    Hear(SsdpReply(), {SearchKind::kGroup, ""}, kStart);
    const DeviceRecord other = MakeDeviceRecord({"B7", "198.18.1.10", "nas7", "P2", "ORVEN"});
    const std::vector<ScannedDevice> listed = book.Sync({other}, kStart + milliseconds(1));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(RecordText(listed[0].record.szId), "B7");
    EXPECT_EQ(RecordText(listed[0].record.szOsVersion), "");
}

TEST_F(DeviceBook, NewTextsOfTheSameDeviceAreTaken) {
    Hear(SsdpReply(), {SearchKind::kGroup, ""}, kStart);
    DeviceRecord renamed = SsdpReply();
    SetRecordText(renamed.szHostName, "nas-renamed");
    SetRecordText(renamed.szOsVersion, "2.2");
    const ScannedDevice listed = book.Sync({renamed}, kStart + milliseconds(1)).at(0);
    EXPECT_EQ(RecordText(listed.record.szHostName), "nas-renamed");
    EXPECT_EQ(RecordText(listed.record.szOsVersion), "2.2");
}

TEST_F(DeviceBook, KeepsFirstAndLastHeardAndEverySearchOnce) {
    Hear(SsdpReply(), {SearchKind::kGroup, ""}, kStart + milliseconds(3));
    Hear(SsdpReply(), {SearchKind::kInterface, "198.18.0.1"}, kStart + milliseconds(4));
    Hear(SsdpReply(), {SearchKind::kGroup, ""}, kStart + milliseconds(8));
    const ScannedDevice listed = book.Sync({SsdpReply()}, kStart + milliseconds(20)).at(0);
    EXPECT_EQ(listed.firstSeen, kStart + milliseconds(3));
    EXPECT_EQ(listed.lastSeen, kStart + milliseconds(8));
    EXPECT_EQ(listed.sources, (std::vector<HeardBy>{{SearchKind::kGroup, ""},
                                                    {SearchKind::kInterface, "198.18.0.1"}}));
    EXPECT_EQ(listed.interfaces, std::vector<std::string>{"lan0"});
    EXPECT_EQ(listed.addresses, std::vector<std::string>{"198.18.1.10"});
    EXPECT_EQ(sightings.LastArrival(), kStart + milliseconds(3));
}

TEST_F(DeviceBook, SourcesComeInTheSameOrderWhateverOrderTheyWereHeardIn) {
    for (const HeardBy& source : std::vector<HeardBy>{{SearchKind::kInterface, "198.18.0.2"},
                                                      {SearchKind::kGroup, ""},
                                                      {SearchKind::kInterface, "198.18.0.1"},
                                                      {SearchKind::kBroadcast, ""}}) {
        Hear(SsdpReply(), source, kStart);
    }
    EXPECT_EQ(book.Sync({SsdpReply()}, kStart).at(0).sources,
              (std::vector<HeardBy>{{SearchKind::kBroadcast, ""},
                                    {SearchKind::kGroup, ""},
                                    {SearchKind::kInterface, "198.18.0.1"},
                                    {SearchKind::kInterface, "198.18.0.2"}}));
}

// The registry's list decides what is shown; what was heard of a device stays for the run.
TEST_F(DeviceBook, OnlyWhatTheRegistryListsAndWhatWasHeardOfItInThisRun) {
    Hear(SsdpReply(), {SearchKind::kGroup, ""}, kStart);
    EXPECT_TRUE(book.Sync({}, kStart + milliseconds(1)).empty());
    const ScannedDevice again = book.Sync({SsdpReply()}, kStart + milliseconds(2)).at(0);
    EXPECT_EQ(again.firstSeen, kStart);
    EXPECT_EQ(again.sources, (std::vector<HeardBy>{{SearchKind::kGroup, ""}}));
    // An entry whose hand-over has not reached the sightings yet: only the registry's texts,
    // at the time of the look, on the interface of its network.
    const DeviceRecord unheard = MakeDeviceRecord({"C3", "198.18.1.30", "nas3", "P1", "KAVEM"});
    const ScannedDevice early = book.Sync({unheard}, kStart + milliseconds(3)).at(0);
    EXPECT_EQ(early.firstSeen, kStart + milliseconds(3));
    EXPECT_TRUE(early.sources.empty());
    EXPECT_EQ(early.interfaces, std::vector<std::string>{"lan0"});
    // Nor does a device remembered from an earlier run count as heard.
    RememberedDevice remembered;
    remembered.address = 0xC6120128;  // 198.18.1.40
    remembered.id = "D4";
    sightings.Remember({SightingOfRemembered(remembered)});
    EXPECT_TRUE(book.Sync({MakeDeviceRecord({"D4", "198.18.1.40", "nas4", "P1", "KAVEM"})}, kStart)
                    .at(0)
                    .sources.empty());
}

TEST(DeviceBookLists, InterfaceByNetworkElseByTheAddressThatHeardIt) {
    const struct {
        const char* device;
        const char* localAddress;
        std::vector<std::string> interfaces;
    } cases[] = {
        {"198.18.200.3", "", {"lan0"}},         // on lan0's network
        {"10.9.0.77", "198.18.0.1", {"vpn0"}},  // on vpn0's network, whoever heard it
        {"203.0.113.5", "10.9.0.2", {"vpn0"}},  // routed: the interface that heard it
        {"203.0.113.5", "", {}},                // routed and heard on every address
        {"not an address", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InterfacesOf(c.device, c.localAddress, kScanInterfaces), c.interfaces) << c.device;
    }
}

TEST(DeviceBookLists, GroupsAddressesOfOneIdentity) {
    std::vector<ScannedDevice> devices = Scanned({
        MakeDeviceRecord({"A1", "198.18.1.10", "nas1", "P1", "KAVEM"}),
        MakeDeviceRecord({"B1", "198.18.1.20", "other", "P1", "KAVEM"}),
        MakeDeviceRecord({"A1", "198.18.2.10", "nas1", "P1", "KAVEM"}),
        MakeDeviceRecord({"", "198.18.1.30", "x", "P1", "KAVEM"}),
        MakeDeviceRecord({"", "198.18.1.31", "y", "P1", "KAVEM"}),
    });
    devices[0].firstSeen = kStart + milliseconds(5);
    devices[0].lastSeen = kStart + milliseconds(6);
    devices[0].sources = {{SearchKind::kBroadcast, ""}};
    devices[0].interfaces = {"lan0"};
    devices[2].firstSeen = kStart + milliseconds(2);
    devices[2].lastSeen = kStart + milliseconds(9);
    devices[2].sources = {{SearchKind::kBroadcast, ""}, {SearchKind::kInterface, "198.18.0.2"}};
    devices[2].interfaces = {"lan1"};

    const std::vector<ScannedDevice> grouped = GroupByIdentity(devices);
    ASSERT_EQ(grouped.size(), 4u);
    EXPECT_EQ(grouped[0].addresses, (std::vector<std::string>{"198.18.1.10", "198.18.2.10"}));
    EXPECT_EQ(grouped[0].sources, (std::vector<HeardBy>{{SearchKind::kBroadcast, ""},
                                                        {SearchKind::kInterface, "198.18.0.2"}}));
    EXPECT_EQ(grouped[0].interfaces, (std::vector<std::string>{"lan0", "lan1"}));
    EXPECT_EQ(grouped[0].firstSeen, kStart + milliseconds(2));
    EXPECT_EQ(grouped[0].lastSeen, kStart + milliseconds(9));
    EXPECT_EQ(grouped[1].addresses, std::vector<std::string>{"198.18.1.20"});
    // No identity, no grouping.
    EXPECT_EQ(grouped[2].addresses, std::vector<std::string>{"198.18.1.30"});
    EXPECT_EQ(grouped[3].addresses, std::vector<std::string>{"198.18.1.31"});
}

}  // namespace
