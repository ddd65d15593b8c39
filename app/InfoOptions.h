// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

// The program reads no command line but for two requests that print and end it: --help and
// --version. Anything else is ignored, as it always was.

// arguments: the program name first, as main received them. The text to print when one of
// the two is among them (the first that is), nullopt when the program is to start.
std::optional<std::string> InfoOptionText(const std::vector<std::string>& arguments);
