// SPDX-License-Identifier: MIT
// A log file that reaches up into the workers: check-room-includes.cmake must refuse it.
#pragma once

#include "discovery/log/Log.h"
#include "discovery/workers/SearchDeviceThread.h"
