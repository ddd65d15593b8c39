// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/ReplyTypes.h"

// record: what was read (all empty for malformed and foreign datagrams).
using ReplyObserver = std::function<void(const ReplySource& source, ReplyVerdict verdict,
                                         const DeviceRecord& record)>;

// Set once before discovery starts (nothing is observed by default). The observer is called
// on the workers' receive threads, several at once, and must be quick and thread-safe; calls
// for one worker come in the order its datagrams were read. An empty function switches
// observing off again; never change it while workers run.
void SetReplyObserver(ReplyObserver observer);

// Tells the observer, if one is set, of one datagram's verdict. Costs one atomic load when
// none is.
void ReportReply(const ReplySource& source, ReplyVerdict verdict, const DeviceRecord& record);
