// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/scan/ScanTestRecords.h"
#include "tools/scan/DeviceBook.h"

namespace {

using std::chrono::milliseconds;

const ScanClock::time_point kStart(std::chrono::hours(24 * 365 * 50));

// An SSDP reply carries the versions; a broadcast reply of the same device does not.
DeviceRecord SsdpReply() {
    DeviceRecord record = MakeScanRecord({"A1", "198.18.1.10", "nas1", "P1", "KAVEM"});
    SetRecordText(record.szExtra, "1.05");
    SetRecordText(record.szOsVersion, "2.1");
    return record;
}

DeviceRecord BroadcastReply() {
    return MakeScanRecord({"A1", "198.18.1.10", "nas1", "P1", "KAVEM"});
}

LocalInterface Interface(const char* name, std::uint32_t address, std::uint32_t netmask) {
    LocalInterface interface;
    interface.name = name;
    interface.up = true;
    interface.ipv4 = {{address, netmask}};
    return interface;
}

// lan0 198.18.0.1/16 holds 198.18.1.10; vpn0 10.9.0.2/24 holds none of the devices.
const std::vector<LocalInterface> kInterfaces = {Interface("lan0", 0xC6120001, 0xFFFF0000),
                                                 Interface("vpn0", 0x0A090002, 0xFFFFFF00)};

TEST(DeviceBook, AReplyWithoutTheVersionsDoesNotBlankThem) {
    // Whichever reply the registry kept last, the versions stay: in any order of the two.
    for (const bool broadcastLast : {true, false}) {
        CDeviceBook book({});
        const DeviceRecord first = broadcastLast ? SsdpReply() : BroadcastReply();
        const DeviceRecord last = broadcastLast ? BroadcastReply() : SsdpReply();
        book.NoteReply(first, {"group", ""}, kStart);
        book.NoteReply(last, {"broadcast", ""}, kStart + milliseconds(5));
        const std::vector<ScannedDevice> listed = book.Sync({last}, kStart + milliseconds(9));
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(RecordText(listed[0].record.szOsVersion), "2.1") << broadcastLast;
        EXPECT_EQ(RecordText(listed[0].record.szExtra), "1.05") << broadcastLast;
    }
}

TEST(DeviceBook, AnotherIdentityAtTheAddressReplacesTheTexts) {
    CDeviceBook book({});
    book.Sync({SsdpReply()}, kStart);
    DeviceRecord other = MakeScanRecord({"B7", "198.18.1.10", "nas7", "P2", "ORVEN"});
    const std::vector<ScannedDevice> listed = book.Sync({other}, kStart + milliseconds(1));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(RecordText(listed[0].record.szId), "B7");
    EXPECT_EQ(RecordText(listed[0].record.szOsVersion), "");
}

TEST(DeviceBook, NewTextsOfTheSameDeviceAreTaken) {
    CDeviceBook book({});
    book.Sync({SsdpReply()}, kStart);
    DeviceRecord renamed = SsdpReply();
    SetRecordText(renamed.szHostName, "nas-renamed");
    SetRecordText(renamed.szOsVersion, "2.2");
    const ScannedDevice listed = book.Sync({renamed}, kStart + milliseconds(1)).at(0);
    EXPECT_EQ(RecordText(listed.record.szHostName), "nas-renamed");
    EXPECT_EQ(RecordText(listed.record.szOsVersion), "2.2");
}

TEST(DeviceBook, KeepsFirstAndLastHeardAndEverySearchOnce) {
    CDeviceBook book(kInterfaces);
    book.NoteReply(SsdpReply(), {"group", ""}, kStart + milliseconds(3));
    book.NoteReply(SsdpReply(), {"interface", "198.18.0.1"}, kStart + milliseconds(4));
    book.NoteReply(SsdpReply(), {"group", ""}, kStart + milliseconds(8));
    const ScannedDevice listed = book.Sync({SsdpReply()}, kStart + milliseconds(20)).at(0);
    EXPECT_EQ(listed.firstSeen, kStart + milliseconds(3));
    EXPECT_EQ(listed.lastSeen, kStart + milliseconds(8));
    EXPECT_EQ(listed.sources, (std::vector<HeardBy>{{"group", ""}, {"interface", "198.18.0.1"}}));
    EXPECT_EQ(listed.interfaces, std::vector<std::string>{"lan0"});
    EXPECT_EQ(listed.addresses, std::vector<std::string>{"198.18.1.10"});
}

TEST(DeviceBook, SourcesComeInTheSameOrderWhateverOrderTheyWereHeardIn) {
    CDeviceBook book({});
    for (const HeardBy& source : std::vector<HeardBy>{{"interface", "198.18.0.2"},
                                                      {"group", ""},
                                                      {"interface", "198.18.0.1"},
                                                      {"broadcast", ""}}) {
        book.NoteReply(SsdpReply(), source, kStart);
    }
    EXPECT_EQ(book.Sync({SsdpReply()}, kStart).at(0).sources,
              (std::vector<HeardBy>{{"broadcast", ""},
                                    {"group", ""},
                                    {"interface", "198.18.0.1"},
                                    {"interface", "198.18.0.2"}}));
}

TEST(DeviceBook, AWaiterWakesOnEachReplyAndRemoval) {
    CDeviceBook book({});
    EXPECT_EQ(book.News(), 0u);
    // Nothing new: the wait ends at its time.
    EXPECT_EQ(book.WaitForNews(0, ScanClock::now() + milliseconds(10)), 0u);
    book.NoteReply(SsdpReply(), {"group", ""}, kStart);
    // Something new since seen: no wait at all.
    EXPECT_EQ(book.WaitForNews(0, ScanClock::now() + std::chrono::hours(1)), 1u);
    std::thread remover([&book] {
        std::this_thread::sleep_for(milliseconds(20));
        book.NoteRemoval();
    });
    EXPECT_EQ(book.WaitForNews(1, ScanClock::now() + std::chrono::hours(1)), 2u);
    remover.join();
}

TEST(DeviceBook, AnEntryTheRegistryDroppedIsForgotten) {
    CDeviceBook book({});
    book.NoteReply(SsdpReply(), {"group", ""}, kStart);
    EXPECT_TRUE(book.Sync({}, kStart + milliseconds(1)).empty());
    // Back again: heard anew.
    const ScannedDevice again = book.Sync({SsdpReply()}, kStart + milliseconds(2)).at(0);
    EXPECT_EQ(again.firstSeen, kStart + milliseconds(2));
    EXPECT_TRUE(again.sources.empty());
}

TEST(DeviceBook, InterfaceByNetworkElseByTheAddressThatHeardIt) {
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
        EXPECT_EQ(InterfacesOf(c.device, c.localAddress, kInterfaces), c.interfaces) << c.device;
    }
}

TEST(DeviceBook, GroupsAddressesOfOneIdentity) {
    std::vector<ScannedDevice> devices = Scanned({
        MakeScanRecord({"A1", "198.18.1.10", "nas1", "P1", "KAVEM"}),
        MakeScanRecord({"B1", "198.18.1.20", "other", "P1", "KAVEM"}),
        MakeScanRecord({"A1", "198.18.2.10", "nas1", "P1", "KAVEM"}),
        MakeScanRecord({"", "198.18.1.30", "x", "P1", "KAVEM"}),
        MakeScanRecord({"", "198.18.1.31", "y", "P1", "KAVEM"}),
    });
    devices[0].firstSeen = kStart + milliseconds(5);
    devices[0].lastSeen = kStart + milliseconds(6);
    devices[0].sources = {{"broadcast", ""}};
    devices[0].interfaces = {"lan0"};
    devices[2].firstSeen = kStart + milliseconds(2);
    devices[2].lastSeen = kStart + milliseconds(9);
    devices[2].sources = {{"broadcast", ""}, {"interface", "198.18.0.2"}};
    devices[2].interfaces = {"lan1"};

    const std::vector<ScannedDevice> grouped = GroupByIdentity(devices);
    ASSERT_EQ(grouped.size(), 4u);
    EXPECT_EQ(grouped[0].addresses, (std::vector<std::string>{"198.18.1.10", "198.18.2.10"}));
    EXPECT_EQ(grouped[0].sources,
              (std::vector<HeardBy>{{"broadcast", ""}, {"interface", "198.18.0.2"}}));
    EXPECT_EQ(grouped[0].interfaces, (std::vector<std::string>{"lan0", "lan1"}));
    EXPECT_EQ(grouped[0].firstSeen, kStart + milliseconds(2));
    EXPECT_EQ(grouped[0].lastSeen, kStart + milliseconds(9));
    EXPECT_EQ(grouped[1].addresses, std::vector<std::string>{"198.18.1.20"});
    // No identity, no grouping.
    EXPECT_EQ(grouped[2].addresses, std::vector<std::string>{"198.18.1.30"});
    EXPECT_EQ(grouped[3].addresses, std::vector<std::string>{"198.18.1.31"});
}

}  // namespace
