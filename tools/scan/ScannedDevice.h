// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "discovery/DeviceRecord.h"

using ScanClock = std::chrono::system_clock;

// One search that heard a device: its kind ("broadcast", "group", "interface") and the local
// address of its socket, empty for a socket that listens on every address.
struct HeardBy {
    std::string search;
    std::string localAddress;
    bool operator==(const HeardBy&) const = default;
    // Broadcast, then group, then interface by address: the same order in every run.
    bool operator<(const HeardBy& other) const {
        const int rank = Rank(), otherRank = other.Rank();
        return rank != otherRank ? rank < otherRank : localAddress < other.localAddress;
    }
    int Rank() const { return search == "broadcast" ? 0 : search == "group" ? 1 : 2; }
};

// A device as lumisca-scan shows it: the registry's entry with what the scanner learnt beside.
struct ScannedDevice {
    // The entry's texts, where a reply that does not carry a field has not blanked it.
    DeviceRecord record{};
    // The entry's address first; with --by-device every address of the same identity.
    std::vector<std::string> addresses;
    std::vector<HeardBy> sources;  // each once, in HeardBy's order
    // The local interfaces (by name) whose networks hold the addresses, or that heard them.
    std::vector<std::string> interfaces;
    ScanClock::time_point firstSeen{};
    ScanClock::time_point lastSeen{};
};

// record alone, first and last seen at when.
inline ScannedDevice ScannedFromRecord(const DeviceRecord& record,
                                       ScanClock::time_point when = {}) {
    return {record, {std::string(RecordText(record.szIP))}, {}, {}, when, when};
}
