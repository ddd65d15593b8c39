// SPDX-License-Identifier: MIT
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cstdlib>

#include "platform/WindowPlacement.h"
#include "platform/XcbClient.h"

namespace {

// An EWMH window manager names its check window on the root window.
bool WindowManagerRuns() {
    xcb_window_t root = 0;
    const XcbConnection connection = ConnectToDisplay(root);
    if (!connection) {
        return false;
    }
    xcb_connection_t* c = connection.get();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, root, InternAtom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0,
                         1),
        nullptr);
    const bool named = reply && xcb_get_property_value_length(reply) >= 4;
    std::free(reply);
    return named;
}

}  // namespace

void LeavePlacementToWindowManager(QWidget* window) {
    if (!window || window->isVisible() || window->testAttribute(Qt::WA_Moved)) {
        return;
    }
    // A bare X display places nothing: there the window centres itself (Qt's own centring
    // leaves room for a title bar that no manager will draw).
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !WindowManagerRuns()) {
        if (const QScreen* screen = window->screen()) {
            QRect placed(QPoint(), window->size());
            placed.moveCenter(screen->geometry().center());
            window->move(placed.topLeft());
        }
        return;
    }
    // A native window made while the widget has never been moved keeps its position automatic.
    window->winId();
    window->setAttribute(Qt::WA_Moved, true);
}
