// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "discovery/DeviceRecord.h"
#include "tests/fuzz/FuzzCheck.h"

// Every text field of a record a reader filled: terminated inside its 32 bytes, and a piece of
// the datagram (or the sender) rather than bytes from anywhere else.
inline void CheckRecordTexts(const DeviceRecord& record, std::string_view source,
                             std::string_view sender) {
    for (const char* field : {record.szId, record.szIP, record.szHostName, record.szProduct,
                              record.szExtra, record.szOsVersion, record.szVendor}) {
        FUZZ_CHECK(field[kRecordTextSize - 1] == '\0');
        const std::string_view text(field);
        FUZZ_CHECK(text.size() < kRecordTextSize);
        FUZZ_CHECK(source.find(text) != std::string_view::npos ||
                   sender.substr(0, text.size()) == text);
    }
}
