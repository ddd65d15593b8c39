// SPDX-License-Identifier: MIT
#include "platform/system/CommandOutput.h"

// The tools the callers ask for (nft, iptables-save) and the /proc entries they read are
// Linux's: on Windows there is nothing to run or read, and the callers say so.
int RunForOutput(const std::vector<std::string>& /*arguments*/, std::string& output,
                 std::chrono::milliseconds /*timeout*/, std::size_t /*maxBytes*/) {
    output.clear();
    return -1;
}

std::string ReadSystemText(const std::string& /*path*/, std::size_t /*maxBytes*/) {
    return {};
}
