// SPDX-License-Identifier: MIT
#include "platform/FileManagerWindows.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <cstdlib>

#include "platform/ShareMatch.h"
#include "platform/XcbClient.h"

namespace {

// WM_CLASS classes of the file managers of the common desktops.
// Compared without regard to case.
constexpr std::array<QStringView, 9> kFileManagerClasses = {
    u"org.gnome.Nautilus", u"Nautilus", u"Thunar", u"dolphin", u"Caja", u"Nemo", u"Pcmanfm",
    u"pcmanfm-qt",         u"Konqueror"};

// The longest property read; titles and class names are far shorter.
constexpr uint32_t kMaxPropertyWords = 4096;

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

}  // namespace

bool IsDeviceFileManagerWindow(const TopLevelWindowInfo& window, QStringView address) {
    bool fileManager = false;
    for (QStringView name : kFileManagerClasses) {
        fileManager = fileManager || window.className.compare(name, Qt::CaseInsensitive) == 0;
    }
    return fileManager && TitleNamesDevice(window.title, address);
}

void CloseDeviceFileManagerWindows(const QString& address) {
    xcb_window_t root = 0;
    const XcbConnection connection = ConnectToDisplay(root);
    if (!connection) {
        return;
    }
    const Atoms atoms{InternAtom(connection.get(), "_NET_CLIENT_LIST"),
                      InternAtom(connection.get(), "_NET_WM_NAME"),
                      InternAtom(connection.get(), "UTF8_STRING"),
                      InternAtom(connection.get(), "_NET_CLOSE_WINDOW")};
    const QByteArray list = ReadProperty(connection.get(), root, atoms.clientList, XCB_ATOM_WINDOW);
    const auto* windows = reinterpret_cast<const xcb_window_t*>(list.constData());
    for (qsizetype i = 0; i < list.size() / qsizetype(sizeof(xcb_window_t)); ++i) {
        if (IsDeviceFileManagerWindow(DescribeWindow(connection.get(), atoms, windows[i]),
                                      address)) {
            SendRootMessage(connection.get(), root, windows[i], atoms.closeWindow,
                            {XCB_CURRENT_TIME, kEwmhSourceUser, 0, 0, 0});
        }
    }
}
