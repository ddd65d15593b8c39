// SPDX-License-Identifier: MIT
// SSDP messages from anyone on the LAN (port 1900 and the per-interface ports): the reader must
// stay inside the message and fill the record only with pieces of it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "discovery/SsdpMessageReader.h"
#include "discovery/SsdpProtocol.h"
#include "tests/fuzz/RecordChecks.h"

namespace {

constexpr char kSender[] = "198.18.1.10";

bool SameRecord(const DeviceRecord& a, const DeviceRecord& b) {
    return SameDevice(a, b) && a.nType == b.nType && a.nReserved1 == b.nReserved1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // libFuzzer's buffer has exactly size bytes and no zero byte behind it.
    const auto* message = reinterpret_cast<const char*>(data);
    DeviceRecord record;
    const SsdpMessageResult result = ReadSsdpMessage(message, size, kSender, record);
    const bool read = result == SsdpMessageResult::kDevice;
    const std::string_view text(message, ::strnlen(message, size));

    // Foreign: no firmware token, or not a reply nor a root device's NOTIFY.
    const bool family = text.find(kSsdpFirmwareToken) != std::string_view::npos &&
                        (text.starts_with(kSsdpReplyStart) ||
                         (text.starts_with(kSsdpNotifyStart) &&
                          text.find(kSsdpRootDevice) != std::string_view::npos));
    FUZZ_CHECK(family == (result != SsdpMessageResult::kForeign));
    if (!read) {
        DeviceRecord empty;
        InitDeviceRecord(empty);
        FUZZ_CHECK(SameRecord(record, empty));
    } else {
        FUZZ_CHECK(text.find(kSsdpFirmwareToken) != std::string_view::npos);
        FUZZ_CHECK(text.starts_with(kSsdpReplyStart) || text.starts_with(kSsdpNotifyStart));
        FUZZ_CHECK(record.nType == kMessageOther || record.nType == kMessageReply ||
                   record.nType == kMessageAlive || record.nType == kMessageGoodbye);
        FUZZ_CHECK(text.starts_with(kSsdpReplyStart) == (record.nType == kMessageReply));
        CheckRecordTexts(record, text, kSender);
        // The address ends at a colon and the identity at "::".
        FUZZ_CHECK(std::string_view(record.szIP).find(':') == std::string_view::npos);
        FUZZ_CHECK(std::string_view(record.szId).find(kSsdpUuidEnd) == std::string_view::npos);
        // The SERVER tail ends with its line (the OS version, up to a comma, may run on).
        for (const char* piece :
             {record.szVendor, record.szHostName, record.szProduct, record.szExtra}) {
            FUZZ_CHECK(std::string_view(piece).find('\r') == std::string_view::npos);
        }
    }

    // The text ends at its first zero byte: what follows it never counts.
    std::string padded(message, size);
    padded.append("\0USN: uuid:x::rootdevice\r\n", 26);
    DeviceRecord again;
    FUZZ_CHECK(ReadSsdpMessage(padded.data(), padded.size(), kSender, again) == result);
    FUZZ_CHECK(SameRecord(record, again));
    return 0;
}
