// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// GVFS mounts of one device, from the listing of `gio mount -l`: the URI of every
// "Mount(N): NAME -> URI" line that is an smb:// location of the address, in listed order.
QStringList ParseDeviceGvfsUris(QStringView listing, QStringView address);

// Runs `gio mount -l` (argument vector, a few seconds at most) and parses its listing;
// empty when gio is missing or fails.
QStringList ListDeviceGvfsUris(const QString& address);
