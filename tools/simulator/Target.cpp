// SPDX-License-Identifier: MIT
#include "tools/simulator/Target.h"

#include <charconv>
#include <optional>

#include "platform/system/Ipv4Text.h"

bool ParseTarget(std::string_view text, boost::asio::ip::udp::endpoint& endpoint) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::optional<std::uint32_t> address = ParseDottedQuad(text.substr(0, colon));
    unsigned short port = 0;
    const std::string_view portText = text.substr(colon + 1);
    const auto [end, portError] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (!address || portError != std::errc() || end != portText.data() + portText.size()) {
        return false;
    }
    endpoint = {boost::asio::ip::address_v4(*address), port};
    return true;
}
