// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/DeviceSightings.h"

using ScanClock = SightingClock;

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
