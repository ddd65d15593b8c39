// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/scan/ScannedDevice.h"

// How lumisca-scan shows devices, as UTF-8 text. Nothing here touches a terminal or a socket.

// A text table with the columns Host Name, IP Address, Device Type, Vendor and Id, one row
// per device in the given order (a device's addresses separated by commas), columns padded to
// their widest cell by display width, each line ending in \n.
std::string FormatDeviceTable(const std::vector<ScannedDevice>& devices);

// A JSON array (indented, ending in \n) of one object per device (see DeviceJson in the
// source and the README). Texts are kept whole; what a terminal would act on (see
// IsHiddenOrControl) is written as a \uXXXX escape.
std::string FormatDeviceJson(const std::vector<ScannedDevice>& devices);
// The same document, handed to write one device at a time, so that no copy of the whole of it
// is ever held.
void WriteDeviceJson(const std::vector<ScannedDevice>& devices,
                     const std::function<void(std::string_view)>& write);

// One line (without line end) describing a device for the watch output, e.g.
// "added   198.18.0.10  host=nas1 product=P1 vendor=KAVEM id=A1".
std::string FormatChangeLine(std::string_view change, const ScannedDevice& device);

// One line of JSON, ending in \n, for the watch output with --json:
// {"device":{...},"event":"added","time":"2026-12-18T20:31:18.123Z"}.
std::string FormatChangeJson(std::string_view change, ScanClock::time_point time,
                             const ScannedDevice& device);

// time in RFC 3339 form, in UTC with milliseconds: "2026-12-18T20:31:18.123Z".
std::string Rfc3339Time(ScanClock::time_point time);
