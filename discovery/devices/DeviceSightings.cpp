// SPDX-License-Identifier: MIT
#include "discovery/devices/DeviceSightings.h"

#include <algorithm>
#include <mutex>

#include "platform/system/Ipv4Text.h"

namespace {

bool WasAsked(const std::vector<std::uint32_t>& asked, std::string_view address) {
    const std::optional<std::uint32_t> parsed = ParseDottedQuad(address);
    return parsed && std::binary_search(asked.begin(), asked.end(), *parsed);
}

}  // namespace

std::vector<std::string> SourceNames(const DeviceSighting& sighting) {
    std::vector<std::string> names;
    for (const HeardBy& source : sighting.heardBy) {
        switch (source.kind) {
            case SearchKind::kBroadcast:
                names.emplace_back("broadcast");
                break;
            case SearchKind::kGroup:
                names.emplace_back("SSDP");
                break;
            case SearchKind::kInterface:
                names.push_back("SSDP from " + source.localAddress);
                break;
        }
    }
    if (sighting.askedDirectly) {
        names.emplace_back(kAskedDirectlySource);
    }
    return names;
}

DeviceRecord MergeRecord(const DeviceRecord& known, const DeviceRecord& heard) {
    if (RecordText(known.szId) != RecordText(heard.szId)) {
        return heard;
    }
    DeviceRecord merged = heard;
    for (auto field : {&DeviceRecord::szHostName, &DeviceRecord::szProduct, &DeviceRecord::szExtra,
                       &DeviceRecord::szOsVersion, &DeviceRecord::szVendor}) {
        if (RecordText(merged.*field).empty()) {
            SetRecordText(merged.*field, RecordText(known.*field));
        }
    }
    return merged;
}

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

void CDeviceSightings::Note(const DeviceRecord& record, const ReplySource& source,
                            SightingClock::time_point when) {
    const std::string address(RecordText(record.szIP));
    // Without a sender, the record's own address counts as its sender (as in the registry).
    const bool own = source.sender.empty() || source.sender == address;
    HeardBy heard{source.kind, std::string(source.localAddress)};
    std::lock_guard guard(lock);
    auto found = sightings.find(address);
    if (found == sightings.end()) {
        const bool room = sightings.size() < kMaxSightings || (own && DropNamedSighting());
        if (!room || (!own && !MayName(std::string(source.sender)))) {
            return;
        }
        found = sightings.emplace(address, DeviceSighting{}).first;
    }
    DeviceSighting& sighting = found->second;
    if (sighting.ownAnswer && !own) {
        return;
    }
    const bool takeOver = own && !sighting.ownAnswer;
    sighting.ownAnswer = own;
    if (sighting.heardBy.empty() || takeOver) {
        sighting.record = record;
        if (sighting.heardBy.empty()) {
            sighting.firstHeard = when;
            lastArrival = std::max(lastArrival, when);
        }
    } else {
        sighting.record = MergeRecord(sighting.record, record);
    }
    sighting.lastHeard = std::max(sighting.lastHeard, when);
    if (!source.hostName.empty() || takeOver) {
        sighting.hostName = CutBetweenCharacters(source.hostName, kMaxHostNameBytes);
    }
    const auto place = std::lower_bound(sighting.heardBy.begin(), sighting.heardBy.end(), heard);
    if (place == sighting.heardBy.end() || !(*place == heard)) {
        sighting.heardBy.insert(place, std::move(heard));
    }
    sighting.askedDirectly = sighting.askedDirectly || WasAsked(askedAddresses, address);
}

bool CDeviceSightings::MayName(const std::string& sender) {
    std::size_t& named = namedBySender[sender];
    if (named >= CDeviceRegistry::kMaxDevicesPerSource) {
        return false;
    }
    ++named;
    return true;
}

bool CDeviceSightings::DropNamedSighting() {
    const auto named = std::find_if(sightings.begin(), sightings.end(),
                                    [](const auto& entry) { return !entry.second.ownAnswer; });
    if (named == sightings.end()) {
        return false;
    }
    sightings.erase(named);
    ++drops;
    return true;
}

void CDeviceSightings::Remember(const std::vector<DeviceSighting>& remembered) {
    std::lock_guard guard(lock);
    for (const DeviceSighting& sighting : remembered) {
        if (sightings.size() < kMaxSightings) {
            sightings.try_emplace(std::string(RecordText(sighting.record.szIP)), sighting);
        }
    }
}

std::optional<DeviceSighting> CDeviceSightings::Find(const std::string& address) const {
    return FindAll({address}).front();
}

std::vector<std::optional<DeviceSighting>> CDeviceSightings::FindAll(
    const std::vector<std::string>& addresses) const {
    std::vector<std::optional<DeviceSighting>> found;
    found.reserve(addresses.size());
    std::lock_guard guard(lock);
    for (const std::string& address : addresses) {
        const auto entry = sightings.find(address);
        found.push_back(entry == sightings.end() ? std::nullopt
                                                 : std::optional<DeviceSighting>(entry->second));
    }
    return found;
}

std::vector<DeviceSighting> CDeviceSightings::OwnAnswers() const {
    std::lock_guard guard(lock);
    std::vector<DeviceSighting> own;
    for (const auto& [address, sighting] : sightings) {
        if (sighting.ownAnswer && !sighting.heardBy.empty()) {
            own.push_back(sighting);
        }
    }
    return own;
}

SightingClock::time_point CDeviceSightings::LastArrival() const {
    std::lock_guard guard(lock);
    return lastArrival;
}

void CDeviceSightings::Forget() {
    std::lock_guard guard(lock);
    sightings.clear();
    namedBySender.clear();
    lastArrival = {};
}
