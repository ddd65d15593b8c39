// SPDX-License-Identifier: MIT
#include "discovery/DeviceSightings.h"

#include <algorithm>

#include <boost/asio/ip/address_v4.hpp>

namespace {

void AddSource(std::vector<std::string>& sources, const std::string& source) {
    if (!source.empty() && std::find(sources.begin(), sources.end(), source) == sources.end()) {
        sources.push_back(source);
    }
}

bool WasAsked(const std::vector<std::uint32_t>& asked, const std::string& address) {
    boost::system::error_code ec;
    const auto parsed = boost::asio::ip::make_address_v4(address, ec);
    return !ec && std::binary_search(asked.begin(), asked.end(), parsed.to_uint());
}

// How the program's tooltip names the search that heard a device.
std::string SourceName(const ReplySource& source) {
    switch (source.kind) {
        case SearchKind::kBroadcast:
            return "broadcast";
        case SearchKind::kGroup:
            return "SSDP";
        case SearchKind::kInterface:
            break;
    }
    return "SSDP from " + std::string(source.localAddress);
}

RememberedDevice FromRecord(const DeviceRecord& record, std::int64_t now) {
    RememberedDevice device;
    device.address = RecordText(record.szIP);
    device.id = RecordText(record.szId);
    device.hostName = RecordText(record.szHostName);
    device.product = RecordText(record.szProduct);
    device.vendor = RecordText(record.szVendor);
    device.firstSeen = now;
    device.lastSeen = now;
    return device;
}

}  // namespace

CDeviceSightings& CDeviceSightings::GetInstance() {
    // Never destroyed: receive threads may still note devices while the process exits.
    static CDeviceSightings& sightings = *new CDeviceSightings;
    return sightings;
}

void CDeviceSightings::SetAskedAddresses(std::vector<std::uint32_t> addresses) {
    std::sort(addresses.begin(), addresses.end());
    std::lock_guard guard(lock);
    askedAddresses = std::move(addresses);
}

void CDeviceSightings::Note(const DeviceRecord& record, const ReplySource& source) {
    const RememberedDevice device = FromRecord(record, RememberedClockNow());
    std::lock_guard guard(lock);
    auto found = sightings.find(device.address);
    if (found == sightings.end()) {
        if (sightings.size() >= kMaxSightings) {
            return;
        }
        found = sightings.emplace(device.address, DeviceSighting{device, {}}).first;
    }
    DeviceSighting& sighting = found->second;
    RefreshRememberedDevice(sighting.device, device);
    AddSource(sighting.sources, SourceName(source));
    if (WasAsked(askedAddresses, device.address)) {
        AddSource(sighting.sources, kAskedDirectlySource);
    }
}

void CDeviceSightings::Remember(const std::vector<RememberedDevice>& devices) {
    std::lock_guard guard(lock);
    for (const RememberedDevice& device : devices) {
        if (sightings.size() < kMaxSightings) {
            sightings.emplace(device.address, DeviceSighting{device, {}});
        }
    }
}

std::optional<DeviceSighting> CDeviceSightings::Find(const std::string& address) const {
    std::lock_guard guard(lock);
    const auto found = sightings.find(address);
    if (found == sightings.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<RememberedDevice> CDeviceSightings::Devices() const {
    std::lock_guard guard(lock);
    std::vector<RememberedDevice> devices;
    devices.reserve(sightings.size());
    for (const auto& [address, sighting] : sightings) {
        devices.push_back(sighting.device);
    }
    return devices;
}

void CDeviceSightings::Forget() {
    std::lock_guard guard(lock);
    sightings.clear();
}
