// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Windows only: UTF-8, the form of every path and name on this side, and the system's wide
// text, both ways.
std::wstring ToWide(const std::string& text);
std::string ToUtf8(const std::wstring& text);
