// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a user may name to be asked directly: one IPv4 address ("198.18.4.20"), a range in CIDR
// form no larger than a /16 ("198.18.0.0/16"), or a host name, resolved once to its IPv4
// addresses. Addresses are in host byte order.
inline constexpr int kWidestAddressPrefix = 16;
// All ranges together: four /16s.
inline constexpr std::size_t kMaxAskedAddresses = 4 * 65536;

// Appends target's addresses to addresses (a range without its network and broadcast address,
// unless it is a /31 or /32). Empty on success, else a message for the user naming target.
std::string AddAddressTarget(const std::string& target, std::vector<std::uint32_t>& addresses);

// Every address once, in the order first named.
void RemoveRepeatedAddresses(std::vector<std::uint32_t>& addresses);
