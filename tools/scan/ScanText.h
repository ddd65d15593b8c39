// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "discovery/devices/DeviceRecord.h"
#include "platform/system/PrintableText.h"
#include "platform/system/Utf8.h"

// The texts lumisca-scan prints, all UTF-8 (PrintableText is the one the window uses too).
// Device texts come from anyone on the LAN: every function here takes any bytes and gives
// well-formed UTF-8.

// A record text as UTF-8: as it stands when it is UTF-8, else read in the system's code page.
std::string RecordUtf8(const char (&field)[kRecordTextSize]);

// How many terminal columns text takes, as the system's character tables say
// (TerminalColumns): wide and fullwidth characters two, combining marks none, everything else
// one. The padding of the table's columns.
std::size_t TextWidth(std::string_view text);
