// SPDX-License-Identifier: MIT
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "discovery/devices/DeviceRecord.h"
#include "tests/support/TestInterfaces.h"
#include "tools/scan/ScannedDevice.h"

// Registry entries as the scanner lists them, with nothing learnt beside.
inline std::vector<ScannedDevice> Scanned(std::initializer_list<DeviceRecord> records) {
    std::vector<ScannedDevice> devices;
    for (const DeviceRecord& record : records) {
        devices.push_back(ScannedFromRecord(record));
    }
    return devices;
}

// lan0 198.18.0.1/16 holds the test LAN's devices; vpn0 10.9.0.2/24 holds none of them.
inline const std::vector<LocalInterface> kScanInterfaces = {
    UpInterface("lan0", {{0xC6120001, 0xFFFF0000}}), UpInterface("vpn0", {{0x0A090002, 0xFFFFFF00}})};
