// SPDX-License-Identifier: MIT
#include <QWidget>

#include "platform/WindowPlacement.h"

void LeavePlacementToWindowManager(QWidget* window) {
    if (!window || window->isVisible() || window->testAttribute(Qt::WA_Moved)) {
        return;
    }
    // A native window made while the widget has never been moved keeps its position automatic.
    window->winId();
    window->setAttribute(Qt::WA_Moved, true);
}
