// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "tests/support/TestRecords.h"

namespace {

std::vector<std::string> Ips(const std::vector<DeviceRecord>& records) {
    std::vector<std::string> ips;
    for (const DeviceRecord& r : records) {
        ips.emplace_back(RecordText(r.szIP));
    }
    return ips;
}

TEST(DeviceRegistryTest, KeepsAcceptedVendorsInInsertionOrder) {
    CDeviceRegistry registry;
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.3", "quenda"));
    registry.AddOrUpdate(MakeRecord("B", "198.18.0.1", "ACME"));
    registry.AddOrUpdate(MakeRecord("C", "198.18.0.2", "KAVEM "));
    registry.AddOrUpdate(MakeRecord("D", "198.18.0.4", ""));
    registry.AddOrUpdate(MakeRecord("E", "198.18.0.1", "Orven"));
    EXPECT_EQ(Ips(registry.Snapshot()), (std::vector<std::string>{"198.18.0.3", "198.18.0.1"}));
}

TEST(DeviceRegistryTest, RefusedVendorLeavesEntryWithSameIpUnchanged) {
    CDeviceRegistry registry;
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.1", "KAVEM", "first"));
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.1", "ACME", "intruder"));
    const auto devices = registry.Snapshot();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(RecordText(devices[0].szHostName), "first");
    EXPECT_EQ(RecordText(devices[0].szVendor), "KAVEM");
}

TEST(DeviceRegistryTest, SameDeviceUpdatesOnlyTheReservedValues) {
    CDeviceRegistry registry;
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.1", "KAVEM", "nas", kMessageAlive));
    DeviceRecord again = MakeRecord("A", "198.18.0.1", "KAVEM", "nas", kMessageReply);
    again.nReserved1 = 11;
    again.nReserved2 = 22;
    registry.AddOrUpdate(again);
    const auto devices = registry.Snapshot();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].nType, kMessageAlive);
    EXPECT_EQ(devices[0].nReserved1, 11);
    EXPECT_EQ(devices[0].nReserved2, 22);
}

TEST(DeviceRegistryTest, SameIpWithOtherDetailsReplacesInPlace) {
    CDeviceRegistry registry;
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.1"));
    registry.AddOrUpdate(MakeRecord("B", "198.18.0.2", "KAVEM", "old"));
    registry.AddOrUpdate(MakeRecord("C", "198.18.0.3"));
    registry.AddOrUpdate(MakeRecord("B2", "198.18.0.2", "ORVEN", "new", kMessageAlive));
    const auto devices = registry.Snapshot();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(RecordText(devices[1].szId), "B2");
    EXPECT_EQ(RecordText(devices[1].szHostName), "new");
    EXPECT_EQ(devices[1].nType, kMessageAlive);
    EXPECT_EQ(Ips(devices), (std::vector<std::string>{"198.18.0.1", "198.18.0.2", "198.18.0.3"}));
}

TEST(DeviceRegistryTest, SameIdentityAtNewIpIsASecondEntryAndRemoveTakesTheFirst) {
    CDeviceRegistry registry;
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.1"));
    registry.AddOrUpdate(MakeRecord("X", "198.18.0.9"));
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.2"));
    registry.Remove("A");
    EXPECT_EQ(Ips(registry.Snapshot()), (std::vector<std::string>{"198.18.0.9", "198.18.0.2"}));
    // The merge still finds the entries that moved up.
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.2", "KAVEM", "renamed"));
    const auto devices = registry.Snapshot();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(RecordText(devices[1].szHostName), "renamed");
}

TEST(DeviceRegistryTest, RemoveIsExactAndCaseSensitive) {
    CDeviceRegistry registry;
    registry.AddOrUpdate(MakeRecord("abc", "198.18.0.1"));
    registry.Remove("ABC");
    registry.Remove("ab");
    registry.Remove("abcd");
    EXPECT_EQ(registry.Snapshot().size(), 1u);
    registry.Remove("abc");
    EXPECT_TRUE(registry.Snapshot().empty());
}

TEST(DeviceRegistryTest, EmptyIdentityRemovesFirstEntryWithEmptyIdentity) {
    CDeviceRegistry registry;
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.1"));
    registry.AddOrUpdate(MakeRecord("", "198.18.0.2"));
    registry.AddOrUpdate(MakeRecord("", "198.18.0.3"));
    registry.Remove("");
    EXPECT_EQ(Ips(registry.Snapshot()), (std::vector<std::string>{"198.18.0.1", "198.18.0.3"}));
}

TEST(DeviceRegistryTest, SnapshotIsIndependentAndClearEmpties) {
    CDeviceRegistry registry;
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.1"));
    auto snapshot = registry.Snapshot();
    registry.AddOrUpdate(MakeRecord("A", "198.18.0.1", "KAVEM", "changed"));
    registry.AddOrUpdate(MakeRecord("B", "198.18.0.2"));
    ASSERT_EQ(snapshot.size(), 1u);
    EXPECT_EQ(RecordText(snapshot[0].szHostName), "nas");
    registry.Clear();
    EXPECT_TRUE(registry.Snapshot().empty());
    // After a clear the same address is new again.
    registry.AddOrUpdate(MakeRecord("B", "198.18.0.2"));
    EXPECT_EQ(registry.Snapshot().size(), 1u);
}

TEST(DeviceRegistryTest, StoredTextsAreAlwaysTerminated) {
    CDeviceRegistry registry;
    DeviceRecord record = MakeRecord("A", "198.18.0.1");
    std::memset(record.szHostName, 'h', kRecordTextSize);
    registry.AddOrUpdate(record);
    const auto devices = registry.Snapshot();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(RecordText(devices[0].szHostName), std::string(31, 'h'));
    EXPECT_EQ(devices[0].szHostName[31], '\0');
}

// Each sender adds at most kMaxDevicesPerSource entries; what it listed still takes updates,
// other senders still add, and a removal or a clear gives the sender room again.
TEST(DeviceRegistryTest, OneSenderAddsAtMostItsShare) {
    CDeviceRegistry registry;
    const std::size_t share = CDeviceRegistry::kMaxDevicesPerSource;
    const auto address = [](std::size_t n) { return "10.0.0." + std::to_string(n + 1); };
    for (std::size_t n = 0; n < share; ++n) {
        EXPECT_EQ(
            registry.AddOrUpdate(MakeRecord("id" + std::to_string(n), address(n)), "198.18.9.9"),
            ReplyVerdict::kAdded);
    }
    using V = ReplyVerdict;
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("late", address(share)), "198.18.9.9"),
              V::kSourceBound);
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("id0", address(0), "KAVEM", "renamed"), "198.18.9.9"),
              V::kUpdated);
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("id0", address(0), "KAVEM", "renamed"), "198.18.9.9"),
              V::kUnchanged);
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("other", address(share)), "198.18.1.1"), V::kAdded);
    // Without a sender the record's own address counts: here that is the flooding host, which
    // still lists itself, as it answers for its own address.
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("own", "198.18.9.9")), V::kAdded);
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("x", "10.0.1.1", "ACME"), "198.18.9.9"),
              V::kVendorNotAccepted);
    EXPECT_EQ(registry.Remove("id3"), V::kRemoved);
    EXPECT_EQ(registry.Remove("id3"), V::kIgnored);
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("late", "10.0.1.2"), "198.18.9.9"), V::kAdded);
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("later", "10.0.1.3"), "198.18.9.9"), V::kSourceBound);
    registry.Clear();
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("later", "10.0.1.3"), "198.18.9.9"), V::kAdded);
}

// Who may change which row. Two rows stand: "nas" answered for its own address; "far" was
// named by the host at 198.18.1.30 (a LOCATION other than its sender). A reply or good-bye
// from a third host touches neither; the device changes and removes its own row, and the
// namer, or the device at the named address, the named one.
struct RowCase {
    const char* name;
    int type;
    const char* id;
    const char* ip;
    const char* sender;
    // The rows afterwards, as address=host name.
    std::vector<std::string> rows;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CDeviceRegistry::GetInstance().Clear();
        Hand(kMessageReply, "nas", "198.18.1.10", "nas", "198.18.1.10");
        Hand(kMessageReply, "far", "198.18.1.20", "named", "198.18.1.30");
    }
    void TearDown() override { CDeviceRegistry::GetInstance().Clear(); }

    static ReplyVerdict Hand(int type, const char* id, const char* ip, const char* host,
                             const char* sender) {
        return DispatchFoundDevice(MakeRecord(id, ip, "KAVEM", host, type),
                                   SourceFor(1900, sender));
    }
    static std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (const DeviceRecord& r : CDeviceRegistry::GetInstance().Snapshot()) {
            rows.push_back(std::string(RecordText(r.szIP)) + "=" +
                           std::string(RecordText(r.szHostName)));
        }
        return rows;
    }
};

class OwnRows : public OwnRowsTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(OwnRows, OnlyTheDeviceOrItsNamerChangesARow) {
    const RowCase& c = GetParam();
    Hand(c.type, c.id, c.ip, "changed", c.sender);
    EXPECT_EQ(Rows(), c.rows);
}

const std::string kOwn = "198.18.1.10=nas";
const std::string kNamed = "198.18.1.20=named";
constexpr const char* kStranger = "198.18.9.9";

INSTANTIATE_TEST_SUITE_P(Cases, OwnRows,
                         ::testing::Values(RowCase{"StrangerRepliesForTheOwnRow",
                                                   kMessageReply,
                                                   "evil",
                                                   "198.18.1.10",
                                                   kStranger,
                                                   {kOwn, kNamed}},
                                           RowCase{"StrangerAliveForTheOwnRow",
                                                   kMessageAlive,
                                                   "nas",
                                                   "198.18.1.10",
                                                   kStranger,
                                                   {kOwn, kNamed}},
                                           RowCase{"StrangerSaysGoodbyeForTheOwnRow",
                                                   kMessageGoodbye,
                                                   "nas",
                                                   kStranger,
                                                   kStranger,
                                                   {kOwn, kNamed}},
                                           RowCase{"GoodbyeNamingTheOwnAddressFromAStranger",
                                                   kMessageGoodbye,
                                                   "nas",
                                                   "198.18.1.10",
                                                   kStranger,
                                                   {kOwn, kNamed}},
                                           RowCase{"TheDeviceChangesItsOwnRow",
                                                   kMessageReply,
                                                   "nas",
                                                   "198.18.1.10",
                                                   "198.18.1.10",
                                                   {"198.18.1.10=changed", kNamed}},
                                           RowCase{"TheDeviceRemovesItsOwnRow",
                                                   kMessageGoodbye,
                                                   "nas",
                                                   "198.18.1.10",
                                                   "198.18.1.10",
                                                   {kNamed}},
                                           RowCase{"TheNamerCannotChangeTheOwnRow",
                                                   kMessageReply,
                                                   "x",
                                                   "198.18.1.10",
                                                   "198.18.1.30",
                                                   {kOwn, kNamed}},
                                           RowCase{"TheNamerCannotRemoveTheOwnRow",
                                                   kMessageGoodbye,
                                                   "nas",
                                                   "198.18.1.30",
                                                   "198.18.1.30",
                                                   {kOwn, kNamed}},
                                           RowCase{"StrangerRepliesForTheNamedRow",
                                                   kMessageReply,
                                                   "far",
                                                   "198.18.1.20",
                                                   kStranger,
                                                   {kOwn, kNamed}},
                                           RowCase{"StrangerSaysGoodbyeForTheNamedRow",
                                                   kMessageGoodbye,
                                                   "far",
                                                   kStranger,
                                                   kStranger,
                                                   {kOwn, kNamed}},
                                           RowCase{"TheNamerChangesTheNamedRow",
                                                   kMessageReply,
                                                   "far",
                                                   "198.18.1.20",
                                                   "198.18.1.30",
                                                   {kOwn, "198.18.1.20=changed"}},
                                           RowCase{"TheNamerRemovesTheNamedRow",
                                                   kMessageGoodbye,
                                                   "far",
                                                   "198.18.1.30",
                                                   "198.18.1.30",
                                                   {kOwn}},
                                           RowCase{"TheNamedDeviceTakesItsRow",
                                                   kMessageReply,
                                                   "far",
                                                   "198.18.1.20",
                                                   "198.18.1.20",
                                                   {kOwn, "198.18.1.20=changed"}},
                                           RowCase{"TheNamedDeviceRemovesItsRow",
                                                   kMessageGoodbye,
                                                   "far",
                                                   "198.18.1.20",
                                                   "198.18.1.20",
                                                   {kOwn}}),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             return info.param.name;
                         });

// Once the named device answers for itself, the row is its own: the namer can no longer change
// or remove it, and has room for one more named row.
TEST_F(OwnRowsTest, ADeviceAnsweringForItselfTakesItsRowFromTheNamer) {
    EXPECT_EQ(Hand(kMessageReply, "far", "198.18.1.20", "real", "198.18.1.20"),
              ReplyVerdict::kUpdated);
    Hand(kMessageReply, "far", "198.18.1.20", "named again", "198.18.1.30");
    Hand(kMessageGoodbye, "far", "198.18.1.30", "", "198.18.1.30");
    EXPECT_EQ(Rows(), (std::vector<std::string>{kOwn, "198.18.1.20=real"}));
    for (std::size_t n = 0; n < CDeviceRegistry::kMaxDevicesPerSource; ++n) {
        EXPECT_EQ(Hand(kMessageReply, "more", ("198.18.2." + std::to_string(n + 1)).c_str(), "more",
                       "198.18.1.30"),
                  ReplyVerdict::kAdded)
            << n;
    }
}

// A host with 257 addresses names 16 devices from each: the registry is full. A device that
// answers for its own address is listed all the same, in place of a named row; another named
// row is still refused, and a registry full of devices that answered for themselves refuses
// the next one too.
TEST(DeviceRegistryTest, ADeviceAnsweringForItselfIsNeverKeptOutByNamedRows) {
    CDeviceRegistry registry;
    const auto address = [](int host, int n) {
        return "10." + std::to_string(host / 250) + "." + std::to_string(host % 250) + "." +
               std::to_string(n + 1);
    };
    for (int sender = 0; sender < 257; ++sender) {
        for (int n = 0; n < static_cast<int>(CDeviceRegistry::kMaxDevicesPerSource); ++n) {
            registry.AddOrUpdate(MakeRecord("fake", address(sender, n)),
                                 "198.18." + std::to_string(100 + sender / 250) + "." +
                                     std::to_string(sender % 250 + 1));
        }
    }
    ASSERT_EQ(registry.Snapshot().size(), CDeviceRegistry::kMaxDevices);
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("real", "198.18.1.10"), "198.18.1.10"),
              ReplyVerdict::kAdded);
    EXPECT_EQ(registry.AddOrUpdate(MakeRecord("named", "198.18.1.11"), "198.18.1.12"),
              ReplyVerdict::kRegistryFull);
    const auto devices = registry.Snapshot();
    EXPECT_EQ(devices.size(), CDeviceRegistry::kMaxDevices);
    EXPECT_EQ(
        std::count_if(devices.begin(), devices.end(),
                      [](const DeviceRecord& d) { return RecordText(d.szIP) == "198.18.1.10"; }),
        1);

    registry.Clear();
    for (std::size_t n = 0; n < CDeviceRegistry::kMaxDevices; ++n) {
        const DeviceRecord own = MakeNumberedRecord(static_cast<int>(n));
        registry.AddOrUpdate(own, RecordText(own.szIP));
    }
    const DeviceRecord late = MakeNumberedRecord(static_cast<int>(CDeviceRegistry::kMaxDevices));
    EXPECT_EQ(registry.AddOrUpdate(late, RecordText(late.szIP)), ReplyVerdict::kRegistryFull);
}

class DispatchTest : public ::testing::Test {
protected:
    void SetUp() override { CDeviceRegistry::GetInstance().Clear(); }
    void TearDown() override { CDeviceRegistry::GetInstance().Clear(); }
};

TEST_F(DispatchTest, MessageTypeChoosesTheRegistryOperation) {
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    DispatchFoundDevice(MakeRecord("A", "198.18.0.1", "KAVEM", "nas", kMessageReply),
                        SourceFor(67));
    DispatchFoundDevice(MakeRecord("B", "198.18.0.2", "KAVEM", "nas", kMessageAlive),
                        SourceFor(1900));
    EXPECT_EQ(registry.Snapshot().size(), 2u);

    for (int ignored : {0, 3, 5, 255, -1}) {
        DispatchFoundDevice(MakeRecord("A", "198.18.0.7", "KAVEM", "nas", ignored), SourceFor(67));
        DispatchFoundDevice(MakeRecord("C", "198.18.0.3", "KAVEM", "nas", ignored), SourceFor(67));
    }
    EXPECT_EQ(Ips(registry.Snapshot()), (std::vector<std::string>{"198.18.0.1", "198.18.0.2"}));

    // A good-bye from the device removes by identity whatever its address and vendor; one
    // from another host removes nothing.
    EXPECT_EQ(DispatchFoundDevice(MakeRecord("A", "198.18.0.99", "ACME", "x", kMessageGoodbye),
                                  SourceFor(1900)),
              ReplyVerdict::kNotFromDevice);
    EXPECT_EQ(Ips(registry.Snapshot()), (std::vector<std::string>{"198.18.0.1", "198.18.0.2"}));
    EXPECT_EQ(DispatchFoundDevice(MakeRecord("A", "198.18.0.99", "ACME", "x", kMessageGoodbye),
                                  SourceFor(1900, "198.18.0.1")),
              ReplyVerdict::kRemoved);
    EXPECT_EQ(Ips(registry.Snapshot()), (std::vector<std::string>{"198.18.0.2"}));
}

TEST_F(DispatchTest, HandOverCallsTheInstalledHandler) {
    SetFoundDeviceHandler(DispatchFoundDevice);
    HandFoundDevice(MakeRecord("A", "198.18.0.1"), SourceFor(67));
    EXPECT_EQ(CDeviceRegistry::GetInstance().Snapshot().size(), 1u);
    SetFoundDeviceHandler(nullptr);
    HandFoundDevice(MakeRecord("B", "198.18.0.2"), SourceFor(67));
    EXPECT_EQ(CDeviceRegistry::GetInstance().Snapshot().size(), 1u);
}

}  // namespace
