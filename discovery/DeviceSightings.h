// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "discovery/DeviceRecord.h"
#include "discovery/ReplyObserver.h"
#include "discovery/RememberedDevices.h"
#include "discovery/ShortLock.h"

// Who heard each device of the accepted vendors, and when: by address, the searches that heard
// it (broadcast, SSDP, SSDP from one local address, asked directly) and the first and last
// time, across runs for the devices remembered from earlier ones. Filled on the receive
// threads as records are handed over; read by whoever shows more than the list's columns.
struct DeviceSighting {
    RememberedDevice device;
    std::vector<std::string> sources;  // in the order first heard; empty for one not heard yet
};

class CDeviceSightings {
public:
    static CDeviceSightings& GetInstance();

    // Addresses asked directly in the present search: their answers count as "asked directly"
    // too.
    void SetAskedAddresses(std::vector<std::uint32_t> addresses);
    // A record the registry took, heard now by source's search, which the sources name as the
    // program's tooltip does: "broadcast", "SSDP", "SSDP from 198.18.0.1".
    void Note(const DeviceRecord& record, const ReplySource& source);
    // Entries from the remembered-devices file, not heard yet in this run.
    void Remember(const std::vector<RememberedDevice>& devices);

    std::optional<DeviceSighting> Find(const std::string& address) const;
    std::vector<RememberedDevice> Devices() const;
    void Forget();

    // Anyone on the LAN can make up devices: past this many addresses a new one is not noted.
    static constexpr std::size_t kMaxSightings = 4096;

private:
    mutable CShortLock lock;
    std::vector<std::uint32_t> askedAddresses;  // sorted
    std::unordered_map<std::string, DeviceSighting> sightings;
};

inline constexpr const char* kAskedDirectlySource = "asked directly";
