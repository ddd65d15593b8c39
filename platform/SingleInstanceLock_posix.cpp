// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PrivateFiles.h"
#include "platform/SingleInstanceLock.h"

namespace {

// Ours alone: owned by this user, no rights for group or others.
bool IsPrivate(const struct stat& info, bool wantDirectory) {
    const bool rightKind = wantDirectory ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
    return rightKind && info.st_uid == geteuid() && (info.st_mode & 077) == 0;
}

bool IsPrivateDirectory(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && IsPrivate(info, true);
}

// Creates `path` (0700) when missing; true when it is then a private directory.
bool MakePrivateDirectory(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        return false;
    }
    const int fd = open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool ok = fstat(fd, &info) == 0 && IsPrivate(info, true);
    close(fd);
    return ok;
}

// Without a runtime folder: not the temporary folder, where any user could take the name first,
// but the user's own cache folder, with the machine in the name for a home shared by several.
QString CacheFolder(const QString& name) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return !cache.isEmpty() && MakePrivatePath(cache)
               ? cache + u'/' + name + u'-' + QSysInfo::machineHostName()
               : QString();
}

}  // namespace

QString InstancePrivateFolder(const QString& name) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder =
        !runtime.isEmpty() && QDir::isAbsolutePath(runtime) && IsPrivateDirectory(runtime)
            ? runtime + u'/' + name
            : CacheFolder(name);
    return !folder.isEmpty() && MakePrivateDirectory(folder) ? folder : QString();
}

InstanceLock TakeInstanceLock(const QString& lockPath, int& handle) {
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0 || !IsPrivate(info, false)) {
        if (fd >= 0) {
            close(fd);
        }
        return InstanceLock::Failed;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(fd);
        return busy ? InstanceLock::Busy : InstanceLock::Failed;
    }
    handle = fd;
    return InstanceLock::Taken;
}

void ReleaseInstanceLock(int& handle) {
    if (handle >= 0) {
        close(handle);
        handle = -1;
    }
}
