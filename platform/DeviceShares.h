// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

// What this desktop holds open towards a device's shares, how to let go of it, and where the
// shares open. The address is plain host text (the caller checks it). Whatever is started to
// let go is not awaited and its outcome not examined.

// Connections to the device that are not drives: GVFS mount URIs on Linux, the remote names
// of the connected network resources on Windows.
QStringList ListDeviceConnections(const QString& address);
void DeleteConnection(const QString& connection);

// The device's mapped drives: kernel SMB mount points on Linux (inner ones first), drive
// names such as "Z:" on Windows (from Z down).
QStringList ListDeviceDrives(const QString& address);
void DeleteDrive(const QString& drive);

// smb://ADDRESS/ on Linux, \\ADDRESS on Windows.
QString DeviceShareLocation(const QString& address);
