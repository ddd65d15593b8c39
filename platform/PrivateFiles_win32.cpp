// SPDX-License-Identifier: MIT
#include <aclapi.h>
#include <windows.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <vector>

#include "platform/PrivateFiles.h"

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

// The security identifier of the user this process runs as.
std::vector<unsigned char> CurrentUserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::vector<unsigned char> sid;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        const auto* bytes = static_cast<const unsigned char*>(user);
        sid.assign(bytes, bytes + GetLengthSid(user));
    }
    CloseHandle(token);
    return sid;
}

// Owned by this user, the system or the administrators (the owner of what an elevated copy
// makes).
bool HasTrustedOwner(const QString& path) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(Wide(Native(path)), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                              &owner, nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return false;
    }
    std::vector<unsigned char> user = CurrentUserSid();
    const bool trusted = (!user.empty() && EqualSid(owner, user.data())) ||
                         IsWellKnownSid(owner, WinLocalSystemSid) ||
                         IsWellKnownSid(owner, WinBuiltinAdministratorsSid);
    LocalFree(descriptor);
    return trusted;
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
    return !path.isEmpty() && QFileInfo(path).isDir() && HasTrustedOwner(path);
}

bool EnsurePrivateDirectory(const QString& path) {
    if (path.isEmpty()) {
        return false;
    }
    if (!CreateDirectoryW(Wide(Native(path)), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    return IsPlainDirectory(path) && HasTrustedOwner(path);
}

// QSaveFile writes a new file beside path and moves it over path: a link planted at that name
// is replaced, never written through.
bool ReplaceFileContents(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) {
        return false;
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
