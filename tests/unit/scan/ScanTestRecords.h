// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "discovery/DeviceRecord.h"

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
