// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "discovery/DeviceRecord.h"
#include "tools/scan/ScannedDevice.h"

struct ScanDevice {
    std::string_view id, ip, host, product, vendor;
    int type = kMessageReply;
};

inline DeviceRecord MakeScanRecord(const ScanDevice& d) {
    DeviceRecord record;
    InitDeviceRecord(record);
    SetRecordText(record.szId, d.id);
    SetRecordText(record.szIP, d.ip);
    SetRecordText(record.szHostName, d.host);
    SetRecordText(record.szProduct, d.product);
    SetRecordText(record.szVendor, d.vendor);
    record.nType = d.type;
    return record;
}

// Registry entries as the scanner lists them, with nothing learnt beside.
inline std::vector<ScannedDevice> Scanned(std::initializer_list<DeviceRecord> records) {
    std::vector<ScannedDevice> devices;
    for (const DeviceRecord& record : records) {
        devices.push_back(ScannedFromRecord(record));
    }
    return devices;
}
