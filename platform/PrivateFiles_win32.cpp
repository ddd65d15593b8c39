// SPDX-License-Identifier: MIT
#include <windows.h>

#include <QDir>
#include <QFileInfo>

#include "platform/PrivateFiles.h"
#include "platform/system/FileOwner.h"
#include "platform/system/PrivateFile.h"

// A new folder takes the rights of the folder it is made in; below the user's profile
// (%LOCALAPPDATA%) those are the user's own. What is checked here is who owns a folder and
// that it is no link (a junction or a symbolic link) planted in a name's place.

namespace {

const wchar_t* Wide(const QString& text) {
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

QString Native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// An existing directory that is not itself a link.
bool IsPlainDirectory(const QString& path) {
    const DWORD attributes = GetFileAttributesW(Wide(Native(path)));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

}  // namespace

bool MakePrivatePath(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    return !clean.isEmpty() && QDir().mkpath(clean);
}

bool IsTrustedDirectory(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir() &&
           HasTrustedOwner(Native(path).toStdString());
}

bool EnsurePrivateDirectory(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    if (!CreateDirectoryW(Wide(Native(path)), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    return IsPlainDirectory(path) && HasTrustedOwner(Native(path).toStdString());
}

bool ReplaceFileContents(const QString& path, const QByteArray& bytes) {
    return !path.isEmpty() && WritePrivateFile(Native(path).toStdString(), bytes.toStdString(),
                                               FileReaders::kEveryone);
}
