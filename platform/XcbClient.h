// SPDX-License-Identifier: MIT
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <memory>

// The little of X11 that the window actions need, over xcb (no Xlib macros).

// Closes after one round trip: the server may drop requests that a client sends just before it
// closes, so the closing waits until everything sent has been handled.
struct XcbDisconnect {
    void operator()(xcb_connection_t* connection) const;
};
using XcbConnection = std::unique_ptr<xcb_connection_t, XcbDisconnect>;

// A connection to $DISPLAY and the root window of its screen; none without a display.
XcbConnection ConnectToDisplay(xcb_window_t& root);

// XCB_ATOM_NONE when the server does not answer.
xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name);

// An EWMH request to the window manager: a 32-bit client message about `window`, sent to the
// root window for the manager to act on.
void SendRootMessage(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                     xcb_atom_t type, const std::array<uint32_t, 5>& data);

// _NET_CLOSE_WINDOW and _NET_WM_STATE source indication: a request on the user's behalf.
inline constexpr uint32_t kEwmhSourceUser = 2;
