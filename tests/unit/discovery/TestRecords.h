#pragma once

#include <string_view>

#include "DeviceRecord.h"

// A record as a worker would build it.
inline DeviceRecord MakeRecord(std::string_view id, std::string_view ip,
                               std::string_view vendor = "KAVEM", std::string_view host = "nas",
                               int type = kMessageReply) {
    DeviceRecord record;
    InitDeviceRecord(record);
    SetRecordText(record.szId, id);
    SetRecordText(record.szIP, ip);
    SetRecordText(record.szVendor, vendor);
    SetRecordText(record.szHostName, host);
    SetRecordText(record.szProduct, "P1");
    record.nType = type;
    return record;
}
