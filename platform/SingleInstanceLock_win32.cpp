// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>

#include <QStandardPaths>

#include <cerrno>

#include "platform/PrivateFiles.h"
#include "platform/SingleInstanceLock.h"

// The user's local application data folder (%LOCALAPPDATA%) is the user's own; the local
// socket is a named pipe whose name is made from this folder's path.
QString InstancePrivateFolder(const QString& name) {
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (local.isEmpty() || !MakePrivatePath(local)) {
        return QString();
    }
    const QString folder = local + u'/' + name;
    return EnsurePrivateDirectory(folder) ? folder : QString();
}

// A file opened with sharing denied is Windows' own exclusive lock: a second open fails with a
// sharing violation until the holder closes it (or ends).
InstanceLock TakeInstanceLock(const QString& lockPath, int& handle) {
    int fd = -1;
    const errno_t error =
        _wsopen_s(&fd, reinterpret_cast<const wchar_t*>(lockPath.utf16()),
                  _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT, _SH_DENYRW, _S_IREAD | _S_IWRITE);
    if (error != 0) {
        // The owner's dialog must be allowed to come to the front when it is asked to.
        const bool busy = error == EACCES && GetLastError() == ERROR_SHARING_VIOLATION;
        if (busy) {
            AllowSetForegroundWindow(ASFW_ANY);
        }
        return busy ? InstanceLock::Busy : InstanceLock::Failed;
    }
    handle = fd;
    return InstanceLock::Taken;
}

void ReleaseInstanceLock(int& handle) {
    if (handle >= 0) {
        _close(handle);
        handle = -1;
    }
}
