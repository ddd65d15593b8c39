#include "FileManagerWindows.h"

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "ShareMatch.h"

namespace {

// WM_CLASS classes of the file managers of the common desktops.
// Compared without regard to case.
constexpr std::array<QStringView, 9> kFileManagerClasses = {
    u"org.gnome.Nautilus", u"Nautilus", u"Thunar", u"dolphin", u"Caja", u"Nemo", u"Pcmanfm",
    u"pcmanfm-qt",         u"Konqueror"};

// The longest property read; titles and class names are far shorter.
constexpr uint32_t kMaxPropertyWords = 4096;
// _NET_CLOSE_WINDOW source: a request on the user's behalf.
constexpr uint32_t kSourceUserAction = 2;

struct ConnectionCloser {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

QByteArray ReadProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                        xcb_atom_t type) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, kMaxPropertyWords),
        nullptr);
    QByteArray value;
    if (reply && reply->type != XCB_ATOM_NONE) {
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return value;
}

struct Atoms {
    xcb_atom_t clientList;
    xcb_atom_t netWmName;
    xcb_atom_t utf8String;
    xcb_atom_t closeWindow;
};

TopLevelWindowInfo DescribeWindow(xcb_connection_t* connection, const Atoms& atoms,
                                  xcb_window_t window) {
    TopLevelWindowInfo info;
    const QList<QByteArray> wmClass =
        ReadProperty(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).split('\0');
    info.instanceName = QString::fromLocal8Bit(wmClass.value(0));
    info.className = QString::fromLocal8Bit(wmClass.value(1));
    info.title =
        QString::fromUtf8(ReadProperty(connection, window, atoms.netWmName, atoms.utf8String));
    if (info.title.isEmpty()) {
        info.title = QString::fromLocal8Bit(
            ReadProperty(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
    }
    return info;
}

void AskToClose(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t root,
                xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atoms.closeWindow;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = kSourceUserAction;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&event));
}

}  // namespace

bool IsDeviceFileManagerWindow(const TopLevelWindowInfo& window, QStringView address) {
    bool fileManager = false;
    for (QStringView name : kFileManagerClasses) {
        fileManager = fileManager || window.className.compare(name, Qt::CaseInsensitive) == 0;
    }
    return fileManager && TitleNamesDevice(window.title, address);
}

void CloseDeviceFileManagerWindows(const QString& address) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    int screenNumber = 0;
    Connection connection(xcb_connect(nullptr, &screenNumber));
    if (xcb_connection_has_error(connection.get())) {
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return;
    }
    const xcb_window_t root = screens.data->root;
    const Atoms atoms{InternAtom(connection.get(), "_NET_CLIENT_LIST"),
                      InternAtom(connection.get(), "_NET_WM_NAME"),
                      InternAtom(connection.get(), "UTF8_STRING"),
                      InternAtom(connection.get(), "_NET_CLOSE_WINDOW")};
    const QByteArray list = ReadProperty(connection.get(), root, atoms.clientList, XCB_ATOM_WINDOW);
    const auto* windows = reinterpret_cast<const xcb_window_t*>(list.constData());
    for (qsizetype i = 0; i < list.size() / qsizetype(sizeof(xcb_window_t)); ++i) {
        if (IsDeviceFileManagerWindow(DescribeWindow(connection.get(), atoms, windows[i]),
                                      address)) {
            AskToClose(connection.get(), atoms, root, windows[i]);
        }
    }
    xcb_flush(connection.get());
}
