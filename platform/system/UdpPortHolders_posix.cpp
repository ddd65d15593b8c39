// SPDX-License-Identifier: MIT
#include "platform/system/UdpPortHolders.h"

#include <arpa/inet.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// /proc/net/udp holds one line per socket:
//   sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
// with the local address as the hexadecimal of its network-order word and the port in hex.
constexpr std::size_t kUidField = 7;
constexpr std::size_t kInodeField = 9;

template <typename Number>
bool ParseNumber(std::string_view text, Number& value, int base) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool ParseRow(const std::string& line, UdpTableRow& row) {
    std::istringstream in(line);
    std::vector<std::string> fields;
    for (std::string field; in >> field;) {
        fields.push_back(field);
    }
    if (fields.size() <= kInodeField) {
        return false;
    }
    const std::string_view local = fields[1];
    const std::size_t colon = local.find(':');
    std::uint32_t word = 0;
    if (colon == std::string_view::npos || !ParseNumber(local.substr(0, colon), word, 16) ||
        !ParseNumber(local.substr(colon + 1), row.port, 16) ||
        !ParseNumber(std::string_view(fields[kUidField]), row.uid, 10) ||
        !ParseNumber(std::string_view(fields[kInodeField]), row.inode, 10)) {
        return false;
    }
    row.address = ntohl(word);
    return true;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The processes whose descriptors hold one of inodes (as far as this process may look).
std::map<unsigned long long, int> SocketOwners(const std::vector<UdpTableRow>& rows) {
    std::map<unsigned long long, int> owners;
    std::map<std::string, unsigned long long> links;
    for (const UdpTableRow& row : rows) {
        links["socket:[" + std::to_string(row.inode) + "]"] = row.inode;
    }
    std::error_code error;
    for (const auto& process : std::filesystem::directory_iterator("/proc", error)) {
        int pid = 0;
        if (!ParseNumber(process.path().filename().string(), pid, 10)) {
            continue;
        }
        std::error_code unreadable;  // another user's process, or one that just ended
        for (const auto& fd : std::filesystem::directory_iterator(process.path() / "fd",
                                                                  unreadable)) {
            const auto link = links.find(std::filesystem::read_symlink(fd, unreadable).string());
            if (link != links.end() && owners.count(link->second) == 0) {
                owners[link->second] = pid;
            }
        }
    }
    return owners;
}

}  // namespace

std::vector<UdpTableRow> ReadUdpTable(std::string_view text, std::uint16_t port) {
    std::vector<UdpTableRow> rows;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        UdpTableRow row;
        if (ParseRow(line, row) && row.port == port) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::vector<UdpPortHolder> ListUdpPortHolders(std::uint16_t port) {
    const std::vector<UdpTableRow> rows = ReadUdpTable(ReadFile("/proc/net/udp"), port);
    const std::map<unsigned long long, int> owners = SocketOwners(rows);
    std::vector<UdpPortHolder> holders;
    for (const UdpTableRow& row : rows) {
        UdpPortHolder holder{row.address, row.port, row.uid, 0, {}};
        if (const auto owner = owners.find(row.inode); owner != owners.end()) {
            holder.pid = owner->second;
            holder.program =
                PrintableProgramName(ReadFile("/proc/" + std::to_string(holder.pid) + "/comm"));
        }
        holders.push_back(std::move(holder));
    }
    return holders;
}

int ThisProcessId() {
    return static_cast<int>(::getpid());
}
