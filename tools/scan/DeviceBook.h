// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "discovery/devices/DeviceSightings.h"
#include "platform/system/LocalInterfaces.h"
#include "tools/scan/ScannedDevice.h"

// The registry's entries as lumisca-scan shows them: each with what the sightings know of it
// (when it was first and last heard, by which searches, its texts merged so that a field one
// kind of reply does not carry keeps the value another reply gave) and the interfaces it was
// heard on.
class CDeviceBook {
public:
    CDeviceBook(const CDeviceSightings& sightings, std::vector<LocalInterface> interfaces);

    // The registry's entries as the scanner shows them, in the registry's order; now stands
    // for the times of one that nothing was heard of yet.
    std::vector<ScannedDevice> Sync(const std::vector<DeviceRecord>& snapshot,
                                    ScanClock::time_point now) const;

    // Changes whenever a sighting was dropped to make room, which changes that entry's look.
    std::uint64_t SightingDrops() const { return sightings.Drops(); }

private:
    ScannedDevice Shown(const DeviceRecord& record, const std::optional<DeviceSighting>& sighting,
                        ScanClock::time_point now) const;

    const CDeviceSightings& sightings;
    const std::vector<LocalInterface> interfaces;
};

// The names of the interfaces whose IPv4 networks hold address (dotted), or else that own the
// local address that heard it.
std::vector<std::string> InterfacesOf(const std::string& address, const std::string& localAddress,
                                      const std::vector<LocalInterface>& interfaces);

// Whether device is on one of the interfaces named (every device is when names is empty).
bool IsOnInterfaces(const ScannedDevice& device, const std::vector<std::string>& names);
// The devices on one of the interfaces named.
std::vector<ScannedDevice> OnInterfaces(std::vector<ScannedDevice> devices,
                                        const std::vector<std::string>& names);

// One device per identity: entries with the same non-empty identity become the first of them,
// with every address, source and interface of all of them, seen from the first to the last
// time any was. Entries without identity stay as they are. Order of first appearance.
std::vector<ScannedDevice> GroupByIdentity(const std::vector<ScannedDevice>& devices);
