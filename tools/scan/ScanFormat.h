// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "discovery/DeviceRecord.h"

// How lumisca-scan shows device records, as UTF-8 text. Nothing here touches a terminal or a
// socket.

// A text table with the columns Host Name, IP Address, Device Type, Vendor and Id, one row
// per record in the given order, columns padded to their widest cell, each line ending in \n.
std::string FormatDeviceTable(const std::vector<DeviceRecord>& devices);

// A JSON array (indented, ending in \n) of one object per record, keys id, ip, host, product,
// extra, os_version, vendor (texts) and type (number). Texts are kept whole; what a terminal
// would act on (see ActsOnTerminal) is written as a \uXXXX escape.
std::string FormatDeviceJson(const std::vector<DeviceRecord>& devices);

// One line (without line end) describing a device for the watch output, e.g.
// "added   198.18.0.10  host=nas1 product=P1 vendor=KAVEM id=A1".
std::string FormatChangeLine(std::string_view change, const DeviceRecord& device);
