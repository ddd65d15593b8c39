// SPDX-License-Identifier: MIT
#include "discovery/devices/DeviceRegistry.h"

#include <cstring>

// Never destroyed: detached receive threads may hand devices over while the process exits,
// after static destructors have begun to run.
CDeviceRegistry& CDeviceRegistry::GetInstance() {
    static CDeviceRegistry& registry = *new CDeviceRegistry;
    return registry;
}

ReplyVerdict CDeviceRegistry::AddOrUpdate(const DeviceRecord& incoming, std::string_view source) {
    DeviceRecord record = incoming;
    TerminateRecordTexts(record);
    if (!IsAcceptedVendor(record.szVendor)) {
        return ReplyVerdict::kVendorNotAccepted;
    }
    const std::string_view ip = RecordText(record.szIP);
    if (source.empty()) {
        source = ip;
    }
    const bool own = source == ip;
    std::lock_guard lock(devicesLock);
    if (const auto found = indexByIP.find(ip); found != indexByIP.end()) {
        const std::size_t at = found->second;
        if (!MayChange(at, source)) {
            return ReplyVerdict::kNotFromDevice;
        }
        if (own) {
            TakeOver(at);
        }
        DeviceRecord& entry = devices[at];
        if (SameDevice(entry, record)) {
            entry.nReserved1 = record.nReserved1;
            entry.nReserved2 = record.nReserved2;
            return ReplyVerdict::kUnchanged;
        }
        entry = record;
        return ReplyVerdict::kUpdated;
    }
    const auto counted = countBySource.find(source);
    if (!own && counted != countBySource.end() && counted->second >= kMaxDevicesPerSource) {
        return ReplyVerdict::kSourceBound;
    }
    if (devices.size() >= kMaxDevices && !(own && DropNamedEntry())) {
        return ReplyVerdict::kRegistryFull;
    }
    Append(record, ip, source);
    return ReplyVerdict::kAdded;
}

// All or nothing: lack of memory on the way leaves the entries as they were (at worst a count
// of zero for source stays behind).
void CDeviceRegistry::Append(const DeviceRecord& record, std::string_view ip,
                             std::string_view source) {
    std::size_t* count = source == ip ? nullptr : &countBySource[std::string(source)];
    devices.push_back(record);
    try {
        addedBy.emplace_back(source);
        indexByIP.emplace(ip, devices.size() - 1);
    } catch (...) {
        addedBy.resize(devices.size() - 1);
        devices.pop_back();
        throw;
    }
    if (count != nullptr) {
        ++*count;
    }
}

void CDeviceRegistry::Uncount(const std::string& source) {
    const auto counted = countBySource.find(source);
    if (counted != countBySource.end() && --counted->second == 0) {
        countBySource.erase(counted);
    }
}

bool CDeviceRegistry::MayChange(std::size_t at, std::string_view source) const {
    return addedBy[at] == source || RecordText(devices[at].szIP) == source;
}

void CDeviceRegistry::TakeOver(std::size_t at) {
    const std::string_view ip = RecordText(devices[at].szIP);
    if (addedBy[at] != ip) {
        Uncount(addedBy[at]);
        addedBy[at] = ip;
    }
}

bool CDeviceRegistry::DropNamedEntry() {
    for (std::size_t at = devices.size(); at-- > 0;) {
        if (addedBy[at] != RecordText(devices[at].szIP)) {
            Erase(at);
            return true;
        }
    }
    return false;
}

void CDeviceRegistry::Erase(std::size_t at) {
    if (addedBy[at] != RecordText(devices[at].szIP)) {
        Uncount(addedBy[at]);
    }
    ++departures;
    addedBy.erase(addedBy.begin() + static_cast<std::ptrdiff_t>(at));
    devices.erase(devices.begin() + static_cast<std::ptrdiff_t>(at));
    RebuildIndex();
}

ReplyVerdict CDeviceRegistry::Remove(const char* id, std::string_view source) {
    if (id == nullptr) {
        return ReplyVerdict::kIgnored;
    }
    std::lock_guard lock(devicesLock);
    ReplyVerdict verdict = ReplyVerdict::kIgnored;
    for (std::size_t at = 0; at < devices.size(); ++at) {
        if (std::strncmp(devices[at].szId, id, kRecordTextSize) != 0) {
            continue;
        }
        if (source.empty() || MayChange(at, source)) {
            Erase(at);
            return ReplyVerdict::kRemoved;
        }
        verdict = ReplyVerdict::kNotFromDevice;
    }
    return verdict;
}

void CDeviceRegistry::Clear() {
    std::lock_guard lock(devicesLock);
    departures += devices.size();
    devices.clear();
    addedBy.clear();
    countBySource.clear();
    indexByIP.clear();
}

std::vector<DeviceRecord> CDeviceRegistry::Snapshot() const {
    std::lock_guard lock(devicesLock);
    return devices;
}

CDeviceRegistry::Tail CDeviceRegistry::EntriesFrom(std::size_t first) const {
    std::lock_guard lock(devicesLock);
    Tail tail;
    tail.departures = departures;
    if (first < devices.size()) {
        tail.entries.assign(devices.begin() + static_cast<std::ptrdiff_t>(first), devices.end());
    }
    return tail;
}

std::optional<DeviceRecord> CDeviceRegistry::Find(std::string_view ip) const {
    std::lock_guard lock(devicesLock);
    const auto found = indexByIP.find(ip);
    return found == indexByIP.end() ? std::nullopt
                                    : std::optional<DeviceRecord>(devices[found->second]);
}

void CDeviceRegistry::RebuildIndex() {
    indexByIP.clear();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        indexByIP.emplace(RecordText(devices[i].szIP), i);
    }
}
