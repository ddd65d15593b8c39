// SPDX-License-Identifier: MIT
#include "platform/system/Neighbours.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "platform/system/Ipv4Text.h"

namespace {

constexpr unsigned kComplete = 0x2;  // ATF_COM

std::string_view NextField(std::string_view& line) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const std::size_t end = std::min(line.find(' '), line.size());
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

}  // namespace

std::unordered_set<std::uint32_t> ParseArpTable(std::string_view table) {
    std::unordered_set<std::uint32_t> known;
    bool header = true;
    while (!table.empty()) {
        const std::size_t end = std::min(table.find('\n'), table.size());
        std::string_view line = table.substr(0, end);
        table.remove_prefix(std::min(end + 1, table.size()));
        if (header) {
            header = false;
            continue;
        }
        const std::string_view address = NextField(line);
        NextField(line);  // hardware type
        std::string_view flags = NextField(line);
        if (flags.starts_with("0x")) {
            flags.remove_prefix(2);
        }
        unsigned value = 0;
        const auto [rest, error] =
            std::from_chars(flags.data(), flags.data() + flags.size(), value, 16);
        const std::optional<std::uint32_t> parsed = ParseDottedQuad(address);
        if (error == std::errc() && rest == flags.data() + flags.size() && flags.size() > 0 &&
            (value & kComplete) != 0 && parsed) {
            known.insert(*parsed);
        }
    }
    return known;
}
