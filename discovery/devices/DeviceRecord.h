// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// One found device, copied whole wherever it goes. Text fields are 8-bit text in the
// system's code page: at most 31 characters, always followed by zero bytes.
inline constexpr std::size_t kRecordTextSize = 32;

enum DeviceMessageType : std::int32_t {
    kMessageOther = 0,
    kMessageReply = 1,
    kMessageAlive = 2,
    kMessageGoodbye = 4,
};

struct DeviceRecord {
    char szId[kRecordTextSize];
    char szIP[kRecordTextSize];
    char szHostName[kRecordTextSize];
    char szProduct[kRecordTextSize];
    char szExtra[kRecordTextSize];
    char szOsVersion[kRecordTextSize];
    char szVendor[kRecordTextSize];
    std::uint8_t bReserved;
    std::int32_t nType;
    std::int32_t nReserved1;
    std::int32_t nReserved2;
};

static_assert(sizeof(DeviceRecord) == 240);
static_assert(offsetof(DeviceRecord, szIP) == 32);
static_assert(offsetof(DeviceRecord, szVendor) == 192);
static_assert(offsetof(DeviceRecord, bReserved) == 224);
static_assert(offsetof(DeviceRecord, nType) == 228);
static_assert(offsetof(DeviceRecord, nReserved1) == 232);
static_assert(offsetof(DeviceRecord, nReserved2) == 236);

void InitDeviceRecord(DeviceRecord& record);

// text cut to at most maxBytes bytes, before the UTF-8 character that would not fit whole.
std::string_view CutBetweenCharacters(std::string_view text, std::size_t maxBytes);

// A record's texts by field, for building one from texts.
struct DeviceTexts {
    std::string_view id{}, ip{}, host{}, product{}, vendor{};
    std::int32_t type = kMessageReply;
    std::string_view extra{}, osVersion{};
};

// A cleared record with texts' texts (each cut as SetRecordText cuts) and type.
DeviceRecord MakeDeviceRecord(const DeviceTexts& texts);

// Copies at most 31 bytes of text (up to its first zero byte) and zero-fills the rest. A longer
// text is cut before the UTF-8 character that would not fit whole.
void SetRecordText(char (&field)[kRecordTextSize], std::string_view text);

// Puts a zero byte at the end of every text field, whatever a caller wrote into them.
void TerminateRecordTexts(DeviceRecord& record);

// The text of a field, never reading past its 32 bytes.
std::string_view RecordText(const char (&field)[kRecordTextSize]);

// True when all seven text fields are equal as texts; type and reserved fields do not count.
bool SameDevice(const DeviceRecord& a, const DeviceRecord& b);

bool IsAcceptedVendor(const char* vendorText);
