// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

// Runs a system tool (an argument vector, never a shell; found on PATH, in the C locale) and
// collects what it prints on standard output and standard error, at most maxBytes of it; a
// tool still running after timeout is killed. The tool's exit status, or -1 when it could not
// be started or did not end in time.
int RunForOutput(const std::vector<std::string>& arguments, std::string& output,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5),
                 std::size_t maxBytes = 1024 * 1024);

// The contents of a small text file of the system (a /proc or /sys entry), or empty.
std::string ReadSystemText(const std::string& path, std::size_t maxBytes = 64 * 1024);
