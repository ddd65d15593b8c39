// SPDX-License-Identifier: MIT
#include "platform/StartupNotice.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>

#include "platform/XcbClient.h"

namespace {

// A message of the start-up notification protocol travels in pieces of 20 bytes, the first as
// _NET_STARTUP_INFO_BEGIN, the rest as _NET_STARTUP_INFO, ended by a zero byte.
constexpr std::size_t kPieceBytes = 20;

// A value in double quotes, with quotes and backslashes escaped, as the protocol reads them.
QByteArray Quoted(const QByteArray& value) {
    QByteArray quoted = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

void SendStartupMessage(const QByteArray& message) {
    xcb_window_t root = 0;
    const XcbConnection connection = ConnectToDisplay(root);
    if (!connection) {
        return;
    }
    xcb_connection_t* c = connection.get();
    // The messages name a window of the sender; an unmapped one of its own will do.
    const xcb_window_t sender = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, sender, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t begin = InternAtom(c, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = InternAtom(c, "_NET_STARTUP_INFO");
    const QByteArray bytes = message + '\0';
    for (qsizetype at = 0; at < bytes.size(); at += kPieceBytes) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = at == 0 ? begin : more;
        const std::size_t length = std::min<std::size_t>(kPieceBytes, bytes.size() - at);
        std::memcpy(event.data.data8, bytes.constData() + at, length);
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(c, sender);
}

}  // namespace

CStartupNotice ReadStartupNotice() {
    return {qgetenv("DESKTOP_STARTUP_ID"), qgetenv("XDG_ACTIVATION_TOKEN")};
}

void CompleteStartupNotice(const CStartupNotice& notice) {
    if (!notice.startupId.isEmpty()) {
        SendStartupMessage("remove: ID=" + Quoted(notice.startupId));
    }
}
