// SPDX-License-Identifier: MIT
#include "tools/scan/RegistryChanges.h"

#include <string_view>
#include <unordered_map>

namespace {

using IndexByIP = std::unordered_map<std::string_view, const DeviceRecord*>;

// Views into devices, which must outlive the index.
IndexByIP IndexDevices(const std::vector<DeviceRecord>& devices) {
    IndexByIP index;
    for (const DeviceRecord& device : devices) {
        index.emplace(RecordText(device.szIP), &device);
    }
    return index;
}

}  // namespace

std::vector<RegistryChange> CompareSnapshots(const std::vector<DeviceRecord>& before,
                                             const std::vector<DeviceRecord>& after) {
    const IndexByIP beforeIndex = IndexDevices(before);
    const IndexByIP afterIndex = IndexDevices(after);
    std::vector<RegistryChange> changes;
    for (const DeviceRecord& old : before) {
        if (!afterIndex.contains(RecordText(old.szIP))) {
            changes.push_back({RegistryChangeKind::Removed, old});
        }
    }
    for (const DeviceRecord& now : after) {
        const auto old = beforeIndex.find(RecordText(now.szIP));
        if (old == beforeIndex.end()) {
            changes.push_back({RegistryChangeKind::Added, now});
        } else if (!SameDevice(*old->second, now) || old->second->nType != now.nType) {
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
