// SPDX-License-Identifier: MIT
// The arguments both burst receivers of scan_burst.sh take, and the test-LAN check both need:
// they broadcast, so they run only inside a test LAN's program host.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/net/TestLan.h"

struct BurstArguments {
    std::size_t expected = 0;
    std::chrono::milliseconds timeout{0};
};

// 0 with the arguments read, else the program's exit status (2 bad usage, 1 no test LAN).
inline int ReadBurstArguments(int argc, char** argv, const char* program,
                              BurstArguments& arguments) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s EXPECTED_DEVICES TIMEOUT_MS\n", argv[0]);
        return 2;
    }
    if (const std::string why = testlan::WhyNotInTestLan(); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", program, why.c_str());
        return 1;
    }
    arguments.expected = std::strtoul(argv[1], nullptr, 10);
    arguments.timeout = std::chrono::milliseconds(std::strtol(argv[2], nullptr, 10));
    return 0;
}
