// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What Log In and My Storage do with a device address taken from the device list. The address
// is used only when it is plain host text; anything else makes both actions do nothing.

// Opens "http://" followed by the address with the desktop's opener.
void OpenDeviceWebPage(const QString& address);

// Clears away what is open towards the device, in this order: file manager windows that show
// it, its connections, its mapped drives (on Linux: GVFS mounts, kernel SMB mounts); then opens
// the device's share location off this thread.
void OpenDeviceStorage(const QString& address);

// The steps of OpenDeviceStorage. What they start is not awaited (platform/DeviceShares.h).
void CloseShareWindows(const QString& address);
void DeleteShareConnections(const QString& address);
void DeleteMappedDrives(const QString& address);
void DeleteDriveMapping(const QString& drive);
