// SPDX-License-Identifier: MIT
#include "platform/SessionBus.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/XcbClient.h"

namespace {

QByteArray MachineId() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            return file.readLine().trimmed();
        }
    }
    return {};
}

// dbus-launch marks the bus it started for a user and display by owning this selection; a later
// autolaunch finds that bus instead of starting another.
bool DisplayHasAutolaunchedBus() {
    const passwd* user = getpwuid(geteuid());
    const QByteArray machine = MachineId();
    if (!user || machine.isEmpty()) {
        return false;
    }
    xcb_window_t root = 0;
    const XcbConnection connection = ConnectToDisplay(root);
    if (!connection) {
        return false;
    }
    const QByteArray name =
        "_DBUS_SESSION_BUS_SELECTION_" + QByteArray(user->pw_name) + '_' + machine;
    const xcb_atom_t selection = InternAtom(connection.get(), name.constData());
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection.get(), xcb_get_selection_owner(connection.get(), selection), nullptr);
    const bool owned = reply && reply->owner != XCB_NONE;
    std::free(reply);
    return owned;
}

}  // namespace

void KeepSessionBusFromBeingAutolaunched() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || DisplayHasAutolaunchedBus()) {
        return;
    }
    // An address that names no bus: the D-Bus libraries (libdbus and GIO alike) then fail to
    // connect instead of starting one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}
