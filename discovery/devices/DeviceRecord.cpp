// SPDX-License-Identifier: MIT
#include "discovery/devices/DeviceRecord.h"

#include <array>
#include <cstring>

void InitDeviceRecord(DeviceRecord& record) {
    std::memset(&record, 0, sizeof record);
    record.nReserved1 = 60;
}

std::string_view CutBetweenCharacters(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    // Never inside the bytes of one UTF-8 character: the first byte left out must not
    // continue one (at most three bytes continue a character).
    const auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t n = maxBytes;
    for (std::size_t back = 0; back < 3 && n > 0 && continues(text[n]); ++back) {
        --n;
    }
    return text.substr(0, n);
}

DeviceRecord MakeDeviceRecord(const DeviceTexts& texts) {
    DeviceRecord record;
    InitDeviceRecord(record);
    SetRecordText(record.szId, texts.id);
    SetRecordText(record.szIP, texts.ip);
    SetRecordText(record.szHostName, texts.host);
    SetRecordText(record.szProduct, texts.product);
    SetRecordText(record.szExtra, texts.extra);
    SetRecordText(record.szOsVersion, texts.osVersion);
    SetRecordText(record.szVendor, texts.vendor);
    record.nType = texts.type;
    return record;
}

void SetRecordText(char (&field)[kRecordTextSize], std::string_view text) {
    const std::size_t end = text.find('\0');
    if (end != std::string_view::npos) {
        text = text.substr(0, end);
    }
    text = CutBetweenCharacters(text, kRecordTextSize - 1);
    const std::size_t n = text.size();
    if (n > 0) {  // an empty view may have no data at all, and memcpy takes no null pointer
        std::memcpy(field, text.data(), n);
    }
    std::memset(field + n, 0, kRecordTextSize - n);
}

void TerminateRecordTexts(DeviceRecord& record) {
    for (char* field : {record.szId, record.szIP, record.szHostName, record.szProduct,
                        record.szExtra, record.szOsVersion, record.szVendor}) {
        field[kRecordTextSize - 1] = '\0';
    }
}

std::string_view RecordText(const char (&field)[kRecordTextSize]) {
    return {field, strnlen(field, kRecordTextSize)};
}

bool SameDevice(const DeviceRecord& a, const DeviceRecord& b) {
    const auto same = [](const char(&x)[kRecordTextSize], const char(&y)[kRecordTextSize]) {
        return std::strncmp(x, y, kRecordTextSize) == 0;
    };
    return same(a.szId, b.szId) && same(a.szIP, b.szIP) && same(a.szHostName, b.szHostName) &&
           same(a.szProduct, b.szProduct) && same(a.szExtra, b.szExtra) &&
           same(a.szOsVersion, b.szOsVersion) && same(a.szVendor, b.szVendor);
}

bool IsAcceptedVendor(const char* vendorText) {
    if (vendorText == nullptr) {
        return false;
    }
    // Only the first 31 characters count, as in a record field.
    char upper[kRecordTextSize] = {};
    for (std::size_t i = 0; i < kRecordTextSize - 1 && vendorText[i] != '\0'; ++i) {
        const char c = vendorText[i];
        upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    static constexpr std::array<const char*, 3> kAccepted = {"QUENDA", "KAVEM", "ORVEN"};
    for (const char* name : kAccepted) {
        if (std::strcmp(upper, name) == 0) {
            return true;
        }
    }
    return false;
}
