// SPDX-License-Identifier: MIT
#include "tools/scan/RegistryChanges.h"

#include <string_view>
#include <unordered_map>

namespace {

using IndexByIP = std::unordered_map<std::string_view, const DeviceRecord*>;

// Views into devices, which must outlive the index.
IndexByIP IndexDevices(const std::vector<ScannedDevice>& devices) {
    IndexByIP index;
    for (const ScannedDevice& device : devices) {
        index.emplace(RecordText(device.record.szIP), &device.record);
    }
    return index;
}

}  // namespace

std::vector<RegistryChange> CompareSnapshots(const std::vector<ScannedDevice>& before,
                                             const std::vector<ScannedDevice>& after) {
    const IndexByIP beforeIndex = IndexDevices(before);
    const IndexByIP afterIndex = IndexDevices(after);
    std::vector<RegistryChange> changes;
    for (const ScannedDevice& old : before) {
        if (!afterIndex.contains(RecordText(old.record.szIP))) {
            changes.push_back({RegistryChangeKind::Removed, old});
        }
    }
    for (const ScannedDevice& now : after) {
        const auto old = beforeIndex.find(RecordText(now.record.szIP));
        if (old == beforeIndex.end()) {
            changes.push_back({RegistryChangeKind::Added, now});
        } else if (!SameDevice(*old->second, now.record) ||
                   old->second->nType != now.record.nType) {
            changes.push_back({RegistryChangeKind::Updated, now});
        }
    }
    return changes;
}

const char* ChangeName(RegistryChangeKind kind) {
    switch (kind) {
        case RegistryChangeKind::Added:
            return "added";
        case RegistryChangeKind::Updated:
            return "updated";
        case RegistryChangeKind::Removed:
            return "removed";
    }
    return "changed";
}
