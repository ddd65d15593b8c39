// SPDX-License-Identifier: MIT
#include "discovery/devices/ReplyObserver.h"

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
