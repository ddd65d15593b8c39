// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The devices found in earlier runs, kept in a small file of the user's cache folder so that
// each search can also ask them directly (by unicast), which finds them where neither
// broadcast nor multicast reaches. Being remembered never lists a device: only an answer does.
struct RememberedDevice {
    std::string address;  // dotted IPv4, the key
    std::string id;
    std::string hostName;
    std::string product;
    std::string vendor;
    std::int64_t firstSeen = 0;  // seconds since 1970 (UTC)
    std::int64_t lastSeen = 0;
    // Not kept in the file: read from it at start, or heard in this run.
    bool knownBefore = false;
};

inline constexpr std::size_t kMaxRememberedDevices = 256;
// Far more than 256 entries can take; a larger file is not ours and is ignored.
inline constexpr std::size_t kMaxRememberedFileBytes = 256 * 1024;
// A device not heard for this long is forgotten.
inline constexpr std::int64_t kRememberSeconds = 90LL * 24 * 3600;

// The file's text: a header line, then one tab-separated line per device; control characters,
// tabs and '%' in texts are written as %XX.
std::string FormatRememberedDevices(const std::vector<RememberedDevice>& devices);

// The devices of a file's text; false (and devices empty) when anything in it is damaged: a
// wrong header, a cut or malformed line, a bad address, a text too long, times out of order,
// or more entries than the bound. Read entries are marked knownBefore.
bool ParseRememberedDevices(std::string_view text, std::vector<RememberedDevice>& devices);

// when on the clock of firstSeen and lastSeen (seconds since 1970).
std::int64_t RememberedSeconds(std::chrono::system_clock::time_point when);

// known heard again as heard: its texts and lastSeen become heard's; firstSeen and
// knownBefore stay.
void RefreshRememberedDevice(RememberedDevice& known, const RememberedDevice& heard);

// Adds or refreshes the entry of device (by address): its texts and lastSeen become now's.
void NoteRememberedDevice(std::vector<RememberedDevice>& devices, const RememberedDevice& device);

// Drops entries not heard since now - kRememberSeconds and keeps at most kMaxRememberedDevices:
// devices known before this run first (a flood of made-up devices cannot push them out), then
// by the time last heard.
void BoundRememberedDevices(std::vector<RememberedDevice>& devices, std::int64_t now);

// The file in the user's cache folder; empty when there is no private cache folder.
std::string RememberedDevicesPath();

// The devices of the file at path. A missing file gives none; a damaged, cut, huge, linked or
// foreign file gives none and sets damaged, so that the next save replaces it.
std::vector<RememberedDevice> LoadRememberedDevices(const std::string& path, bool& damaged);

// Writes devices (bounded first) to path atomically, private to the user.
bool SaveRememberedDevices(const std::string& path, std::vector<RememberedDevice> devices,
                           std::int64_t now);
