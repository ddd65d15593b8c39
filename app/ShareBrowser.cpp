#include "ShareBrowser.h"

#include <thread>

#include "ShellActions.h"

CShareBrowser& CShareBrowser::GetInstance() {
    // Never destroyed: an opening thread may still be running at process exit.
    static CShareBrowser* browser = new CShareBrowser;
    return *browser;
}

void CShareBrowser::Open(const QString& path) {
    std::lock_guard<std::mutex> lock(shareLock);
    sharePath = path;
    std::thread([this] { OpenOnThisThread(); }).detach();
}

QString CShareBrowser::LastPath() const {
    std::lock_guard<std::mutex> lock(shareLock);
    return sharePath;
}

void CShareBrowser::OpenOnThisThread() {
    const QString path = LastPath();
    OpenWithDesktopFromAnyThread(path);
}
