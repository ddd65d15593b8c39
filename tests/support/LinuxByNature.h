// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

// A test of what only the Linux side has (the environment's locale, XDG folders and their
// modes, the desktop's file managers): skipped, with the reason, in the Windows build, which
// runs the rest of its suite under Wine.
#ifdef _WIN32
#define SKIP_LINUX_BY_NATURE(why) GTEST_SKIP() << "Linux by nature: " << (why)
#else
#define SKIP_LINUX_BY_NATURE(why) static_cast<void>(why)
#endif
