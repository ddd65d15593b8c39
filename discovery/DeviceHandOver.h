// SPDX-License-Identifier: MIT
#pragma once

#include "discovery/DeviceRecord.h"

// How a worker's found device reaches the registry: every hand-over is serialised on one
// mutex (taken before the registry's own lock) and passed to the installed handler.
using FoundDeviceHandler = void (*)(const DeviceRecord& record, int port);

// Installed once by discovery start, before any worker exists.
void SetFoundDeviceHandler(FoundDeviceHandler handler);

// Called by a search worker on its own thread; port is the worker's, used in log lines.
void HandFoundDevice(const DeviceRecord& record, int port);

// Replies and alive announcements are added or merged; good-byes remove by identity;
// other message types are ignored.
void DispatchFoundDevice(const DeviceRecord& record, int port);
