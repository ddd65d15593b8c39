// SPDX-License-Identifier: MIT
// What the sightings keep of a device across its replies, and what the remembered-devices file
// gets from them.
#include <gtest/gtest.h>

#include <chrono>

#include "discovery/devices/DeviceSightings.h"
#include "discovery/reach/RememberedDevices.h"
#include "tests/support/TestRecords.h"

namespace {

class DeviceSightingsTest : public ::testing::Test {
protected:
    void SetUp() override { CDeviceSightings::GetInstance().Forget(); }
    void TearDown() override { CDeviceSightings::GetInstance().Forget(); }
};

// The broadcast reply names the host; the SSDP reply that follows carries no host name. Both
// the list and the file keep the name.
TEST_F(DeviceSightingsTest, AReplyWithoutAHostNameLeavesTheRememberedNameAsHeard) {
    CDeviceSightings& sightings = CDeviceSightings::GetInstance();
    sightings.Note(MakeRecord("uuid-1", "198.18.1.10", "KAVEM", "office-nas"),
                   SourceFor(67, "198.18.1.10"));
    sightings.Note(MakeRecord("uuid-1", "198.18.1.10", "KAVEM", ""),
                   SourceFor(1900, "198.18.1.10"));

    const auto sighting = sightings.Find("198.18.1.10");
    ASSERT_TRUE(sighting);
    EXPECT_EQ(RecordText(sighting->record.szHostName), "office-nas");
    const auto own = sightings.OwnAnswers();
    ASSERT_EQ(own.size(), 1u);
    const RememberedDevice entry = RememberedFromSighting(own[0]);
    EXPECT_EQ(entry.hostName, "office-nas");
    EXPECT_EQ(entry.product, "P1");
}

// A device read from the file and heard again: the file gets this run's texts and times, and
// the first time an earlier run heard it.
TEST_F(DeviceSightingsTest, ARememberedDeviceHeardAgainKeepsWhenItWasFirstSeen) {
    CDeviceSightings& sightings = CDeviceSightings::GetInstance();
    RememberedDevice remembered{.address = 0xC612010A,  // 198.18.1.10
                                .network = "198.18.0.0/16",
                                .id = "uuid-1",
                                .hostName = "old-name",
                                .product = "P0",
                                .vendor = "KAVEM",
                                .firstSeen = 1'700'000'000,
                                .lastSeen = 1'700'000'100,
                                .knownBefore = true};
    sightings.Remember({SightingOfRemembered(remembered)});
    EXPECT_TRUE(sightings.OwnAnswers().empty()) << "not heard in this run yet";

    const auto first = SightingClock::from_time_t(1'800'000'000);
    const auto last = first + std::chrono::milliseconds(2500);
    sightings.Note(MakeRecord("uuid-1", "198.18.1.10", "KAVEM", "office-nas"),
                   SourceFor(67, "198.18.1.10"), first);
    sightings.Note(MakeRecord("uuid-1", "198.18.1.10", "KAVEM", ""), SourceFor(1900, "198.18.1.10"),
                   last);

    const auto own = sightings.OwnAnswers();
    ASSERT_EQ(own.size(), 1u);
    const RememberedDevice entry = RememberedFromSighting(own[0]);
    EXPECT_EQ(entry.hostName, "office-nas");
    EXPECT_EQ(entry.firstSeen, 1'700'000'000);
    EXPECT_EQ(entry.lastSeen, 1'800'000'002);
    EXPECT_EQ(entry.heardAtMs, 1'800'000'002'500);
    EXPECT_TRUE(entry.knownBefore);
    const auto sighting = sightings.Find("198.18.1.10");
    ASSERT_TRUE(sighting);
    EXPECT_EQ(sighting->firstHeard, first);
    EXPECT_EQ(sighting->lastHeard, last);
}

}  // namespace
