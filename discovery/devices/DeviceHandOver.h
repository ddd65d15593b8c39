// SPDX-License-Identifier: MIT
#pragma once

#include "discovery/devices/DeviceRecord.h"
#include "discovery/devices/ReplyTypes.h"

// How a worker's found device reaches the registry: every hand-over is serialised on one
// mutex (taken before the registry's own lock) and passed to the installed handler, with the
// datagram's sender and the search that heard it. The handler says what became of the record.
using FoundDeviceHandler = ReplyVerdict (*)(const DeviceRecord& record, const ReplySource& source);

// Installed once by discovery start, before any worker exists.
void SetFoundDeviceHandler(FoundDeviceHandler handler);

// Called by a search worker on its own thread; source.port is the worker's, used in log lines.
// Once the lock is let go, a device the registry took is noted in the sightings, then the
// reply observer is told the handler's verdict.
void HandFoundDevice(const DeviceRecord& record, const ReplySource& source);

// Replies and alive announcements are added or merged; good-byes remove by identity; other
// message types are ignored. Only the sender's own entries and those it named change
// (CDeviceRegistry); without a sender, the record's address counts as the sender.
ReplyVerdict DispatchFoundDevice(const DeviceRecord& record, const ReplySource& source);
