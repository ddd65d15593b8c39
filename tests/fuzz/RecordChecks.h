// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "discovery/devices/DeviceRecord.h"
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

// The whole host name a reader handed over: a piece of the text it read, which the record's
// host name is the start of, cut only where the name does not fit its 31 bytes (and then
// before a UTF-8 character that would not fit whole).
inline void CheckWholeHostName(const DeviceRecord& record, std::string_view whole,
                               std::string_view text) {
    const std::string_view kept(record.szHostName);
    FUZZ_CHECK(whole.empty() || (whole.data() >= text.data() &&
                                 whole.data() + whole.size() <= text.data() + text.size()));
    FUZZ_CHECK(whole.starts_with(kept));
    if (whole.size() < kRecordTextSize) {
        FUZZ_CHECK(kept.size() == whole.size());
    } else {
        FUZZ_CHECK(kept.size() + 3 >= kRecordTextSize - 1);
    }
}
