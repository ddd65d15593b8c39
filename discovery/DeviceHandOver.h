// SPDX-License-Identifier: MIT
#pragma once

#include "discovery/DeviceRecord.h"
#include "discovery/ReplyObserver.h"

// How a worker's found device reaches the registry: every hand-over is serialised on one
// mutex (taken before the registry's own lock) and passed to the installed handler, with the
// datagram's sender and the search that heard it.
using FoundDeviceHandler = void (*)(const DeviceRecord& record, const ReplySource& source);

// Installed once by discovery start, before any worker exists.
void SetFoundDeviceHandler(FoundDeviceHandler handler);

// Called by a search worker on its own thread; source.port is the worker's, used in log lines.
void HandFoundDevice(const DeviceRecord& record, const ReplySource& source);

// Replies and alive announcements are added or merged; good-byes remove by identity; other
// message types are ignored. The reply observer is told what became of the record.
void DispatchFoundDevice(const DeviceRecord& record, const ReplySource& source);
