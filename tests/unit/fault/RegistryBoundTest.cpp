// SPDX-License-Identifier: MIT
// Replies with made-up addresses (anyone on the LAN can send them, tens of thousands a second)
// must not grow the registry without end: past its bound new addresses are refused, while the
// devices already listed keep being updated and removed as before.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "discovery/devices/DeviceHandOver.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/workers/SearchDeviceMulticastThread.h"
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

namespace {

// One host on the LAN answers a search with 6000 made-up devices (SSDP replies from its one
// address, each naming another LOCATION host) before the real devices answer: the real ones
// are still listed, and the host has added no more than one sender may.
TEST(RegistryBound, OneSenderCannotFillTheRegistry) {
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    registry.Clear();
    SetFoundDeviceHandler(DispatchFoundDevice);
    CSearchDeviceMulticastThread worker;
    // The made-up devices lie on a network of this host, so that their addresses are taken.
    worker.SetAttachedNetworks(std::make_shared<const AttachedNetworks>(
        AttachedNetworks{{0xC6120001, 0xFFFF0000},     // 198.18.0.1/16
                         {0x0AFFFF01, 0xFF000000}}));  // 10.255.255.1/8
    const auto reply = [](const std::string& location, const std::string& id) {
        return "HTTP/1.1 200 OK\r\nLOCATION: http://" + location +
               ":80/d.xml\r\nSERVER: VEXA/2.1, UPnP/1.0, KAVEM/nas/P1\r\nUSN: uuid:" + id +
               "::upnp:rootdevice\r\n\r\n";
    };
    const auto feed = [&](const std::string& text, const std::string& sender) {
        std::string buffer = text + '\0';
        worker.HandleReceive(buffer.data(), static_cast<int>(text.size()), sender);
    };
    for (int n = 0; n < 6000; ++n) {
        const std::string fake =
            "10.0." + std::to_string(n / 250) + "." + std::to_string(n % 250 + 1);
        feed(reply(fake, "fake-" + std::to_string(n)), "198.18.9.9");
    }
    feed(reply("198.18.1.10", "real-1"), "198.18.1.10");
    feed(reply("198.18.2.10", "real-2"), "198.18.2.10");
    // A NAS with several addresses answers from one of them for each.
    for (int a = 1; a <= 4; ++a) {
        feed(reply("198.18.3." + std::to_string(a), "nas-" + std::to_string(a)), "198.18.3.1");
    }

    EXPECT_EQ(CountOf("198.18.1.10"), 1u);
    EXPECT_EQ(CountOf("198.18.2.10"), 1u);
    for (int a = 1; a <= 4; ++a) {
        EXPECT_EQ(CountOf("198.18.3." + std::to_string(a)), 1u);
    }
    EXPECT_EQ(registry.Snapshot().size(), CDeviceRegistry::kMaxDevicesPerSource + 6);

    // What the flooding host added goes again with its good-byes, and makes room for it again.
    registry.Remove("fake-0");
    feed(reply("10.1.1.1", "fake-late"), "198.18.9.9");
    EXPECT_EQ(CountOf("10.1.1.1"), 1u);
    feed(reply("10.1.1.2", "fake-later"), "198.18.9.9");
    EXPECT_EQ(CountOf("10.1.1.2"), 0u);
    SetFoundDeviceHandler(nullptr);
    registry.Clear();
}

}  // namespace
