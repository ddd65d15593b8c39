// SPDX-License-Identifier: MIT
#include "discovery/protocol/SsdpMessageReader.h"

#include <cstring>
#include <string_view>

#include "discovery/protocol/SsdpProtocol.h"
#include "platform/system/Ipv4Text.h"

namespace {

using Text = std::string_view;
constexpr std::size_t kNone = Text::npos;

struct ServerPieces {
    Text osVersion, vendor, hostName, product, extra;
};

// Where the first line of each header begins (its name), or kNone. Names are matched without
// regard to case; a line begins behind LF, so that LF-only line ends read like CR LF.
struct Headers {
    std::size_t location = kNone, server = kNone, usn = kNone, nts = kNone;
};

bool StartsWithNoCase(Text text, Text name) {
    if (text.size() < name.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : text[i];
        if (upper != name[i]) {
            return false;
        }
    }
    return true;
}

void NoteHeader(Text line, std::size_t at, Text name, std::size_t& where) {
    if (where == kNone && StartsWithNoCase(line, name)) {
        where = at;
    }
}

Headers FindHeaders(Text text) {
    Headers headers;
    for (std::size_t at = 0; at < text.size();) {
        const Text line = text.substr(at);
        NoteHeader(line, at, kSsdpLocation, headers.location);
        NoteHeader(line, at, kSsdpServer, headers.server);
        NoteHeader(line, at, kSsdpUsn, headers.usn);
        NoteHeader(line, at, kSsdpNts, headers.nts);
        const std::size_t lineFeed = text.find('\n', at);
        if (lineFeed == kNone) {
            break;
        }
        at = lineFeed + 1;
    }
    return headers;
}

// The rest of the line from `from` on, without its line end.
Text RestOfLine(Text text, std::size_t from) {
    const Text rest = text.substr(from);
    return rest.substr(0, rest.find_first_of(kSsdpLineEnds));
}

// The host of the LOCATION URL when it is a device's address in canonical dotted-quad form on
// an attached network, a neighbour of this host; otherwise (no LOCATION, a name, another
// spelling of a number, this host, another network, a network's own or broadcast address)
// the sender. Anyone can name any address: only one that a device can have here is taken.
Text ReadAddress(Text text, std::size_t location, Text sender, const AttachedNetworks& attached) {
    if (location == kNone) {
        return sender;
    }
    const Text value = RestOfLine(text, location + kSsdpLocation.size());
    const std::size_t hostStart = value.find(kSsdpUrlHostStart);
    if (hostStart == kNone) {
        return sender;
    }
    Text host = value.substr(hostStart + kSsdpUrlHostStart.size());
    host = host.substr(0, host.find_first_of(kSsdpUrlHostEnds));
    // A device that names itself, as nearly all do, needs no check of the networks.
    if (host == sender) {
        return sender;
    }
    return IsDeviceAddressText(host) && NeighbourNetwork(host, attached) ? host : sender;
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

// SERVER: VEXA/<os>, <token>, <vendor>/<host>/<product>/<extra> line end
void ReadServer(Text text, std::size_t server, ServerPieces& pieces) {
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
    const std::size_t lineEnd = text.find_first_of(kSsdpLineEnds, tailStart);
    if (lineEnd == kNone) {
        return;
    }
    SplitServerTail(text.substr(tailStart, lineEnd - tailStart).substr(0, kSsdpServerTailSize),
                    pieces);
}

// USN: ... uuid:<identity>:: ...
bool ReadIdentity(Text text, std::size_t usn, Text& identity) {
    const std::size_t uuid = usn == kNone ? kNone : text.find(kSsdpUuid, usn);
    if (uuid == kNone) {
        return false;
    }
    const std::size_t start = uuid + kSsdpUuid.size();
    const std::size_t end = text.find(kSsdpUuidEnd, start);
    if (end == kNone) {
        return false;
    }
    identity = text.substr(start, end - start);
    return true;
}

// Only replies and the NOTIFY of a root device are read at all.
bool IsDeviceMessage(Text text) {
    return text.starts_with(kSsdpReplyStart) ||
           (text.starts_with(kSsdpNotifyStart) && text.find(kSsdpRootDevice) != kNone);
}

// Reply, or the NTS value of a NOTIFY: alive, byebye, or another kind (0); false without NTS.
bool ReadType(Text text, std::size_t nts, std::int32_t& type) {
    if (text.starts_with(kSsdpReplyStart)) {
        type = kMessageReply;
        return true;
    }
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
                                  const AttachedNetworks& attached, DeviceRecord& out,
                                  std::string_view* hostName) {
    InitDeviceRecord(out);
    if (data == nullptr) {
        return SsdpMessageResult::kForeign;
    }
    const Text text(data, ::strnlen(data, size));
    if (text.find(kSsdpFirmwareToken) == kNone || !IsDeviceMessage(text)) {
        return SsdpMessageResult::kForeign;
    }
    const Headers headers = FindHeaders(text);
    Text identity;
    std::int32_t type = kMessageOther;
    if (!ReadIdentity(text, headers.usn, identity) || !ReadType(text, headers.nts, type)) {
        return SsdpMessageResult::kMalformed;
    }
    const Text address =
        ReadAddress(text, headers.location, sender != nullptr ? Text(sender) : Text(), attached);
    ServerPieces pieces;
    ReadServer(text, headers.server, pieces);
    SetRecordText(out.szId, identity);
    SetRecordText(out.szIP, address);
    SetRecordText(out.szHostName, pieces.hostName);
    if (hostName != nullptr) {
        *hostName = pieces.hostName;
    }
    SetRecordText(out.szProduct, pieces.product);
    SetRecordText(out.szExtra, pieces.extra);
    SetRecordText(out.szOsVersion, pieces.osVersion);
    SetRecordText(out.szVendor, pieces.vendor);
    out.nType = type;
    return SsdpMessageResult::kDevice;
}
