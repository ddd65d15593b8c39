// SPDX-License-Identifier: MIT
#include "discovery/reach/AddressTargets.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <unordered_set>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/udp.hpp>

#include "platform/system/Ipv4Text.h"

namespace {

namespace ip = boost::asio::ip;

constexpr std::size_t kMaxHostNameSize = 253;

bool ReadAddress(const std::string& text, std::uint32_t& address) {
    const std::optional<std::uint32_t> parsed = ParseDottedQuad(text);
    if (!parsed) {
        return false;
    }
    address = *parsed;
    return true;
}

std::string AddRange(const std::string& target, std::size_t slash,
                     std::vector<std::uint32_t>& addresses) {
    const std::string base = target.substr(0, slash);
    const std::string prefixText = target.substr(slash + 1);
    std::uint32_t address = 0;
    int prefix = -1;
    const auto [end, ec] =
        std::from_chars(prefixText.data(), prefixText.data() + prefixText.size(), prefix);
    if (!ReadAddress(base, address) || ec != std::errc() ||
        end != prefixText.data() + prefixText.size() || prefix < 0 || prefix > 32) {
        return "'" + target + "' is not a range of the form ADDRESS/PREFIX (e.g. 198.18.0.0/24)";
    }
    if (prefix < kWidestAddressPrefix) {
        return "'" + target + "' is larger than a /16 (at most 65536 addresses)";
    }
    const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
    const std::uint64_t first = address & mask;
    const std::uint64_t last = first | ~mask;
    // The network's own address and its broadcast address are not devices.
    const std::uint64_t skip = prefix <= 30 ? 1 : 0;
    for (std::uint64_t a = first + skip; a + skip <= last; ++a) {
        addresses.push_back(static_cast<std::uint32_t>(a));
    }
    return {};
}

bool LooksNumeric(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isdigit(c) != 0 || c == '.';
    });
}

bool IsHostNameText(const std::string& name) {
    return !name.empty() && name.size() <= kMaxHostNameSize && name.front() != '-' &&
           name.front() != '.' && std::all_of(name.begin(), name.end(), [](unsigned char c) {
               return std::isalnum(c) != 0 || c == '-' || c == '.';
           });
}

std::string AddHostName(const std::string& name, std::vector<std::uint32_t>& addresses) {
    if (!IsHostNameText(name)) {
        return "'" + name +
               "' is neither an IPv4 address, a range like 198.18.0.0/24 nor a host name";
    }
    boost::asio::io_context io;
    ip::udp::resolver resolver(io);
    boost::system::error_code ec;
    const auto results = resolver.resolve(ip::udp::v4(), name, "", ec);
    std::size_t found = 0;
    for (const auto& entry : results) {
        if (entry.endpoint().address().is_v4()) {
            addresses.push_back(entry.endpoint().address().to_v4().to_uint());
            ++found;
        }
    }
    if (ec || found == 0) {
        return "'" + name + "' (a host name) does not resolve to an IPv4 address" +
               (ec ? " (" + ec.message() + ")" : "");
    }
    return {};
}

}  // namespace

std::string AddAddressTarget(const std::string& target, std::vector<std::uint32_t>& addresses) {
    const std::size_t before = addresses.size();
    std::string error;
    std::uint32_t address = 0;
    if (const std::size_t slash = target.find('/'); slash != std::string::npos) {
        error = AddRange(target, slash, addresses);
    } else if (ReadAddress(target, address)) {
        addresses.push_back(address);
    } else if (LooksNumeric(target)) {
        // Never handed to the resolver, which would ask a name server for it.
        error = "'" + target + "' is not an IPv4 address (four numbers 0 to 255, e.g. 198.18.4.20)";
    } else {
        error = AddHostName(target, addresses);
    }
    if (error.empty() && addresses.size() > kMaxAskedAddresses) {
        error = "too many addresses to ask with '" + target + "' (at most " +
                std::to_string(kMaxAskedAddresses) + " in all)";
    }
    if (!error.empty()) {
        addresses.resize(before);
    }
    return error;
}

void RemoveRepeatedAddresses(std::vector<std::uint32_t>& addresses) {
    std::unordered_set<std::uint32_t> seen;
    seen.reserve(addresses.size());
    const auto end = std::remove_if(addresses.begin(), addresses.end(),
                                    [&](std::uint32_t a) { return !seen.insert(a).second; });
    addresses.erase(end, addresses.end());
}
