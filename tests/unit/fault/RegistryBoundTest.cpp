// SPDX-License-Identifier: MIT
// Replies with made-up addresses (anyone on the LAN can send them, tens of thousands a second)
// must not grow the registry without end: past its bound new addresses are refused, while the
// devices already listed keep being updated and removed as before.
#include <gtest/gtest.h>

#include <string>

#include "discovery/DeviceRegistry.h"
#include "tests/support/TestRecords.h"

namespace {

std::string Address(std::size_t n) {
    return "fake-" + std::to_string(n);
}

std::size_t CountOf(const std::string& ip) {
    std::size_t count = 0;
    for (const DeviceRecord& device : CDeviceRegistry::GetInstance().Snapshot()) {
        count += RecordText(device.szIP) == ip ? 1 : 0;
    }
    return count;
}

TEST(RegistryBound, NewAddressesPastTheBoundAreRefusedKnownOnesStillChange) {
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    registry.Clear();
    constexpr std::size_t kBound = CDeviceRegistry::kMaxDevices;
    for (std::size_t n = 0; n < 3 * kBound; ++n) {
        registry.AddOrUpdate(MakeRecord("id-" + std::to_string(n), Address(n)));
    }
    ASSERT_EQ(registry.Snapshot().size(), kBound);
    EXPECT_EQ(CountOf(Address(kBound - 1)), 1u);
    EXPECT_EQ(CountOf(Address(kBound)), 0u);

    // A listed device still takes its update in place.
    registry.AddOrUpdate(MakeRecord("id-7", Address(7), "KAVEM", "renamed"));
    EXPECT_EQ(RecordText(registry.Snapshot()[7].szHostName), "renamed");
    EXPECT_EQ(registry.Snapshot().size(), kBound);

    // A good-bye makes room for one more.
    registry.Remove("id-0");
    registry.AddOrUpdate(MakeRecord("late", "198.18.1.10"));
    EXPECT_EQ(registry.Snapshot().size(), kBound);
    EXPECT_EQ(CountOf("198.18.1.10"), 1u);
    registry.AddOrUpdate(MakeRecord("later", "198.18.1.11"));
    EXPECT_EQ(CountOf("198.18.1.11"), 0u);

    registry.Clear();
    registry.AddOrUpdate(MakeRecord("after", "198.18.1.11"));
    EXPECT_EQ(registry.Snapshot().size(), 1u);
}

}  // namespace
