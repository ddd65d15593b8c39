// SPDX-License-Identifier: MIT
#include "discovery/DeviceRegistry.h"

#include <cstring>

CDeviceRegistry& CDeviceRegistry::GetInstance() {
    static CDeviceRegistry registry;
    return registry;
}

ReplyVerdict CDeviceRegistry::AddOrUpdate(const DeviceRecord& incoming) {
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
        return ReplyVerdict::kUpdated;
    }
    if (devices.size() >= kMaxDevices) {
        return ReplyVerdict::kRegistryFull;
    }
    devices.push_back(record);
    try {
        indexByIP.emplace(ip, devices.size() - 1);
    } catch (...) {
        devices.pop_back();
        throw;
    }
    return ReplyVerdict::kAdded;
}

bool CDeviceRegistry::Remove(const char* id) {
    if (id == nullptr) {
        return false;
    }
    std::lock_guard lock(devicesLock);
    for (auto it = devices.begin(); it != devices.end(); ++it) {
        if (std::strncmp(it->szId, id, kRecordTextSize) == 0) {
            devices.erase(it);
            RebuildIndex();
            return true;
        }
    }
    return false;
}

void CDeviceRegistry::Clear() {
    std::lock_guard lock(devicesLock);
    devices.clear();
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
