// SPDX-License-Identifier: MIT
#include "platform/system/UdpPortHolders.h"

std::string PrintableProgramName(std::string_view name) {
    if (!name.empty() && name.back() == '\n') {
        name.remove_suffix(1);
    }
    std::string shown(name);
    for (char& c : shown) {
        c = c > ' ' && c < 0x7f ? c : '?';
    }
    return shown;
}
