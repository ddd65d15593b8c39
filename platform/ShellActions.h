// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// Starts `program` with `arguments` as its argument vector (never through a shell), with no
// terminal input or output, and does not wait for it; then pauses 100 ms so that commands
// started one after another begin in order. Its outcome is not examined.
void RunHiddenCommand(const QString& program, const QStringList& arguments);

// Opens a location with the desktop's opener (user-interface thread only).
void OpenWithDesktop(const QUrl& url);

// Opens a location with xdg-open; safe from any thread.
void OpenWithDesktopFromAnyThread(const QString& location);
