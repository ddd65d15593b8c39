// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Kernel SMB mounts (cifs, smb3) of one device, from the text of /proc/self/mountinfo.
// Mount points come back unescaped (a blank stays a blank), last mounted first, so that a
// mount lying inside another one is taken off before it.
QStringList ParseDeviceMountPoints(QStringView mountInfo, QStringView address);

// The same for this process's mount table; empty when it cannot be read.
QStringList ReadDeviceMountPoints(const QString& address);

// Undoes the octal escapes of a mountinfo field (\040 blank, \011 tab, \012 newline, \134).
QString UnescapeMountField(QStringView field);
