// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "discovery/DeviceRecord.h"

enum class RegistryChangeKind { Added, Updated, Removed };

struct RegistryChange {
    RegistryChangeKind kind;
    // The new record for Added and Updated, the old one for Removed.
    DeviceRecord device;
};

// What turned before into after, for two registry snapshots. The registry merges by IP
// address, so an address identifies an entry: an address only in after is Added, one only in
// before is Removed, one in both whose texts or type differ is Updated. Removals come first
// (in before's order), then additions and updates in after's order.
std::vector<RegistryChange> CompareSnapshots(const std::vector<DeviceRecord>& before,
                                             const std::vector<DeviceRecord>& after);

const char* ChangeName(RegistryChangeKind kind);
