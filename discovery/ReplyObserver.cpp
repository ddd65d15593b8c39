// SPDX-License-Identifier: MIT
#include "discovery/ReplyObserver.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace {

// Every observer ever set stays alive: a receive thread may still be inside one while a new
// one is set, so none is ever destroyed (a process sets one, tests a few).
std::deque<ReplyObserver>& observers = *new std::deque<ReplyObserver>;
std::atomic<const ReplyObserver*> current{nullptr};
std::mutex settingLock;

}  // namespace

const char* SearchKindName(SearchKind kind) {
    switch (kind) {
        case SearchKind::kBroadcast:
            return "broadcast";
        case SearchKind::kGroup:
            return "group";
        case SearchKind::kInterface:
            return "interface";
    }
    return "unknown";
}

const char* ReplyVerdictName(ReplyVerdict verdict) {
    switch (verdict) {
        case ReplyVerdict::kAdded:
            return "added";
        case ReplyVerdict::kUpdated:
            return "updated";
        case ReplyVerdict::kUnchanged:
            return "unchanged";
        case ReplyVerdict::kRemoved:
            return "removed";
        case ReplyVerdict::kIgnored:
            return "ignored";
        case ReplyVerdict::kVendorNotAccepted:
            return "vendor not accepted";
        case ReplyVerdict::kSourceBound:
            return "source bound";
        case ReplyVerdict::kRegistryFull:
            return "registry full";
        case ReplyVerdict::kNotFromDevice:
            return "not from the device";
        case ReplyVerdict::kDuplicate:
            return "duplicate";
        case ReplyVerdict::kMalformed:
            return "malformed";
        case ReplyVerdict::kForeign:
            return "foreign";
    }
    return "unknown";
}

bool IsAccepted(ReplyVerdict verdict) {
    return verdict == ReplyVerdict::kAdded || verdict == ReplyVerdict::kUpdated ||
           verdict == ReplyVerdict::kUnchanged;
}

void SetReplyObserver(ReplyObserver observer) {
    std::lock_guard lock(settingLock);
    if (!observer) {
        current.store(nullptr, std::memory_order_release);
        return;
    }
    observers.push_back(std::move(observer));
    current.store(&observers.back(), std::memory_order_release);
}

void ReportReply(const ReplySource& source, ReplyVerdict verdict, const DeviceRecord& record) {
    if (const ReplyObserver* observer = current.load(std::memory_order_acquire)) {
        (*observer)(source, verdict, record);
    }
}
