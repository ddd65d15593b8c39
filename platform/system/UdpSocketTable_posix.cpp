// SPDX-License-Identifier: MIT
#include "platform/system/UdpSocketTable.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/system/CommandOutput.h"

namespace {

namespace fs = std::filesystem;

// One line of /proc/net/udp: "  12: 0100A8C0:076C 00000000:0000 07 ... uid timeout inode ...".
// The address is the network-order number printed as the machine reads it, the port in host
// order.
bool ReadEntry(const std::string& line, UdpSocketEntry& entry, unsigned long& inode) {
    std::istringstream in(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
    if (!(in >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode)) {
        return false;
    }
    const std::size_t colon = local.find(':');
    if (colon != 8 || local.size() != 13) {
        return false;
    }
    const std::string addressText = local.substr(0, colon);
    const std::string portText = local.substr(colon + 1);
    char* end = nullptr;
    const unsigned long address = std::strtoul(addressText.c_str(), &end, 16);
    if (*end != '\0') {
        return false;
    }
    const unsigned long port = std::strtoul(portText.c_str(), &end, 16);
    if (*end != '\0') {
        return false;
    }
    entry.address = ntohl(static_cast<std::uint32_t>(address));
    entry.port = static_cast<std::uint16_t>(port);
    return true;
}

std::string ProgramName(const fs::path& process) {
    std::string name = ReadSystemText((process / "comm").string(), 256);
    while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
        name.pop_back();
    }
    return name.empty() ? "?" : name;
}

// Every process's descriptors that are sockets, where this process may read them.
void FindHolders(std::map<unsigned long, UdpSocketEntry*>& byInode) {
    const std::string self = std::to_string(::getpid());
    std::error_code ec;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc", ec)) {
        const std::string pid = process.path().filename().string();
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid.front()))) {
            continue;
        }
        std::error_code fdError;
        for (const fs::directory_entry& fd :
             fs::directory_iterator(process.path() / "fd", fdError)) {
            std::error_code linkError;
            const std::string target = fs::read_symlink(fd.path(), linkError).string();
            if (linkError || !target.starts_with("socket:[")) {
                continue;
            }
            const auto found = byInode.find(std::strtoul(target.c_str() + 8, nullptr, 10));
            if (found == byInode.end()) {
                continue;
            }
            UdpSocketEntry& entry = *found->second;
            const std::string holder = ProgramName(process.path()) + " (pid " + pid + ")";
            if (pid == self) {
                entry.heldHere = true;
            }
            if (entry.holders.empty() || entry.holders.back() != holder) {
                entry.holders.push_back(holder);
            }
        }
    }
}

}  // namespace

UdpSocketTable ListUdpSockets() {
    UdpSocketTable table;
    std::ifstream in("/proc/net/udp");
    if (!in) {
        table.error = "/proc/net/udp could not be read";
        return table;
    }
    std::string line;
    std::getline(in, line);  // the heading
    std::vector<unsigned long> inodes;
    while (std::getline(in, line)) {
        UdpSocketEntry entry;
        unsigned long inode = 0;
        if (ReadEntry(line, entry, inode)) {
            table.sockets.push_back(entry);
            inodes.push_back(inode);
        }
    }
    std::map<unsigned long, UdpSocketEntry*> byInode;
    for (std::size_t i = 0; i < inodes.size(); ++i) {
        byInode[inodes[i]] = &table.sockets[i];
    }
    FindHolders(byInode);
    return table;
}
