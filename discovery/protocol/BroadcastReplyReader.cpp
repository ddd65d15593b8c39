// SPDX-License-Identifier: MIT
#include "discovery/protocol/BroadcastReplyReader.h"

#include <cstring>
#include <string_view>

#include "discovery/protocol/BroadcastProtocol.h"

namespace {

// The value behind the first occurrence of key, up to the next separator (cut by the record);
// the value whole.
std::string_view ReadKey(std::string_view text, std::string_view key,
                         char (&field)[kRecordTextSize]) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) {
        return {};
    }
    std::string_view value = text.substr(at + key.size());
    value = value.substr(0, value.find(kBroadcastSeparator));
    SetRecordText(field, value);
    return value;
}

}  // namespace

BroadcastReplyResult ReadBroadcastReply(const unsigned char* data, std::size_t size,
                                        const char* sender, DeviceRecord& out,
                                        std::string_view* hostName) {
    std::memset(&out, 0, sizeof out);
    if (data == nullptr || size != kBroadcastDatagramSize) {
        return BroadcastReplyResult::kWrongSize;
    }
    if (data[0] != kBroadcastReplyByte) {
        return BroadcastReplyResult::kNotDevice;
    }
    SetRecordText(out.szIP, sender != nullptr ? sender : "");
    out.nType = data[kBroadcastTypeOffset];
    // The text ends at its first zero byte or with the datagram.
    const char* textStart = reinterpret_cast<const char*>(data + kBroadcastTextOffset);
    const std::string_view text(textStart, ::strnlen(textStart, kBroadcastTextSize));
    ReadKey(text, kBroadcastKeyId, out.szId);
    const std::string_view host = ReadKey(text, kBroadcastKeyHost, out.szHostName);
    if (hostName != nullptr) {
        *hostName = host;
    }
    ReadKey(text, kBroadcastKeyVendor, out.szVendor);
    ReadKey(text, kBroadcastKeyProduct, out.szProduct);
    return BroadcastReplyResult::kDevice;
}
