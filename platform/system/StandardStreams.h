// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdio>

// The discovery log echoes its lines to standard output. A tool whose result goes to standard
// output calls this once, before discovery starts: from then on whatever is written to
// standard output goes to standard error, and the returned stream writes to the original
// standard output. Falls back to stdout itself when the streams cannot be split.
std::FILE* SplitResultFromStandardOutput();

// True when a write of bytes bytes to stream, whose buffer is empty, would not wait now: a
// file, or a pipe, socket or terminal with room (or one that fails at once); false for more
// than a pipe takes in one piece (4096 bytes). A reader that stops reading fills a pipe; a
// writer that must not be held up by it looks here first. On Windows, which cannot tell,
// true up to that size.
bool WritesWithoutWaiting(std::FILE* stream, std::size_t bytes);
