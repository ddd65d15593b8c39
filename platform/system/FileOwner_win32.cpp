// SPDX-License-Identifier: MIT
#include <aclapi.h>
#include <windows.h>

#include <climits>
#include <vector>

#include "platform/system/FileOwner.h"

namespace {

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

bool IsTrustedOwner(PSID owner) {
    std::vector<unsigned char> user = CurrentUserSid();
    return owner != nullptr && ((!user.empty() && EqualSid(owner, user.data())) ||
                                IsWellKnownSid(owner, WinLocalSystemSid) ||
                                IsWellKnownSid(owner, WinBuiltinAdministratorsSid));
}

// descriptor is released here; status is what the query returned.
bool Judge(DWORD status, PSID owner, PSECURITY_DESCRIPTOR descriptor) {
    const bool trusted = status == ERROR_SUCCESS && IsTrustedOwner(owner);
    if (descriptor != nullptr) {
        LocalFree(descriptor);
    }
    return trusted;
}

}  // namespace

bool HasTrustedOwner(const std::string& path) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    std::wstring wide = WidePath(path);
    const DWORD status =
        GetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &descriptor);
    return Judge(status, owner, descriptor);
}

bool HandleHasTrustedOwner(void* handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status =
        GetSecurityInfo(static_cast<HANDLE>(handle), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION,
                        &owner, nullptr, nullptr, nullptr, &descriptor);
    return Judge(status, owner, descriptor);
}

std::wstring WidePath(const std::string& path) {
    if (path.empty() || path.size() > INT_MAX) {
        return {};
    }
    const int size = static_cast<int>(path.size());
    const int wideSize = MultiByteToWideChar(CP_UTF8, 0, path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideSize > 0 ? wideSize : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), size, wide.data(), wideSize);
    return wide;
}

std::string Utf8Path(const std::wstring& path) {
    if (path.empty() || path.size() > INT_MAX) {
        return {};
    }
    const int size = static_cast<int>(path.size());
    const int utf8Size =
        WideCharToMultiByte(CP_UTF8, 0, path.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(utf8Size > 0 ? utf8Size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), size, utf8.data(), utf8Size, nullptr, nullptr);
    return utf8;
}
