// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>
#include "discovery/devices/ShortLock.h"

#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/ReplyTypes.h"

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
    // And one sender may name only this many devices other than itself (a NAS with several
    // addresses answers for each from one of them), so that one host cannot fill the list
    // before the real devices answer.
    static constexpr std::size_t kMaxDevicesPerSource = 16;

    // Anyone on the LAN can send anything, so an entry is changed or removed only by the
    // datagrams of its sender (the host that put it there) or of the device at its address.
    // An entry whose address is its sender's (the device answered for itself) is thereby the
    // device's alone; a device that answers for itself takes over an entry that another
    // sender named, and is never kept out by such entries: when the list is full, the last
    // of them makes room for it. Entries of devices that answered for themselves do not count
    // to the sender's share.

    // Accepted vendors only; merges by IP address (an entry's place never changes). source:
    // the address of the datagram's sender (empty: the record's own address). Returns added,
    // updated, unchanged, vendor not accepted, source bound, registry full or not from the
    // device.
    ReplyVerdict AddOrUpdate(const DeviceRecord& record, std::string_view source = {});
    // Removes the first entry whose identity equals id and that source may change: removed,
    // ignored (no entry has the identity) or not from the device. Empty source: the first
    // entry with the identity, whoever put it there (the caller is no host on the LAN).
    ReplyVerdict Remove(const char* id, std::string_view source = {});
    void Clear();
    std::vector<DeviceRecord> Snapshot() const;

    // The entries from place first on, and how many entries have left the list so far (by
    // Remove, by making room, by Clear). While that count stays, entries only join at the end
    // and keep their places: a reader that has seen the first entries learns from this alone
    // what joined since.
    struct Tail {
        std::vector<DeviceRecord> entries;
        std::uint64_t departures = 0;
    };
    Tail EntriesFrom(std::size_t first) const;
    // The entry with address ip, if there is one.
    std::optional<DeviceRecord> Find(std::string_view ip) const;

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
    // Whether the datagrams of source may change the entry at: its sender's or its device's.
    bool MayChange(std::size_t at, std::string_view source) const;
    // The device answered for itself: the entry at is its own from now on.
    void TakeOver(std::size_t at);
    // Drops the last entry that a sender named for another address; false when none is left.
    bool DropNamedEntry();
    void Erase(std::size_t at);
    void RebuildIndex();

    mutable CShortLock devicesLock;
    std::vector<DeviceRecord> devices;
    // Beside each entry, the sender that added it (or its device, once it answered for
    // itself); and how many entries each sender named for other addresses.
    std::vector<std::string> addedBy;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> countBySource;
    // The merge keeps IP addresses unique, so the first entry it would stop at is the one
    // with the record's IP: this index finds it without walking the list.
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> indexByIP;
    std::uint64_t departures = 0;
};
