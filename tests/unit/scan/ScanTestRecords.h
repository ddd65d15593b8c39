// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

#include "discovery/DeviceRecord.h"
#include "platform/system/LocalCodePage.h"
#include "tools/scan/ScannedDevice.h"

// Cases written as UTF-8 bytes read as they are only where the system's 8-bit text is UTF-8
// (Linux); a system with another code page (Windows 1252 under Wine) reads other characters.
#define SKIP_UNLESS_LOCAL_TEXT_IS_UTF8()                                                    \
    if (LocalToUtf8("\xc3\xa4") != "\xc3\xa4") {                                            \
        GTEST_SKIP() << "the system's 8-bit code page is not UTF-8; these cases are UTF-8"; \
    }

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
