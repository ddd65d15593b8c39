// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// The full path of the running program's file, for messages that tell the user what to do
// with it (grant it a privilege, say). argv0, the name it was started under, is the answer
// when the system cannot say.
std::string ProgramFilePath(const char* argv0);
