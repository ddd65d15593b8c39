// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "discovery/devices/DeviceRegistry.h"
#include "tools/scan/DeviceBook.h"
#include "tools/scan/RegistryChanges.h"

// The lines of lumisca-scan --watch: each change of the registry's list, as the book shows it
// (on the interfaces asked for), printed by the hand-over thread that made it, the moment its
// registry entry and sighting are written. What changed is found from the entry at the
// datagram's address and the entries that joined since the last look, so that a line costs
// the same in a list of 4000 as in one of 1; after a departure, or a sighting dropped to make
// room (which changes that entry's look without a datagram of its own), the whole list is
// looked at.
// Lines come as a comparison of the list before and after would give them (RegistryChanges).
//
// A reader that stops reading must not hold up the hand-over, and with it the receiving: when
// the output would wait, the writer thread of the printer takes the lines over, and changes
// meanwhile are only marked; once it has written them it prints what the list then holds
// against what was printed, and the hand-over threads print again.
class CWatchPrinter {
public:
    struct Form {
        bool json = false;
        std::vector<std::string> interfaces;  // empty: all
    };
    CWatchPrinter(const CDeviceRegistry& registry, const CDeviceBook& book, std::FILE* out,
                  Form form);
    CWatchPrinter(const CWatchPrinter&) = delete;
    CWatchPrinter& operator=(const CWatchPrinter&) = delete;
    ~CWatchPrinter();

    // Prints what the list holds now and starts the writer thread.
    void Start();
    // Any hand-over thread: the registry took a record with this address, or removed an entry.
    void Changed(std::string_view address);
    // Nothing is printed any more once it returns (a write under way is waited for).
    void Stop();

private:
    // Under the lock. The lines of what changed since the last look: at address and in the
    // entries that joined, or (after a departure) anywhere; the printed list follows.
    std::string LookAtChanges(std::string_view address);
    std::string LookAtEverything();
    std::string Lines(const std::vector<RegistryChange>& changes, ScanClock::time_point now) const;
    // Each entry as the book shows it, empty where it is on none of the interfaces asked for.
    std::vector<std::optional<ScannedDevice>> Shown(const std::vector<DeviceRecord>& entries,
                                                     ScanClock::time_point now) const;
    void Append(std::optional<ScannedDevice> device, std::string_view address);
    void Deliver(std::string lines);
    void WriteWhatIsHanded();

    const CDeviceRegistry& registry;
    const CDeviceBook& book;
    std::FILE* const out;
    const Form form;

    std::mutex lock;
    // The list as printed, by place in the registry (empty where the entry is not shown), valid
    // while no entry has left and no sighting was dropped since; its places by address; the
    // departures and the sightings' drops at the last look.
    std::vector<std::optional<ScannedDevice>> printed;
    std::unordered_map<std::string, std::size_t> placeOf;
    std::uint64_t departures = 0;
    std::uint64_t sightingDrops = 0;
    bool printing = false;
    // The writer thread owns the output: lines it was handed, and whether changes came since.
    bool handedOver = false;
    std::string handed;
    bool changedMeanwhile = false;
    std::condition_variable wake;
    std::thread writer;
};
