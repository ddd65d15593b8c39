// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

// What a launcher hands a start so that its start-up feedback (a busy cursor, a spinning task
// entry) can end: the X11 start-up notification id and the Wayland activation token.
struct CStartupNotice {
    QByteArray startupId;        // DESKTOP_STARTUP_ID
    QByteArray activationToken;  // XDG_ACTIVATION_TOKEN
};

// From the environment. Read it before the application object exists: Qt takes both out of the
// environment for the first window it shows.
CStartupNotice ReadStartupNotice();

// For a start that shows no window of its own (a second copy): ends the launcher's feedback for
// it. On X11 that is the notification protocol's "remove" message for the id; on Wayland the
// running copy's activation with the handed-over token ends it.
void CompleteStartupNotice(const CStartupNotice& notice);
