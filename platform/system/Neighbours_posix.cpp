// SPDX-License-Identifier: MIT
#include "platform/system/Neighbours.h"

#include <fstream>
#include <iterator>
#include <string>

bool ReadKnownNeighbours(std::unordered_set<std::uint32_t>& known) {
    // Readable by every user, unlike the netlink calls that change the table.
    std::ifstream in("/proc/net/arp");
    if (!in) {
        return false;
    }
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    known = ParseArpTable(table);
    return true;
}
