// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "discovery/ShortLock.h"
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "discovery/DeviceRecord.h"
#include "discovery/ReplyObserver.h"

// The process-wide list of found devices, in order of first insertion. Every read or write
// holds devicesLock; callers work on Snapshot copies and never hold the lock themselves.
class CDeviceRegistry {
public:
    CDeviceRegistry() = default;
    CDeviceRegistry(const CDeviceRegistry&) = delete;
    CDeviceRegistry& operator=(const CDeviceRegistry&) = delete;

    static CDeviceRegistry& GetInstance();

    // Anyone on the LAN can answer with any address: past this many entries a record with a
    // new address is refused, so that made-up devices cannot grow the list without end.
    static constexpr std::size_t kMaxDevices = 4096;
    // And one sender may add only this many (a NAS with several addresses answers for each
    // from one of them), so that one host cannot fill the list before the real devices answer.
    static constexpr std::size_t kMaxDevicesPerSource = 16;

    // Accepted vendors only; merges by IP address (an entry's place never changes). source:
    // the address of the datagram's sender, to which a new entry counts (empty: the record's
    // own address). Returns added, updated, unchanged, vendor not accepted, source bound or
    // registry full.
    ReplyVerdict AddOrUpdate(const DeviceRecord& record, std::string_view source = {});
    // Removes the first entry whose identity equals id; false when there was none.
    bool Remove(const char* id);
    void Clear();
    std::vector<DeviceRecord> Snapshot() const;

    // Counts the changes of the list: an entry added, replaced or removed, or the list
    // cleared. A merge that changes nothing listed does not count.
    std::uint64_t ChangeCount() const;
    // Waits until the change count passes seen, or until deadline; returns the count then. So
    // a reader can follow the list as it changes instead of polling it.
    std::uint64_t WaitForChange(std::uint64_t seen,
                                std::chrono::steady_clock::time_point deadline) const;

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };

    void Append(const DeviceRecord& record, std::string_view ip, std::string_view source);
    // One entry fewer for source.
    void Uncount(const std::string& source);
    void RebuildIndex();
    // Under devicesLock: one more change, told to the waiters.
    void NoteChange();

    mutable CShortLock devicesLock;
    mutable std::condition_variable_any changed;
    std::uint64_t changeCount = 0;
    std::vector<DeviceRecord> devices;
    // Beside each entry, the sender that added it; and how many entries each sender added.
    // Updates keep the entry counted to the sender that added it.
    std::vector<std::string> addedBy;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> countBySource;
    // The merge keeps IP addresses unique, so the first entry it would stop at is the one
    // with the record's IP: this index finds it without walking the list.
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> indexByIP;
};
