// SPDX-License-Identifier: MIT
#include <windows.h>

#include <QWidget>

#include "platform/WindowFront.h"

void BringWindowToFront(QWidget* window, const QString& /*activationToken*/) {
    if (!window) {
        return;
    }
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    // The copy that asked to be let in has just been started by the user, so the system lets
    // this process take the foreground.
    SetForegroundWindow(reinterpret_cast<HWND>(window->winId()));
}
