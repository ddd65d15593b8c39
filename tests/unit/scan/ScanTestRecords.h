// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "discovery/devices/DeviceRecord.h"
#include "tools/scan/ScannedDevice.h"

// Registry entries as the scanner lists them, with nothing learnt beside.
inline std::vector<ScannedDevice> Scanned(std::initializer_list<DeviceRecord> records) {
    std::vector<ScannedDevice> devices;
    for (const DeviceRecord& record : records) {
        devices.push_back(ScannedFromRecord(record));
    }
    return devices;
}
