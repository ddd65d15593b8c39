// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include "tools/scan/ScannedDevice.h"

enum class RegistryChangeKind { Added, Updated, Removed };

struct RegistryChange {
    RegistryChangeKind kind;
    // The new entry for Added and Updated, the old one for Removed.
    ScannedDevice device;
};

// What turned before into after, for two lists of registry entries. The registry merges by IP
// address, so an address identifies an entry: an address only in after is Added, one only in
// before is Removed, one in both whose texts or type differ is Updated (when it was last
// heard, and by whom, are no change). Removals come first (in before's order), then additions
// and updates in after's order.
std::vector<RegistryChange> CompareSnapshots(const std::vector<ScannedDevice>& before,
                                             const std::vector<ScannedDevice>& after);

const char* ChangeName(RegistryChangeKind kind);
