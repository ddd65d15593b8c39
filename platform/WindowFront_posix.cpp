// SPDX-License-Identifier: MIT
#include "platform/WindowFront.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include "platform/XcbClient.h"

namespace {

constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;

// "Above" and at once not: the manager raises the window over every other and leaves it there
// without keeping it on top.
void PulseAboveState(xcb_window_t window) {
    xcb_window_t root = 0;
    const XcbConnection connection = ConnectToDisplay(root);
    if (!connection) {
        return;
    }
    const xcb_atom_t state = InternAtom(connection.get(), "_NET_WM_STATE");
    const xcb_atom_t above = InternAtom(connection.get(), "_NET_WM_STATE_ABOVE");
    for (uint32_t action : {kStateAdd, kStateRemove}) {
        SendRootMessage(connection.get(), root, window, state,
                        {action, above, 0, kEwmhSourceUser, 0});
    }
}

}  // namespace

void BringWindowToFront(QWidget* window, const QString& activationToken) {
    if (!window || window->isMinimized()) {
        return;
    }
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // Qt's xdg-shell hands the token in the environment to the compositor with the request.
        if (!activationToken.isEmpty()) {
            qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
        }
        if (QWindow* handle = window->windowHandle()) {
            handle->requestActivate();
        }
        return;
    }
    // Raised only: the keyboard focus stays where the user has it.
    window->raise();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        PulseAboveState(static_cast<xcb_window_t>(window->winId()));
    }
}
