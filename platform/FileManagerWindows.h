// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringView>

// What a top-level window says about itself: WM_CLASS instance and class, and its title
// (_NET_WM_NAME, else WM_NAME).
struct TopLevelWindowInfo {
    QString instanceName;
    QString className;
    QString title;
};

// True for the window of a common file manager whose title names the device's address.
bool IsDeviceFileManagerWindow(const TopLevelWindowInfo& window, QStringView address);

// Asks every such window listed in the window manager's _NET_CLIENT_LIST to close
// (_NET_CLOSE_WINDOW); the windows close themselves. Without an X11 display, nothing.
void CloseDeviceFileManagerWindows(const QString& address);
