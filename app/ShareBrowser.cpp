// SPDX-License-Identifier: MIT
#include "app/ShareBrowser.h"

#include <system_error>
#include <thread>

#include "platform/ShellActions.h"

CShareBrowser& CShareBrowser::GetInstance() {
    // Never destroyed: an opening thread may still be running at process exit.
    static CShareBrowser* browser = new CShareBrowser;
    return *browser;
}

void CShareBrowser::Open(const QString& path) {
    std::lock_guard<std::mutex> lock(shareLock);
    sharePath = path;
    try {
        std::thread([this] { OpenOnThisThread(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had (the user is at the process limit): the share is not opened, and
        // the dialog goes on.
    }
}

QString CShareBrowser::LastPath() const {
    std::lock_guard<std::mutex> lock(shareLock);
    return sharePath;
}

void CShareBrowser::OpenOnThisThread() {
    const QString path = LastPath();
    OpenWithDesktopFromAnyThread(path);
}
