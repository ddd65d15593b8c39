// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Device texts (8-bit text from the network, in the device records) as UTF-8, the form of every
// text on this side and of what the window shows. Well-formed UTF-8 stands as it is, whatever
// the system; other bytes are read in the system's 8-bit code page: the ANSI code page on
// Windows, the locale's encoding on Linux, and Latin-1 where that is UTF-8 or does not take
// them. The result is always well-formed UTF-8.
std::string LocalToUtf8(std::string_view text);

// The system's part of it: text that is not UTF-8, through the system's 8-bit code page.
std::string CodePageToUtf8(std::string_view text);
