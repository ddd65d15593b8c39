// SPDX-License-Identifier: MIT
#include "platform/DeviceShares.h"

#include "platform/GvfsMounts.h"
#include "platform/MountTable.h"
#include "platform/ShellActions.h"

QStringList ListDeviceConnections(const QString& address) {
    return ListDeviceGvfsUris(address);
}

void DeleteConnection(const QString& connection) {
    RunHiddenCommand(QStringLiteral("gio"),
                     {QStringLiteral("mount"), QStringLiteral("-u"), connection});
}

QStringList ListDeviceDrives(const QString& address) {
    return ReadDeviceMountPoints(address);
}

void DeleteDrive(const QString& drive) {
    RunHiddenCommand(QStringLiteral("umount"), {drive});
}

QString DeviceShareLocation(const QString& address) {
    return QStringLiteral("smb://") + address + u'/';
}
