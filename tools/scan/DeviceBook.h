// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "discovery/ShortLock.h"
#include "platform/system/LocalInterfaces.h"
#include "tools/scan/ScannedDevice.h"

// What lumisca-scan knows of each listed device beyond the registry: when it was first and
// last heard, by which searches, on which interface, and its texts merged so that a field one
// kind of reply does not carry (a broadcast reply has no versions) keeps the value another
// reply of the same device gave. Keyed by address, like the registry, and holding only what
// the registry lists, so it is bounded as the registry is.
class CDeviceBook {
public:
    explicit CDeviceBook(std::vector<LocalInterface> interfaces);

    // A reply the registry took, as the reply observer tells it; any thread.
    void NoteReply(const DeviceRecord& record, const HeardBy& source, ScanClock::time_point when);
    // A good-bye removed a registry entry; any thread.
    void NoteRemoval();

    // How many replies and removals were noted so far.
    std::uint64_t News();
    // Until more than seen were noted, or until; returns News().
    std::uint64_t WaitForNews(std::uint64_t seen, ScanClock::time_point until);

    // When the latest new address was first heard; the epoch while none was.
    ScanClock::time_point LastArrival();

    // The registry's entries as the scanner shows them, in the registry's order. Addresses the
    // registry no longer lists are forgotten.
    std::vector<ScannedDevice> Sync(const std::vector<DeviceRecord>& snapshot,
                                    ScanClock::time_point now);

private:
    ScannedDevice& EntryFor(const DeviceRecord& record, ScanClock::time_point when);
    // Wakes the readers in WaitForNews, if any; after the lock is let go.
    void TellWaiters();

    const std::vector<LocalInterface> interfaces;
    CShortLock lock;
    std::unordered_map<std::string, ScannedDevice> byAddress;
    ScanClock::time_point lastArrival{};
    std::uint64_t news = 0;
    std::condition_variable_any newsArrived;
    std::atomic<int> waiters{0};  // in WaitForNews
};

// heard over shown: the same identity keeps shown's value in every text that heard leaves
// empty; another identity is another device and replaces shown whole.
DeviceRecord MergeRecord(const DeviceRecord& shown, const DeviceRecord& heard);

// The names of the interfaces whose IPv4 networks hold address (dotted), or else that own the
// local address that heard it.
std::vector<std::string> InterfacesOf(const std::string& address, const std::string& localAddress,
                                      const std::vector<LocalInterface>& interfaces);

// The devices on one of the interfaces named (all of them when names is empty).
std::vector<ScannedDevice> OnInterfaces(std::vector<ScannedDevice> devices,
                                        const std::vector<std::string>& names);

// One device per identity: entries with the same non-empty identity become the first of them,
// with every address, source and interface of all of them, seen from the first to the last
// time any was. Entries without identity stay as they are. Order of first appearance.
std::vector<ScannedDevice> GroupByIdentity(const std::vector<ScannedDevice>& devices);
