// SPDX-License-Identifier: MIT
#include "discovery/SsdpMessageReader.h"

#include <cstring>
#include <string_view>

#include "discovery/SsdpProtocol.h"

namespace {

using Text = std::string_view;
constexpr std::size_t kNone = Text::npos;

struct ServerPieces {
    Text osVersion, vendor, hostName, product, extra;
};

// The text between open (searched from `from`) and the next close behind it.
bool Between(Text text, std::size_t from, Text open, Text close, Text& piece) {
    const std::size_t openAt = text.find(open, from);
    if (openAt == kNone) {
        return false;
    }
    const std::size_t start = openAt + open.size();
    const std::size_t end = text.find(close, start);
    if (end == kNone) {
        return false;
    }
    piece = text.substr(start, end - start);
    return true;
}

// The host of the LOCATION URL, or the sender when there is no LOCATION.
bool ReadAddress(Text text, Text sender, Text& address) {
    const std::size_t location = text.find(kSsdpLocation);
    if (location == kNone) {
        address = sender;
        return true;
    }
    return Between(text, location, kSsdpUrlHostStart, kSsdpUrlHostEnd, address);
}

// vendor/host/product/extra; a piece once found stays when a later one is missing.
void SplitServerTail(Text tail, ServerPieces& pieces) {
    const std::size_t first = tail.find(kSsdpSlash);
    if (first == kNone) {
        return;
    }
    pieces.vendor = tail.substr(0, first);
    const std::size_t second = tail.find(kSsdpSlash, first + 1);
    if (second == kNone) {
        return;
    }
    pieces.hostName = tail.substr(first + 1, second - first - 1);
    const std::size_t third = tail.find(kSsdpSlash, second + 1);
    if (third == kNone) {
        pieces.product = tail.substr(second + 1);
        return;
    }
    pieces.product = tail.substr(second + 1, third - second - 1);
    pieces.extra = tail.substr(third + 1);
}

// SERVER: VEXA/<os>, <token>, <vendor>/<host>/<product>/<extra> CR
void ReadServer(Text text, ServerPieces& pieces) {
    const std::size_t server = text.find(kSsdpServer);
    const std::size_t version = server == kNone ? kNone : text.find(kSsdpFirmwareVersion, server);
    if (version == kNone) {
        return;
    }
    const std::size_t versionStart = version + kSsdpFirmwareVersion.size();
    const std::size_t firstComma = text.find(kSsdpComma, versionStart);
    if (firstComma == kNone) {
        return;
    }
    pieces.osVersion = text.substr(versionStart, firstComma - versionStart);
    const std::size_t secondComma = text.find(kSsdpComma, firstComma + 1);
    // The tail starts behind the second comma and the blank after it.
    if (secondComma == kNone || secondComma + 2 > text.size()) {
        return;
    }
    const std::size_t tailStart = secondComma + 2;
    const std::size_t lineEnd = text.find(kSsdpLineEnd, tailStart);
    if (lineEnd == kNone) {
        return;
    }
    SplitServerTail(text.substr(tailStart, lineEnd - tailStart).substr(0, kSsdpServerTailSize),
                    pieces);
}

bool ReadIdentity(Text text, Text& identity) {
    const std::size_t usn = text.find(kSsdpUsn);
    return usn != kNone && Between(text, usn, kSsdpUuid, kSsdpUuidEnd, identity);
}

// Only replies and the NOTIFY of a root device are read at all.
bool IsDeviceMessage(Text text) {
    return text.starts_with(kSsdpReplyStart) ||
           (text.starts_with(kSsdpNotifyStart) && text.find(kSsdpRootDevice) != kNone);
}

// Reply, or the NTS value of a NOTIFY: alive, byebye, or another kind (0); false without NTS.
bool ReadType(Text text, std::int32_t& type) {
    if (text.starts_with(kSsdpReplyStart)) {
        type = kMessageReply;
        return true;
    }
    const std::size_t nts = text.find(kSsdpNts);
    if (nts == kNone) {
        return false;
    }
    std::size_t value = nts + kSsdpNts.size();
    while (value < text.size() && (text[value] == ' ' || text[value] == '\t')) {
        ++value;
    }
    const Text rest = text.substr(value);
    type = rest.starts_with(kSsdpAlive)    ? kMessageAlive
           : rest.starts_with(kSsdpByebye) ? kMessageGoodbye
                                           : kMessageOther;
    return true;
}

}  // namespace

SsdpMessageResult ReadSsdpMessage(const char* data, std::size_t size, const char* sender,
                                  DeviceRecord& out) {
    InitDeviceRecord(out);
    if (data == nullptr) {
        return SsdpMessageResult::kForeign;
    }
    const Text text(data, ::strnlen(data, size));
    const Text senderText = sender != nullptr ? Text(sender) : Text();
    Text address, identity;
    ServerPieces pieces;
    std::int32_t type = kMessageOther;
    if (text.find(kSsdpFirmwareToken) == kNone || !IsDeviceMessage(text)) {
        return SsdpMessageResult::kForeign;
    }
    if (!ReadAddress(text, senderText, address) || !ReadIdentity(text, identity) ||
        !ReadType(text, type)) {
        return SsdpMessageResult::kMalformed;
    }
    ReadServer(text, pieces);
    SetRecordText(out.szId, identity);
    SetRecordText(out.szIP, address);
    SetRecordText(out.szHostName, pieces.hostName);
    SetRecordText(out.szProduct, pieces.product);
    SetRecordText(out.szExtra, pieces.extra);
    SetRecordText(out.szOsVersion, pieces.osVersion);
    SetRecordText(out.szVendor, pieces.vendor);
    out.nType = type;
    return SsdpMessageResult::kDevice;
}
