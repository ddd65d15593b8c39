// SPDX-License-Identifier: MIT
#include "discovery/devices/DeviceHandOver.h"

#include <atomic>
#include <mutex>

#include "discovery/devices/DeviceRegistry.h"
#include "discovery/devices/DeviceSightings.h"
#include "discovery/devices/ReplyObserver.h"
#include "discovery/devices/ShortLock.h"
#include "discovery/log/Log.h"

namespace {

// Never destroyed, like the registry it guards the way to.
CShortLock& handOverMutex = *new CShortLock;
std::atomic<FoundDeviceHandler> foundDeviceHandler{nullptr};

}  // namespace

void SetFoundDeviceHandler(FoundDeviceHandler handler) {
    foundDeviceHandler.store(handler);
}

void HandFoundDevice(const DeviceRecord& record, const ReplySource& source) {
    const int p = source.port;
    WriteLog("Handle %d : Search %d Thread Find Device and wait for mutex  ", p, p);
    DeviceRecord copy = record;
    FoundDeviceHandler handler = nullptr;
    ReplyVerdict verdict = ReplyVerdict::kIgnored;
    {
        std::lock_guard lock(handOverMutex);
        WriteLog("Handle %d : Search %d Thread Find Device have Mutex  ", p, p);
        handler = foundDeviceHandler.load();
        TerminateRecordTexts(copy);
        WriteLog("Handle %d : Search %d Thread Find Device ID : %s, IP : %s  ", p, p, copy.szId,
                 copy.szIP);
        if (handler) {
            verdict = handler(copy, source);
        }
        WriteLog("Handle %d : Search %d Thread Find Device Success Handle  ", p, p);
    }
    if (!handler) {
        return;
    }
    // Outside the lock: the lock keeps the registry's order, and what others learn of the
    // device need not hold up the other workers. The sightings first, so that an observer
    // that looks there finds what it is told of.
    if (IsAccepted(verdict)) {
        CDeviceSightings::GetInstance().Note(copy, source);
    }
    ReportReply(source, verdict, copy);
}

ReplyVerdict DispatchFoundDevice(const DeviceRecord& record, const ReplySource& source) {
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    // A datagram of unknown sender counts as the device's own.
    const std::string_view sender = source.sender.empty() ? RecordText(record.szIP) : source.sender;
    switch (record.nType) {
        case kMessageReply:
        case kMessageAlive:
            return registry.AddOrUpdate(record, sender);
        case kMessageGoodbye:
            return registry.Remove(record.szId, sender);
        default:
            return ReplyVerdict::kIgnored;
    }
}
