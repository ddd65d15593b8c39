// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>

// The discovery log echoes its lines to standard output. A tool whose result goes to standard
// output calls this once, before discovery starts: from then on whatever is written to
// standard output goes to standard error, and the returned stream writes to the original
// standard output. Falls back to stdout itself when the streams cannot be split.
std::FILE* SplitResultFromStandardOutput();
