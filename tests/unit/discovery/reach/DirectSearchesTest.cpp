// SPDX-License-Identifier: MIT
// What the direct searches ask and what they remember, without the network: the asking goes
// through workers that keep their datagrams, and the file's entries come from sightings.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "discovery/devices/DeviceSightings.h"
#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/SsdpProtocol.h"
#include "discovery/reach/DirectSearches.h"
#include "platform/system/Ipv4Text.h"
#include "tests/support/TestRecords.h"
#include "tests/unit/discovery/reach/RecordingWorkers.h"

namespace {

constexpr std::uint32_t kLanAddress = 0xC6120001;  // 198.18.0.1, on 198.18.0.0/16
const AttachedNetworks kAttached = {{kLanAddress, 0xFFFF0000}, {0xC613C801, 0xFFFFFF00}};

// The route lookups a case made, and what they answer.
std::vector<std::uint32_t> routesAsked;
std::uint32_t ThroughTheLan(std::uint32_t address) {
    routesAsked.push_back(address);
    return kLanAddress;
}
std::uint32_t NoRoute(std::uint32_t address) {
    routesAsked.push_back(address);
    return 0;
}

DeviceSighting OwnAnswer(const char* address) {
    DeviceSighting sighting;
    sighting.record = MakeRecord("uuid-1", address, "KAVEM", "office-nas");
    sighting.heardBy = {{SearchKind::kGroup, ""}};
    sighting.ownAnswer = true;
    sighting.firstHeard = SightingClock::from_time_t(1'800'000'000);
    sighting.lastHeard = sighting.firstHeard + std::chrono::seconds(5);
    return sighting;
}

struct RememberCase {
    const char* what;
    const char* address;
    bool named;
    std::uint32_t (*route)(std::uint32_t);
    const char* network;  // empty: not remembered
};

TEST(DirectSearches, EachDeviceIsRememberedWithTheNetworkItWasHeardOn) {
    const RememberCase cases[] = {
        {"a neighbour on an attached network", "198.18.1.10", false, ThroughTheLan,
         "198.18.0.0/16"},
        {"a neighbour the user also named", "198.18.1.10", true, ThroughTheLan, "198.18.0.0/16"},
        {"on the second attached network", "198.19.200.9", false, ThroughTheLan, "198.19.200.0/24"},
        {"named, beyond them: the network it is reached through", "198.19.5.5", true, ThroughTheLan,
         "198.18.0.0/16"},
        {"beyond them, not named", "198.19.5.5", false, ThroughTheLan, ""},
        {"named, beyond them, with no route", "198.19.5.5", true, NoRoute, ""},
        {"this host's own address", "198.18.0.1", true, ThroughTheLan, ""},
        {"an attached network's broadcast address", "198.18.255.255", true, ThroughTheLan, ""},
    };
    for (const RememberCase& c : cases) {
        routesAsked.clear();
        const std::uint32_t address = *ParseDottedQuad(c.address);
        // In no particular order, as the user gave them.
        std::vector<std::uint32_t> named = {0xC613FFFE, 0xC6120202};
        if (c.named) {
            named.push_back(address);
        }
        const std::vector<RememberedDevice> entries =
            EntriesToRemember({OwnAnswer(c.address)}, named, kAttached, c.route);

        if (*c.network == '\0') {
            EXPECT_TRUE(entries.empty()) << c.what;
        } else {
            ASSERT_EQ(entries.size(), 1u) << c.what;
            EXPECT_EQ(entries[0].network, c.network) << c.what;
            EXPECT_EQ(DottedIPv4(entries[0].address), c.address) << c.what;
            EXPECT_EQ(entries[0].hostName, "office-nas") << c.what;
            EXPECT_EQ(entries[0].lastSeen, 1'800'000'005) << c.what;
        }
        // The system is asked for routes to the named addresses only.
        EXPECT_EQ(routesAsked,
                  c.named ? std::vector<std::uint32_t>{address} : std::vector<std::uint32_t>{})
            << c.what;
    }
}

// The addresses the user named are asked once each, in the order first named, and a device
// heard from one of them counts as asked directly; one heard from another address does not.
TEST(DirectSearches, NamedAddressesAreAskedOnceAndTheirAnswersMarkedAsAskedDirectly) {
    const std::uint32_t first = 0xC6130305;   // 198.19.3.5
    const std::uint32_t second = 0xC6130304;  // 198.19.3.4
    SetRememberedDevicesPath("");
    CDeviceSightings& sightings = CDeviceSightings::GetInstance();
    sightings.Forget();
    CRecordingBroadcast broadcast;
    CRecordingGroup group;
    SetAskedAddresses({first, second, first});
    SetAskingRate(100000);
    StartDirectSearches();
    SendDirectSearches({{"", &broadcast}, {"", &group}}, BuildBroadcastQuery());
    WaitForUnicastAsking();
    StopDirectSearches();

    EXPECT_EQ(LastUnicastAsking().addresses, 2u);
    const std::vector<RecordedDatagram> searches = group.Sent();
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_EQ(searches[0].address, first);
    EXPECT_EQ(searches[1].address, second);
    EXPECT_EQ(searches[0].port, kSsdpPort);
    EXPECT_EQ(broadcast.Sent().size(), 2u);

    sightings.Note(MakeRecord("uuid-1", "198.19.3.5"), SourceFor(1900));
    sightings.Note(MakeRecord("uuid-2", "198.19.3.9"), SourceFor(1900));
    EXPECT_TRUE(sightings.Find("198.19.3.5")->askedDirectly);
    EXPECT_FALSE(sightings.Find("198.19.3.9")->askedDirectly);
    SetAskedAddresses({});
    sightings.Forget();
}

// The file's one device: heard 100 s and last 10 s before now.
RememberedDevice Remembered(std::int64_t now) {
    return {.address = 0xC6120128,  // 198.18.1.40
            .network = "198.18.0.0/16",
            .id = "D4",
            .hostName = "nas4",
            .product = "P1",
            .vendor = "KAVEM",
            .firstSeen = now - 100,
            .lastSeen = now - 10};
}

// The remembered-devices file of a test of its own, and no other afterwards.
class DirectSearchesFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("lumisca-direct-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        path = (folder / "remembered-devices").string();
        CDeviceSightings::GetInstance().Forget();
        SetRememberedDevicesPath(path);
    }
    void TearDown() override {
        SetRememberedDevicesPath("");
        CDeviceSightings::GetInstance().Forget();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::string path;
};

// A device of the file is noted as remembered, not as heard; forgetting empties the sightings
// and the file, which keeps the time of the forgetting.
TEST_F(DirectSearchesFile, TheFileIsReadIntoTheSightingsAndForgottenWhole) {
    const std::int64_t now = RememberedSeconds(std::chrono::system_clock::now());
    const RememberedFile file{.devices = {Remembered(now)}};
    ASSERT_TRUE(SaveRememberedDevices(path, file, now));
    StartDirectSearches();

    CDeviceSightings& sightings = CDeviceSightings::GetInstance();
    const auto remembered = sightings.Find("198.18.1.40");
    ASSERT_TRUE(remembered);
    EXPECT_TRUE(remembered->knownBefore);
    EXPECT_EQ(remembered->firstSeenBefore, now - 100);
    EXPECT_TRUE(remembered->heardBy.empty());
    EXPECT_EQ(RecordText(remembered->record.szHostName), "nas4");
    EXPECT_TRUE(sightings.OwnAnswers().empty());

    ASSERT_TRUE(ForgetRememberedDevices());
    EXPECT_FALSE(sightings.Find("198.18.1.40"));
    bool damaged = true;
    const RememberedFile forgotten = LoadRememberedDevices(path, damaged);
    EXPECT_FALSE(damaged);
    EXPECT_TRUE(forgotten.devices.empty());
    EXPECT_GT(forgotten.forgottenAtMs, 0);
    StopDirectSearches();
}

// A file damaged anywhere gives no device at all, not even those of its good lines.
TEST_F(DirectSearchesFile, ADamagedFileRemembersNothing) {
    const std::int64_t now = RememberedSeconds(std::chrono::system_clock::now());
    const RememberedFile file{.devices = {Remembered(now)}};
    ASSERT_TRUE(SaveRememberedDevices(path, file, now));
    std::ofstream(path, std::ios::binary | std::ios::app) << "198.18.1.41\tcut";
    StartDirectSearches();
    EXPECT_FALSE(CDeviceSightings::GetInstance().Find("198.18.1.40"));
    StopDirectSearches();
}

}  // namespace
