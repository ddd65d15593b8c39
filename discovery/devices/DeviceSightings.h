// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/ReplyTypes.h"
#include "discovery/devices/ShortLock.h"

using SightingClock = std::chrono::system_clock;

// How many devices the remembered-devices file keeps, which the sightings hold beside the
// registry's.
inline constexpr std::size_t kMaxRememberedDevices = 256;

// One search that heard a device: its kind and the local address of its socket, empty for a
// socket that listens on every address.
struct HeardBy {
    SearchKind kind;
    std::string localAddress;
    bool operator==(const HeardBy&) const = default;
    // Broadcast, then group, then interface by address: the same order in every run.
    bool operator<(const HeardBy& other) const {
        return kind != other.kind ? kind < other.kind : localAddress < other.localAddress;
    }
};

// Who heard each device of the accepted vendors, and when: by address, the searches that heard
// it in this run, its texts as heard, and the first and last time, across runs for the devices
// remembered from earlier ones. Filled on the receive threads as the registry takes records;
// read by whoever shows more than the list's columns.
struct DeviceSighting {
    // The texts heard in this run, where a reply that does not carry a field (a broadcast
    // reply has no versions) has not blanked the value another reply of the device gave; the
    // remembered-devices file keeps these.
    DeviceRecord record{};
    // The host name as the device last sent it, of which the record keeps 31 bytes: at most
    // kMaxHostNameBytes, so that made-up names cannot grow the sightings.
    std::string hostName;
    std::vector<HeardBy> heardBy;  // each once, in HeardBy's order; empty for one not heard yet
    bool askedDirectly = false;    // heard while its address was asked directly
    // It answered for its own address (or was remembered so): from then on only its own
    // datagrams change what is noted of it, and only such a device is remembered.
    bool ownAnswer = false;
    SightingClock::time_point firstHeard{}, lastHeard{};  // in this run
    // Read from the remembered-devices file: then also when an earlier run first heard it
    // (seconds since 1970).
    bool knownBefore = false;
    std::int64_t firstSeenBefore = 0;
};

// How the program's tooltip names who heard it: "broadcast", "SSDP", "SSDP from 198.18.0.1",
// then "asked directly".
std::vector<std::string> SourceNames(const DeviceSighting& sighting);

// heard over known: the same identity keeps known's value in every text that heard leaves
// empty; another identity is another device and replaces known whole.
DeviceRecord MergeRecord(const DeviceRecord& known, const DeviceRecord& heard);

class CDeviceSightings {
public:
    static CDeviceSightings& GetInstance();

    // Addresses asked directly in the present search: their answers count as "asked directly"
    // too.
    void SetAskedAddresses(std::vector<std::uint32_t> addresses);
    // A record the registry took, heard at when by source's search. A device's own answer
    // replaces what other senders said of it; theirs never change its own. One sender notes
    // at most CDeviceRegistry::kMaxDevicesPerSource addresses other than its own in a run, so
    // that announcing and saying good-bye in turn cannot fill the sightings.
    void Note(const DeviceRecord& record, const ReplySource& source,
              SightingClock::time_point when = SightingClock::now());
    // Sightings of the devices remembered from earlier runs, not heard yet in this run, by
    // their record's address; an address noted already keeps its own.
    void Remember(const std::vector<DeviceSighting>& remembered);

    std::optional<DeviceSighting> Find(const std::string& address) const;
    // Find for each address, under one hold of the lock.
    std::vector<std::optional<DeviceSighting>> FindAll(
        const std::vector<std::string>& addresses) const;
    // The sightings of the devices that answered for their own address in this run: those the
    // remembered-devices file keeps.
    std::vector<DeviceSighting> OwnAnswers() const;
    void Forget();

    // When the latest address not heard before in this run was first heard; the epoch while
    // none was.
    SightingClock::time_point LastArrival() const;
    // How many sightings have made room for a device's own answer in this run: each may have
    // changed how another entry looks, one that no datagram of its own tells of.
    std::uint64_t Drops() const { return drops; }

    // What a host name may take in a sighting: a DNS name's length.
    static constexpr std::size_t kMaxHostNameBytes = 253;

    // Anyone on the LAN can make up devices: past this many addresses a new one is not noted,
    // unless it answered for itself, when one that another sender named makes room for it.
    // Room for as many as the registry lists, and the remembered ones beside.
    static constexpr std::size_t kMaxSightings =
        CDeviceRegistry::kMaxDevices + kMaxRememberedDevices;

private:
    // Under the lock: counts one more address named by sender, unless it has named its share.
    bool MayName(const std::string& sender);
    // Under the lock: makes room for a device's own answer by dropping a sighting of an
    // address that another sender named; false when there is none.
    bool DropNamedSighting();

    mutable CShortLock lock;
    std::vector<std::uint32_t> askedAddresses;  // sorted
    std::unordered_map<std::string, DeviceSighting> sightings;
    // How many addresses other than its own each sender has noted in this run.
    std::unordered_map<std::string, std::size_t> namedBySender;
    SightingClock::time_point lastArrival{};
    std::atomic<std::uint64_t> drops{0};  // written under the lock
};

inline constexpr const char* kAskedDirectlySource = "asked directly";
