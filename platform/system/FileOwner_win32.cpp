// SPDX-License-Identifier: MIT
#include <aclapi.h>
#include <windows.h>

#include <vector>

#include "platform/system/FileOwner.h"
#include "platform/system/WideText.h"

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
    std::wstring wide = ToWide(path);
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
