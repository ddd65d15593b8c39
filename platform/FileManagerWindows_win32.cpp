// SPDX-License-Identifier: MIT
#include <windows.h>

#include "platform/FileManagerWindows.h"
#include "platform/ShareMatch.h"

namespace {

// The class of the shell's folder windows (compared with case).
constexpr QStringView kFolderWindowClass = u"CabinetWClass";
constexpr int kTextLength = 260;

QString WindowText(HWND window) {
    wchar_t text[kTextLength] = {};
    const int length = GetWindowTextW(window, text, kTextLength);
    return QString::fromWCharArray(text, length > 0 ? length : 0);
}

QString ClassName(HWND window) {
    wchar_t name[kTextLength] = {};
    const int length = GetClassNameW(window, name, kTextLength);
    return QString::fromWCharArray(name, length > 0 ? length : 0);
}

// Depth first, stopping at the first child that shows the network path (the folder window's
// address bar and tree show it; the title often shows only the share's name).
bool ChildShowsPath(HWND window, const QString& networkPath) {
    for (HWND child = FindWindowExW(window, nullptr, nullptr, nullptr); child != nullptr;
         child = FindWindowExW(window, child, nullptr, nullptr)) {
        if (TitleNamesDevice(WindowText(child), networkPath) ||
            ChildShowsPath(child, networkPath)) {
            return true;
        }
    }
    return false;
}

struct CloseRequest {
    QString address;
    QString networkPath;
};

BOOL CALLBACK CloseIfShowingDevice(HWND window, LPARAM parameter) {
    const auto* request = reinterpret_cast<const CloseRequest*>(parameter);
    const TopLevelWindowInfo info{QString(), ClassName(window), WindowText(window)};
    if (IsDeviceFileManagerWindow(info, request->address) ||
        (info.className == kFolderWindowClass && ChildShowsPath(window, request->networkPath))) {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

}  // namespace

// A whole-word match of \\ADDRESS, so that a window of 192.0.2.50 is not taken for one of
// 192.0.2.5.
bool IsDeviceFileManagerWindow(const TopLevelWindowInfo& window, QStringView address) {
    return window.className == kFolderWindowClass &&
           TitleNamesDevice(window.title, QStringLiteral("\\\\") + address.toString());
}

void CloseDeviceFileManagerWindows(const QString& address) {
    const CloseRequest request{address, QStringLiteral("\\\\") + address};
    EnumWindows(CloseIfShowingDevice, reinterpret_cast<LPARAM>(&request));
}
