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
// without keeping it on top. Then the window asks to be the active one, as a pager asks for the
// user: the user has just started the program again, and the manager's focus-stealing
// prevention must not hold the request back as an application's own would be.
void PulseAboveAndActivate(xcb_window_t window) {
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
    const xcb_atom_t active = InternAtom(connection.get(), "_NET_ACTIVE_WINDOW");
    SendRootMessage(connection.get(), root, window, active,
                    {kEwmhSourceUser, XCB_CURRENT_TIME, 0, 0, 0});
}

}  // namespace

void BringWindowToFront(QWidget* window, const QString& activationToken) {
    if (!window) {
        return;
    }
    if (window->isMinimized()) {
        window->showNormal();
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
    // Raised and activated: the keyboard focus comes to the window the user asked for.
    window->raise();
    window->activateWindow();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        PulseAboveAndActivate(static_cast<xcb_window_t>(window->winId()));
    }
}
