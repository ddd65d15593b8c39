// SPDX-License-Identifier: MIT
#include "tools/scan/DeviceBook.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "platform/system/Ipv4Text.h"

namespace {

template <typename T>
void AddOnce(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

std::uint32_t AddressValue(const std::string& dotted) {
    return ParseDottedQuad(dotted).value_or(0);
}

}  // namespace

CDeviceBook::CDeviceBook(const CDeviceSightings& sightings, std::vector<LocalInterface> interfaces)
    : sightings(sightings), interfaces(std::move(interfaces)) {}

ScannedDevice CDeviceBook::Shown(const DeviceRecord& record,
                                 const std::optional<DeviceSighting>& sighting,
                                 ScanClock::time_point now) const {
    // Nothing heard yet of an entry only when its hand-over is still on its way.
    if (!sighting || sighting->heardBy.empty()) {
        ScannedDevice device = ScannedFromRecord(record, now);
        device.interfaces = InterfacesOf(device.addresses.front(), {}, interfaces);
        return device;
    }
    ScannedDevice device = ScannedFromRecord(MergeRecord(sighting->record, record));
    device.sources = sighting->heardBy;
    device.firstSeen = sighting->firstHeard;
    device.lastSeen = sighting->lastHeard;
    for (const HeardBy& source : device.sources) {
        for (const std::string& name :
             InterfacesOf(device.addresses.front(), source.localAddress, interfaces)) {
            AddOnce(device.interfaces, name);
        }
    }
    return device;
}

std::vector<ScannedDevice> CDeviceBook::Sync(const std::vector<DeviceRecord>& snapshot,
                                             ScanClock::time_point now) const {
    std::vector<std::string> addresses;
    addresses.reserve(snapshot.size());
    for (const DeviceRecord& record : snapshot) {
        addresses.emplace_back(RecordText(record.szIP));
    }
    const std::vector<std::optional<DeviceSighting>> found = sightings.FindAll(addresses);
    std::vector<ScannedDevice> devices;
    devices.reserve(snapshot.size());
    for (std::size_t i = 0; i < snapshot.size(); ++i) {
        devices.push_back(Shown(snapshot[i], found[i], now));
    }
    return devices;
}

std::vector<std::string> InterfacesOf(const std::string& address, const std::string& localAddress,
                                      const std::vector<LocalInterface>& interfaces) {
    const std::uint32_t device = AddressValue(address);
    const std::uint32_t local = AddressValue(localAddress);
    std::vector<std::string> onNetwork, owning;
    for (const LocalInterface& interface : interfaces) {
        for (const LocalIPv4& ipv4 : interface.ipv4) {
            if (ipv4.netmask != 0 && (ipv4.address & ipv4.netmask) == (device & ipv4.netmask)) {
                AddOnce(onNetwork, interface.name);
            }
            if (local != 0 && ipv4.address == local) {
                AddOnce(owning, interface.name);
            }
        }
    }
    return onNetwork.empty() ? owning : onNetwork;
}

bool IsOnInterfaces(const ScannedDevice& device, const std::vector<std::string>& names) {
    return names.empty() || std::find_first_of(device.interfaces.begin(), device.interfaces.end(),
                                               names.begin(),
                                               names.end()) != device.interfaces.end();
}

std::vector<ScannedDevice> OnInterfaces(std::vector<ScannedDevice> devices,
                                        const std::vector<std::string>& names) {
    std::erase_if(devices,
                  [&](const ScannedDevice& device) { return !IsOnInterfaces(device, names); });
    return devices;
}

std::vector<ScannedDevice> GroupByIdentity(const std::vector<ScannedDevice>& devices) {
    std::vector<ScannedDevice> grouped;
    std::unordered_map<std::string, std::size_t> indexById;
    for (const ScannedDevice& device : devices) {
        const std::string id(RecordText(device.record.szId));
        const auto [found, added] = indexById.try_emplace(id, grouped.size());
        if (id.empty() || added) {
            grouped.push_back(device);
            continue;
        }
        ScannedDevice& first = grouped[found->second];
        for (const std::string& address : device.addresses) {
            AddOnce(first.addresses, address);
        }
        for (const HeardBy& source : device.sources) {
            AddOnce(first.sources, source);
        }
        std::sort(first.sources.begin(), first.sources.end());
        for (const std::string& name : device.interfaces) {
            AddOnce(first.interfaces, name);
        }
        first.firstSeen = std::min(first.firstSeen, device.firstSeen);
        first.lastSeen = std::max(first.lastSeen, device.lastSeen);
    }
    return grouped;
}
