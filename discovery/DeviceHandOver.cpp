// SPDX-License-Identifier: MIT
#include "discovery/DeviceHandOver.h"

#include <atomic>
#include <mutex>

#include "discovery/DeviceRegistry.h"
#include "discovery/Log.h"

namespace {

// Never destroyed, like the registry it guards the way to.
std::mutex& handOverMutex = *new std::mutex;
std::atomic<FoundDeviceHandler> foundDeviceHandler{nullptr};

}  // namespace

void SetFoundDeviceHandler(FoundDeviceHandler handler) {
    foundDeviceHandler.store(handler);
}

void HandFoundDevice(const DeviceRecord& record, const ReplySource& source) {
    const int p = source.port;
    WriteLog("Handle %d : Search %d Thread Find Device and wait for mutex  ", p, p);
    std::lock_guard lock(handOverMutex);
    WriteLog("Handle %d : Search %d Thread Find Device have Mutex  ", p, p);
    DeviceRecord copy = record;
    TerminateRecordTexts(copy);
    WriteLog("Handle %d : Search %d Thread Find Device ID : %s, IP : %s  ", p, p, copy.szId,
             copy.szIP);
    if (const FoundDeviceHandler handler = foundDeviceHandler.load()) {
        handler(copy, source);
    }
    WriteLog("Handle %d : Search %d Thread Find Device Success Handle  ", p, p);
}

void DispatchFoundDevice(const DeviceRecord& record, const ReplySource& source) {
    const DeviceRecord copy = record;
    CDeviceRegistry& registry = CDeviceRegistry::GetInstance();
    ReplyVerdict verdict = ReplyVerdict::kIgnored;
    switch (copy.nType) {
        case kMessageReply:
        case kMessageAlive:
            verdict = registry.AddOrUpdate(copy, source.sender);
            break;
        case kMessageGoodbye:
            verdict = registry.Remove(copy.szId) ? ReplyVerdict::kRemoved : ReplyVerdict::kIgnored;
            break;
        default:
            break;
    }
    ReportReply(source, verdict, copy);
}
