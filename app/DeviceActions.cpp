// SPDX-License-Identifier: MIT
#include "app/DeviceActions.h"

#include <QUrl>

#include "app/ShareBrowser.h"
#include "platform/FileManagerWindows.h"
#include "platform/GvfsMounts.h"
#include "platform/MountTable.h"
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
    CShareBrowser::GetInstance().Open(QStringLiteral("smb://") + address + u'/');
}

void CloseShareWindows(const QString& address) {
    CloseDeviceFileManagerWindows(address);
}

void DeleteShareConnections(const QString& address) {
    for (const QString& uri : ListDeviceGvfsUris(address)) {
        RunHiddenCommand(QStringLiteral("gio"),
                         {QStringLiteral("mount"), QStringLiteral("-u"), uri});
    }
}

void DeleteMappedDrives(const QString& address) {
    for (const QString& mountPoint : ReadDeviceMountPoints(address)) {
        DeleteDriveMapping(mountPoint);
    }
}

void DeleteDriveMapping(const QString& mountPoint) {
    if (!mountPoint.isEmpty()) {
        RunHiddenCommand(QStringLiteral("umount"), {mountPoint});
    }
}
