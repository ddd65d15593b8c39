// SPDX-License-Identifier: MIT
#include <windows.h>
#include <winnetwk.h>

#include <vector>

#include "platform/DeviceShares.h"
#include "platform/ShareMatch.h"

// The connections are ended through the networking API itself rather than by running
// "net use NAME /del /y": the same effect (forced, remembered connections forgotten too),
// with no command line built from network data.

namespace {

constexpr DWORD kEnumBufferBytes = 16384;
constexpr DWORD kDriveStringsLength = 1024;
constexpr DWORD kRemoteNameLength = 512;

const wchar_t* Wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

QString FromWide(const wchar_t* text) {
    return text == nullptr ? QString() : QString::fromWCharArray(text);
}

}  // namespace

QStringList ListDeviceConnections(const QString& address) {
    QStringList names;
    HANDLE enumeration = nullptr;
    if (WNetOpenEnumW(RESOURCE_CONNECTED, RESOURCETYPE_ANY, 0, nullptr, &enumeration) != NO_ERROR) {
        return names;
    }
    std::vector<unsigned char> buffer(kEnumBufferBytes);
    for (;;) {
        DWORD count = static_cast<DWORD>(-1);  // as many as fit
        DWORD size = kEnumBufferBytes;
        std::fill(buffer.begin(), buffer.end(), 0);
        if (WNetEnumResourceW(enumeration, &count, buffer.data(), &size) != NO_ERROR ||
            count == 0) {
            break;
        }
        const auto* resources = reinterpret_cast<const NETRESOURCEW*>(buffer.data());
        for (DWORD i = 0; i < count; ++i) {
            const QString remote = FromWide(resources[i].lpRemoteName);
            if (IsDeviceRemoteName(remote, address) && !names.contains(remote)) {
                names.append(remote);
            }
        }
    }
    WNetCloseEnum(enumeration);
    return names;
}

void DeleteConnection(const QString& connection) {
    WNetCancelConnection2W(Wide(connection), CONNECT_UPDATE_PROFILE, TRUE);
}

QStringList ListDeviceDrives(const QString& address) {
    wchar_t roots[kDriveStringsLength + 1] = {};
    const DWORD length = GetLogicalDriveStringsW(kDriveStringsLength, roots);
    QString joined;
    for (DWORD at = 0; at < length && at < kDriveStringsLength && roots[at] != L'\0';) {
        const QString root = FromWide(roots + at);
        joined += root;
        at += static_cast<DWORD>(root.size()) + 1;
    }
    QStringList drives;
    for (char16_t letter = u'Z'; letter >= u'A'; --letter) {
        if (!joined.contains(QChar(letter))) {
            continue;
        }
        const QString drive = QChar(letter) + QStringLiteral(":");
        wchar_t remote[kRemoteNameLength] = {};
        DWORD remoteLength = kRemoteNameLength;
        if (WNetGetConnectionW(Wide(drive), remote, &remoteLength) == NO_ERROR &&
            IsDeviceRemoteName(FromWide(remote), address)) {
            drives.append(drive);
        }
    }
    return drives;
}

void DeleteDrive(const QString& drive) {
    WNetCancelConnection2W(Wide(drive), CONNECT_UPDATE_PROFILE, TRUE);
}

QString DeviceShareLocation(const QString& address) {
    return QStringLiteral("\\\\") + address;
}
