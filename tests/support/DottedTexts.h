// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/Ipv4Text.h"

// Addresses (host byte order) as dotted text, so that a test's expected lists read as
// addresses do.
inline std::vector<std::string> DottedTexts(const std::vector<std::uint32_t>& addresses) {
    std::vector<std::string> texts;
    for (const std::uint32_t address : addresses) {
        texts.push_back(DottedIPv4(address));
    }
    return texts;
}
