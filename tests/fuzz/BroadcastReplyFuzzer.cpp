// SPDX-License-Identifier: MIT
// Broadcast replies from anyone on the LAN: the reader must stay inside the 148 bytes, and
// every field it fills must come from behind its key in the text area.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "discovery/protocol/BroadcastProtocol.h"
#include "discovery/protocol/BroadcastReplyReader.h"
#include "tests/fuzz/FuzzOptions.h"
#include "tests/fuzz/RecordChecks.h"

namespace {

constexpr char kSender[] = "198.18.1.10";

bool IsZero(const DeviceRecord& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = 0; i < sizeof record; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// The value stands right behind the first occurrence of its key and holds no separator.
void CheckKey(std::string_view text, std::string_view key, const char* field) {
    const std::string_view value(field);
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) {
        FUZZ_CHECK(value.empty());
        return;
    }
    FUZZ_CHECK(text.substr(at + key.size()).starts_with(value));
    FUZZ_CHECK(value.find(kBroadcastSeparator) == std::string_view::npos);
}

// With withHost, the whole host name is asked for too.
void CheckReply(const unsigned char* data, std::size_t size, bool withHost) {
    DeviceRecord record;
    std::memset(&record, 0x5A, sizeof record);
    std::string_view wholeHost;
    const BroadcastReplyResult result =
        ReadBroadcastReply(data, size, kSender, record, withHost ? &wholeHost : nullptr);
    if (size != kBroadcastDatagramSize) {
        FUZZ_CHECK(result == BroadcastReplyResult::kWrongSize);
        FUZZ_CHECK(IsZero(record));
        return;
    }
    if (data[0] != kBroadcastReplyByte) {
        FUZZ_CHECK(result == BroadcastReplyResult::kNotDevice);
        return;
    }
    FUZZ_CHECK(result == BroadcastReplyResult::kDevice);
    FUZZ_CHECK(record.nType == data[kBroadcastTypeOffset]);
    FUZZ_CHECK(std::string_view(record.szIP) == kSender);
    const auto* area = reinterpret_cast<const char*>(data + kBroadcastTextOffset);
    const std::string_view text(area, ::strnlen(area, kBroadcastTextSize));
    CheckRecordTexts(record, text, kSender);
    if (withHost) {
        CheckWholeHostName(record, wholeHost, text);
    }
    CheckKey(text, kBroadcastKeyId, record.szId);
    CheckKey(text, kBroadcastKeyHost, record.szHostName);
    CheckKey(text, kBroadcastKeyVendor, record.szVendor);
    CheckKey(text, kBroadcastKeyProduct, record.szProduct);
    FUZZ_CHECK(record.szExtra[0] == '\0' && record.szOsVersion[0] == '\0');
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    AddOptionsFileFlags(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckReply(data, size, true);
    // Most inputs are not 148 bytes long: read them once more as a reply of the right size,
    // in a buffer of exactly that size so that a read past its end shows.
    std::vector<unsigned char> reply(kBroadcastDatagramSize, 0);
    std::memcpy(reply.data(), data, size < reply.size() ? size : reply.size());
    CheckReply(reply.data(), reply.size(), false);
    return 0;
}
