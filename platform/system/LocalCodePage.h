// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

// Device records hold 8-bit text in the system's code page; the Qt-free tools print UTF-8.
// The result carries the input's bytes that are no text of the code page as they are: readers
// of it still meet bytes that are not UTF-8.
std::string LocalToUtf8(std::string_view text);
