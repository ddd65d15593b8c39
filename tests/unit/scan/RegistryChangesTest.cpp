// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/unit/scan/ScanTestRecords.h"
#include "tools/scan/RegistryChanges.h"

namespace {

std::vector<ScannedDevice> Records(std::initializer_list<DeviceTexts> devices) {
    std::vector<ScannedDevice> records;
    for (const DeviceTexts& d : devices) {
        records.push_back(ScannedFromRecord(MakeDeviceRecord(d)));
    }
    return records;
}

// "added 198.18.1.1 nas1" per change, in order.
std::vector<std::string> Describe(const std::vector<RegistryChange>& changes) {
    std::vector<std::string> lines;
    for (const RegistryChange& c : changes) {
        lines.push_back(std::string(ChangeName(c.kind)) + " " + c.device.record.szIP + " " +
                        c.device.record.szHostName);
    }
    return lines;
}

const DeviceTexts kA{"A1", "198.18.1.1", "nas1", "P1", "KAVEM"};
const DeviceTexts kB{"B1", "198.18.1.2", "nas2", "P1", "ORVEN"};
const DeviceTexts kARenamed{"A1", "198.18.1.1", "nas9", "P1", "KAVEM"};
const DeviceTexts kAAlive{"A1", "198.18.1.1", "nas1", "P1", "KAVEM", kMessageAlive};

struct Case {
    const char* name;
    std::vector<ScannedDevice> before, after;
    std::vector<std::string> expected;
};

TEST(RegistryChanges, ReportsEachChangeOnce) {
    const Case cases[] = {
        {"nothing", {}, {}, {}},
        {"unchanged", Records({kA, kB}), Records({kA, kB}), {}},
        {"first devices",
         {},
         Records({kA, kB}),
         {"added 198.18.1.1 nas1", "added 198.18.1.2 nas2"}},
        {"good-bye", Records({kA, kB}), Records({kB}), {"removed 198.18.1.1 nas1"}},
        {"new host name at the same address",
         Records({kA, kB}),
         Records({kARenamed, kB}),
         {"updated 198.18.1.1 nas9"}},
        {"type only", Records({kA}), Records({kAAlive}), {"updated 198.18.1.1 nas1"}},
        {"cleared", Records({kA, kB}), {}, {"removed 198.18.1.1 nas1", "removed 198.18.1.2 nas2"}},
        {"removed then another added",
         Records({kA}),
         Records({kB}),
         {"removed 198.18.1.1 nas1", "added 198.18.1.2 nas2"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(CompareSnapshots(c.before, c.after)), c.expected) << c.name;
    }
}

TEST(RegistryChanges, ReservedValuesAreNoChange) {
    std::vector<ScannedDevice> after = Records({kA});
    after[0].record.nReserved1 = 7;
    // Who heard it and when are no change of the list either.
    after[0].sources = {{SearchKind::kGroup, ""}};
    after[0].lastSeen += std::chrono::seconds(3);
    EXPECT_TRUE(CompareSnapshots(Records({kA}), after).empty());
}

}  // namespace
