// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// What the command line asks lumisca-scan to do.
struct ScanOptions {
    double timeoutSeconds = 4.0;
    // End a one-shot scan once no new device has come for this long; 0: wait the timeout.
    int quietMilliseconds = 0;
    bool json = false;
    bool watch = false;
    bool byDevice = false;
    bool help = false;
    bool version = false;
    // Addresses, ranges (up to /16) and host names to ask directly, as given.
    std::vector<std::string> addresses;
    double rate = 2000.0;  // datagrams per second of the direct asking
    bool forget = false;
    bool diagnose = false;
    // The local interfaces to search through, as given; empty: every one.
    std::vector<std::string> interfaces;
    // The diagnostic log to standard error.
    bool verbose = false;
};

struct ScanOptionsResult {
    ScanOptions options;
    // Empty when the arguments are good; otherwise the message for the user.
    std::string error;
    // The full --help text, filled on every call.
    std::string helpText;
};

inline constexpr double kMaxTimeoutSeconds = 3600.0;
inline constexpr int kMaxQuietMilliseconds = 3600000;
inline constexpr double kMaxAskingRate = 1000000.0;

// arguments: the program name first, then the arguments as main received them.
ScanOptionsResult ParseScanArguments(const std::vector<std::string>& arguments);

// What --version prints: the program's name and the project's version, one line.
std::string VersionText();
