// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "discovery/devices/DeviceSightings.h"
#include "discovery/protocol/AttachedNetworks.h"

// The devices found in earlier runs, kept in a small file of the user's cache folder so that
// each search can also ask them directly (by unicast), which finds them where neither
// broadcast nor multicast reaches. Being remembered never lists a device: only an answer does.
// Only a device that answered for its own address is remembered, with the network this host
// was on when it heard it, and it is asked only while this host is on that network again.
struct RememberedDevice {
    std::uint32_t address = 0;  // the key; dotted IPv4 in the file
    // The network this host heard it on, "198.18.0.0/16": the attached network that holds the
    // address, or, for an address the user named beyond every attached network, the one the
    // host reached it through.
    std::string network;
    std::string id;
    std::string hostName;
    std::string product;
    std::string vendor;
    std::int64_t firstSeen = 0;  // seconds since 1970 (UTC)
    std::int64_t lastSeen = 0;
    // Not kept in the file: read from it, or heard in this run.
    bool knownBefore = false;
    // Not kept in the file: when this run last heard it, in milliseconds since 1970 (0: not).
    std::int64_t heardAtMs = 0;
};

// What the file holds: the devices, and when they were last forgotten (milliseconds since
// 1970, 0: never), so that a run that heard a device before then does not write it back.
struct RememberedFile {
    std::vector<RememberedDevice> devices;
    std::int64_t forgottenAtMs = 0;
};

// Far more than 256 entries can take; a larger file is not ours and is ignored.
inline constexpr std::size_t kMaxRememberedFileBytes = 256 * 1024;
// A device not heard for this long is forgotten.
inline constexpr std::int64_t kRememberSeconds = 90LL * 24 * 3600;

// The file's entry of a sighting heard in this run (without its network).
RememberedDevice RememberedFromSighting(const DeviceSighting& sighting);
// The sighting of an entry read from the file: its texts, an own answer (only those are
// remembered), known before since its firstSeen.
DeviceSighting SightingOfRemembered(const RememberedDevice& device);

// The file's text: a header line, the time of the last forgetting, then one tab-separated line
// per device; control characters, tabs and '%' in texts are written as %XX.
std::string FormatRememberedDevices(const RememberedFile& file);

// The file's text read; false (and file empty) when anything in it is damaged: a wrong header
// (the earlier form without networks included), a cut or malformed line, a bad address or
// network, a text too long, times out of order, or more entries than the bound. Read entries
// are marked knownBefore.
bool ParseRememberedDevices(std::string_view text, RememberedFile& file);

// when on the clock of firstSeen and lastSeen (seconds since 1970).
std::int64_t RememberedSeconds(std::chrono::system_clock::time_point when);
// when on the clock of heardAtMs and forgottenAtMs (milliseconds since 1970).
std::int64_t RememberedMilliseconds(std::chrono::system_clock::time_point when);

// known heard again as heard: its texts, network, lastSeen and heardAtMs become heard's;
// firstSeen and knownBefore stay.
void RefreshRememberedDevice(RememberedDevice& known, const RememberedDevice& heard);

// Adds or refreshes the entry of device (by address): its texts and lastSeen become now's.
void NoteRememberedDevice(std::vector<RememberedDevice>& devices, const RememberedDevice& device);

// Drops entries not heard since now - kRememberSeconds and keeps at most kMaxRememberedDevices:
// devices known before this run first (a flood of made-up devices cannot push them out), then
// by the time last heard.
void BoundRememberedDevices(std::vector<RememberedDevice>& devices, std::int64_t now);

// The network to remember a device at address with, heard while this host was attached to
// attached: the attached network that holds it as a neighbour's; else, when the user named the
// address and it lies on none of them, that of routeSource (the local address the system sends
// to it from; 0 when unknown). Empty: not to be remembered.
std::string RememberedNetwork(std::uint32_t address, const AttachedNetworks& attached,
                              bool namedByUser, std::uint32_t routeSource);

// True while this host is on the network the device was heard on, and the address is still a
// neighbour's there (or, beyond every attached network, none of this host's).
bool IsRememberedDeviceReachable(const RememberedDevice& device, const AttachedNetworks& attached);

// The file in the user's cache folder; empty when there is no private cache folder.
std::string RememberedDevicesPath();

// The file at path. A missing file gives none; a damaged, cut, huge, linked or foreign file
// gives none and sets damaged, so that the next write replaces it.
RememberedFile LoadRememberedDevices(const std::string& path, bool& damaged);

// Writes file (its devices bounded first) to path atomically, private to the user.
bool SaveRememberedDevices(const std::string& path, RememberedFile file, std::int64_t now);

// The devices a run heard, written into the file as it is now, so that a run and another one,
// or a forgetting, between its start and its end do not undo each other: under the file's
// lock, the file is read again, every device heard after its last forgetting is added or
// refreshed, and the file is written back. now: seconds since 1970. False when the lock or
// the write failed.
bool MergeRememberedDevices(const std::string& path, const std::vector<RememberedDevice>& heard,
                            std::int64_t now);

// Empties the file under its lock, noting nowMs (milliseconds since 1970) as the time of
// forgetting.
bool ForgetRememberedDevicesFile(const std::string& path, std::int64_t nowMs);
