// SPDX-License-Identifier: MIT
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/system/PrivateFile.h"

namespace {

constexpr mode_t kPrivateFolderMode = 0700;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

}  // namespace

bool MakePrivatePath(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    if (clean.isEmpty()) {
        return false;
    }
    if (QFileInfo(clean).isDir()) {
        return true;
    }
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !MakePrivatePath(parent)) {
        return false;
    }
    return ::mkdir(Native(clean).constData(), kPrivateFolderMode) == 0 || errno == EEXIST;
}

bool IsTrustedDirectory(const QString& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(Native(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    if (info.st_uid != ::getuid() && info.st_uid != 0) {
        return false;
    }
    const bool othersMayWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !othersMayWrite || (info.st_mode & S_ISVTX) != 0;
}

bool EnsurePrivateDirectory(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    const QByteArray native = Native(path);
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno != ENOENT || ::mkdir(native.constData(), kPrivateFolderMode) != 0) {
            return false;
        }
        if (::lstat(native.constData(), &info) != 0) {
            return false;
        }
    }
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool ReplaceFileContents(const QString& path, const QByteArray& bytes) {
    return !path.isEmpty() && WritePrivateFile(Native(path).toStdString(), bytes.toStdString(),
                                               FileReaders::kEveryone);
}
