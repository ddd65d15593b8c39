// SPDX-License-Identifier: MIT
#include "app/DeviceActions.h"

#include <QUrl>

#include "app/ShareBrowser.h"
#include "platform/DeviceShares.h"
#include "platform/FileManagerWindows.h"
#include "platform/ShareMatch.h"
#include "platform/ShellActions.h"

void OpenDeviceWebPage(const QString& address) {
    if (IsPlainHostText(address)) {
        OpenWithDesktop(QUrl(QStringLiteral("http://") + address));
    }
}

void OpenDeviceStorage(const QString& address) {
    if (!IsPlainHostText(address)) {
        return;
    }
    CloseShareWindows(address);
    DeleteShareConnections(address);
    DeleteMappedDrives(address);
    CShareBrowser::GetInstance().Open(DeviceShareLocation(address));
}

void CloseShareWindows(const QString& address) {
    CloseDeviceFileManagerWindows(address);
}

void DeleteShareConnections(const QString& address) {
    for (const QString& connection : ListDeviceConnections(address)) {
        DeleteConnection(connection);
    }
}

void DeleteMappedDrives(const QString& address) {
    for (const QString& drive : ListDeviceDrives(address)) {
        DeleteDriveMapping(drive);
    }
}

void DeleteDriveMapping(const QString& drive) {
    if (!drive.isEmpty()) {
        DeleteDrive(drive);
    }
}
