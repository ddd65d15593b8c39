// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <mutex>

// Opens a device's share with the desktop's opener on a short-lived thread of its own, so the
// user interface never waits for it. One object for the process, made on first use.
class CShareBrowser {
public:
    static CShareBrowser& GetInstance();

    // Starts the opening of path and returns at once.
    void Open(const QString& path);

    QString LastPath() const;

private:
    CShareBrowser() = default;

    void OpenOnThisThread();

    // Guards sharePath between the user-interface thread and the opening threads.
    mutable std::mutex shareLock;
    QString sharePath;
};
