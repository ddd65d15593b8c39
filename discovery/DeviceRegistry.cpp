// SPDX-License-Identifier: MIT
#include "discovery/DeviceRegistry.h"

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
    std::lock_guard lock(devicesLock);
    if (const auto found = indexByIP.find(ip); found != indexByIP.end()) {
        DeviceRecord& entry = devices[found->second];
        if (SameDevice(entry, record)) {
            entry.nReserved1 = record.nReserved1;
            entry.nReserved2 = record.nReserved2;
            return ReplyVerdict::kUnchanged;
        }
        entry = record;
        NoteChange();
        return ReplyVerdict::kUpdated;
    }
    if (source.empty()) {
        source = ip;
    }
    const auto counted = countBySource.find(source);
    if (counted != countBySource.end() && counted->second >= kMaxDevicesPerSource) {
        return ReplyVerdict::kSourceBound;
    }
    if (devices.size() >= kMaxDevices) {
        return ReplyVerdict::kRegistryFull;
    }
    Append(record, ip, source);
    NoteChange();
    return ReplyVerdict::kAdded;
}

// All or nothing: lack of memory on the way leaves the entries as they were (at worst a count
// of zero for source stays behind).
void CDeviceRegistry::Append(const DeviceRecord& record, std::string_view ip,
                             std::string_view source) {
    std::size_t& count = countBySource[std::string(source)];
    devices.push_back(record);
    try {
        addedBy.emplace_back(source);
        indexByIP.emplace(ip, devices.size() - 1);
    } catch (...) {
        addedBy.resize(devices.size() - 1);
        devices.pop_back();
        throw;
    }
    ++count;
}

void CDeviceRegistry::Uncount(const std::string& source) {
    const auto counted = countBySource.find(source);
    if (counted != countBySource.end() && --counted->second == 0) {
        countBySource.erase(counted);
    }
}

bool CDeviceRegistry::Remove(const char* id) {
    if (id == nullptr) {
        return false;
    }
    std::lock_guard lock(devicesLock);
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        if (std::strncmp(it->szId, id, kRecordTextSize) == 0) {
            const auto at = addedBy.begin() + (it - devices.begin());
            Uncount(*at);
            addedBy.erase(at);
            devices.erase(it);
            RebuildIndex();
            NoteChange();
            return true;
        }
    }
    return false;
}

void CDeviceRegistry::Clear() {
    std::lock_guard lock(devicesLock);
    if (!devices.empty()) {
        NoteChange();
    }
    devices.clear();
    addedBy.clear();
    countBySource.clear();
    indexByIP.clear();
}

std::vector<DeviceRecord> CDeviceRegistry::Snapshot() const {
    std::lock_guard lock(devicesLock);
    return devices;
}

void CDeviceRegistry::RebuildIndex() {
    indexByIP.clear();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        indexByIP.emplace(RecordText(devices[i].szIP), i);
    }
}

std::uint64_t CDeviceRegistry::ChangeCount() const {
    std::lock_guard lock(devicesLock);
    return changeCount;
}

std::uint64_t CDeviceRegistry::WaitForChange(std::uint64_t seen,
                                             std::chrono::steady_clock::time_point deadline) const {
    std::unique_lock lock(devicesLock);
    changed.wait_until(lock, deadline, [&] { return changeCount > seen; });
    return changeCount;
}

void CDeviceRegistry::NoteChange() {
    ++changeCount;
    changed.notify_all();
}
