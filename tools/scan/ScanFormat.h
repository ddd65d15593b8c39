// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include "discovery/DeviceRecord.h"

// How lumisca-scan shows device records. Record texts are 8-bit text in the local code page;
// everything here converts them, and nothing here touches a terminal or a socket.

// A record text as Unicode, converted from the local 8-bit code page.
QString RecordString(const char (&field)[kRecordTextSize]);

// text with every control character (C0, DEL, C1) replaced by '?', so that device texts
// cannot move the cursor, change colours or retitle a terminal.
QString PrintableText(const QString& text);

// A text table with the columns Host Name, IP Address, Device Type, Vendor and Id, one row
// per record in the given order, columns padded to their widest cell, each line ending in \n.
QString FormatDeviceTable(const std::vector<DeviceRecord>& devices);

// A JSON array (UTF-8, indented) of one object per record, keys id, ip, host, product,
// extra, os_version, vendor (texts) and type (number).
QByteArray FormatDeviceJson(const std::vector<DeviceRecord>& devices);

// One line (without line end) describing a device for the watch output, e.g.
// "added   198.18.0.10  host=nas1 type=P1 vendor=KAVEM id=A1".
QString FormatChangeLine(const QString& change, const DeviceRecord& device);
