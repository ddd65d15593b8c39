// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What Log In and My Storage do with a device address taken from the device list. The address
// is used only when it is plain host text; anything else makes both actions do nothing.

// Opens "http://" followed by the address with the desktop's opener.
void OpenDeviceWebPage(const QString& address);

// Clears away what is open towards the device, in this order: file manager windows that show
// it, its GVFS mounts, its kernel SMB mounts; then opens smb://ADDRESS/ off this thread.
void OpenDeviceStorage(const QString& address);

// The steps of OpenDeviceStorage. Every command starts with an argument vector, is not awaited,
// and is followed by a short pause.
void CloseShareWindows(const QString& address);
void DeleteShareConnections(const QString& address);
void DeleteMappedDrives(const QString& address);
void DeleteDriveMapping(const QString& mountPoint);
