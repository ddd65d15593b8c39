// SPDX-License-Identifier: MIT
#include "tools/simulator/Target.h"

#include <charconv>
#include <string>

bool ParseTarget(std::string_view text, boost::asio::ip::udp::endpoint& endpoint) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    boost::system::error_code ec;
    const auto address = boost::asio::ip::make_address_v4(std::string(text.substr(0, colon)), ec);
    unsigned short port = 0;
    const std::string_view portText = text.substr(colon + 1);
    const auto [end, portError] =
        std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec || portError != std::errc() || end != portText.data() + portText.size()) {
        return false;
    }
    endpoint = {address, port};
    return true;
}
