// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/ReplyTypes.h"

// A record as a worker would build it.
inline DeviceRecord MakeRecord(std::string_view id, std::string_view ip,
                               std::string_view vendor = "KAVEM", std::string_view host = "nas",
                               int type = kMessageReply) {
    return MakeDeviceRecord(
        {.id = id, .ip = ip, .host = host, .product = "P1", .vendor = vendor, .type = type});
}

// Device number i of a large registry: an accepted vendor and an address of its own.
inline DeviceRecord MakeNumberedRecord(int i, int type = kMessageAlive) {
    const std::string n = std::to_string(i);
    const std::string ip = "198.18." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
    return MakeRecord("uuid-" + n, ip, "KAVEM", "nas-" + n, type);
}

// Where a hand-over in a test came from: the group worker on port, from sender (empty: the
// record's own address counts as its sender).
inline ReplySource SourceFor(int port, std::string_view sender = {}) {
    return {.sender = sender, .kind = SearchKind::kGroup, .localAddress = {}, .port = port};
}
