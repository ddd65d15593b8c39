#include "WindowFront.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kStateRemove = 0;
constexpr uint32_t kStateAdd = 1;
// _NET_WM_STATE source: a request on the user's behalf.
constexpr uint32_t kSourceUserAction = 2;

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

void SendAboveState(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                    uint32_t action) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = InternAtom(connection, "_NET_WM_STATE");
    event.data.data32[0] = action;
    event.data.data32[1] = InternAtom(connection, "_NET_WM_STATE_ABOVE");
    event.data.data32[3] = kSourceUserAction;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

void PulseAboveState(xcb_window_t window) {
    std::unique_ptr<xcb_connection_t, ConnectionCloser> connection(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(connection.get())) {
        return;
    }
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), window), nullptr);
    if (!tree) {
        return;
    }
    const xcb_window_t root = tree->root;
    std::free(tree);
    SendAboveState(connection.get(), root, window, kStateAdd);
    SendAboveState(connection.get(), root, window, kStateRemove);
    xcb_flush(connection.get());
}

}  // namespace

void BringWindowToFront(QWidget* window) {
    if (!window || window->isMinimized()) {
        return;
    }
    window->raise();
    window->activateWindow();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        PulseAboveState(static_cast<xcb_window_t>(window->winId()));
    }
}
