// SPDX-License-Identifier: MIT
#include "discovery/protocol/BroadcastProtocol.h"

BroadcastDatagram BuildBroadcastQuery() {
    BroadcastDatagram query{};
    query[0] = kBroadcastQueryByte;
    query[kBroadcastTypeOffset] = kBroadcastQueryType;
    for (std::size_t i = 0; i < kBroadcastMarkerSize; ++i) {
        query[kBroadcastMarkerOffset + i] = 0xFF;
    }
    return query;
}
