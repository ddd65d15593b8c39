// SPDX-License-Identifier: MIT
#include "tools/scan/DeviceBook.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <thread>
#include <unordered_set>

#include <boost/asio/ip/address_v4.hpp>

namespace {

constexpr std::size_t kUsualSources = 3;

template <typename T>
void AddOnce(std::vector<T>& list, const T& item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}

std::uint32_t AddressValue(const std::string& dotted) {
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address_v4(dotted, ec);
    return ec ? 0 : address.to_uint();
}

}  // namespace

CDeviceBook::CDeviceBook(std::vector<LocalInterface> interfaces)
    : interfaces(std::move(interfaces)) {}

ScannedDevice& CDeviceBook::EntryFor(const DeviceRecord& record, ScanClock::time_point when) {
    const std::string address(RecordText(record.szIP));
    auto entry = byAddress.find(address);
    if (entry == byAddress.end()) {
        entry = byAddress.emplace(address, ScannedFromRecord(record, when)).first;
        // Room for the usual searches (broadcast, group, one interface) at once.
        entry->second.sources.reserve(kUsualSources);
        lastArrival = std::max(lastArrival, when);
    }
    ScannedDevice& device = entry->second;
    device.record = MergeRecord(device.record, record);
    return device;
}

void CDeviceBook::NoteReply(const DeviceRecord& record, const HeardBy& source,
                            ScanClock::time_point when) {
    {
        // Short: the receive threads wait for each other while one is here.
        std::lock_guard guard(lock);
        ++news;
        ScannedDevice& device = EntryFor(record, when);
        device.lastSeen = std::max(device.lastSeen, when);
        const auto place = std::lower_bound(device.sources.begin(), device.sources.end(), source);
        if (place == device.sources.end() || !(*place == source)) {
            device.sources.insert(place, source);
            // Only a source not seen before can add an interface.
            for (const std::string& name :
                 InterfacesOf(device.addresses.front(), source.localAddress, interfaces)) {
                AddOnce(device.interfaces, name);
            }
        }
    }
    TellWaiters();
}

void CDeviceBook::TellWaiters() {
    if (waiters.load() == 0) {
        return;
    }
    newsArrived.notify_all();
    // The woken reader may wait for this very processor while a burst keeps this thread
    // busy: let it print the news now.
    std::this_thread::yield();
}

void CDeviceBook::NoteRemoval() {
    {
        std::lock_guard guard(lock);
        ++news;
    }
    TellWaiters();
}

std::uint64_t CDeviceBook::News() {
    std::lock_guard guard(lock);
    return news;
}

std::uint64_t CDeviceBook::WaitForNews(std::uint64_t seen, ScanClock::time_point until) {
    std::unique_lock guard(lock);
    ++waiters;
    newsArrived.wait_until(guard, until, [&] { return news != seen; });
    --waiters;
    return news;
}

ScanClock::time_point CDeviceBook::LastArrival() {
    std::lock_guard guard(lock);
    return lastArrival;
}

std::vector<ScannedDevice> CDeviceBook::Sync(const std::vector<DeviceRecord>& snapshot,
                                             ScanClock::time_point now) {
    std::lock_guard guard(lock);
    std::unordered_set<std::string_view> listed;
    std::vector<ScannedDevice> devices;
    devices.reserve(snapshot.size());
    for (const DeviceRecord& record : snapshot) {
        ScannedDevice& device = EntryFor(record, now);
        if (device.interfaces.empty()) {
            device.interfaces = InterfacesOf(device.addresses.front(), {}, interfaces);
        }
        devices.push_back(device);
        listed.insert(RecordText(record.szIP));
    }
    std::erase_if(byAddress, [&](const auto& entry) { return !listed.contains(entry.first); });
    return devices;
}

DeviceRecord MergeRecord(const DeviceRecord& shown, const DeviceRecord& heard) {
    if (RecordText(shown.szId) != RecordText(heard.szId)) {
        return heard;
    }
    DeviceRecord merged = heard;
    for (auto field : {&DeviceRecord::szHostName, &DeviceRecord::szProduct, &DeviceRecord::szExtra,
                       &DeviceRecord::szOsVersion, &DeviceRecord::szVendor}) {
        if (RecordText(merged.*field).empty()) {
            SetRecordText(merged.*field, RecordText(shown.*field));
        }
    }
    return merged;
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

std::vector<ScannedDevice> OnInterfaces(std::vector<ScannedDevice> devices,
                                        const std::vector<std::string>& names) {
    if (!names.empty()) {
        std::erase_if(devices, [&](const ScannedDevice& device) {
            return std::find_first_of(device.interfaces.begin(), device.interfaces.end(),
                                      names.begin(), names.end()) == device.interfaces.end();
        });
    }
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
