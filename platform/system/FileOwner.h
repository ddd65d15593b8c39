// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Windows only: who owns a file or folder. A private file or folder of the user's is owned by
// the user, by the system, or by the administrators (the owner of what an elevated process
// makes); anyone else's is refused.

// path in UTF-8.
bool HasTrustedOwner(const std::string& path);
// handle: an open file or folder (a HANDLE).
bool HandleHasTrustedOwner(void* handle);
