// SPDX-License-Identifier: MIT
#pragma once

#include <cstdlib>
#include <string>

// Environment settings of a test, on every system the tests are built for. On Windows a
// variable set to empty text is removed, which the code under test reads the same way.

inline void SetTestEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
    _putenv_s(name, value.c_str());
#else
    setenv(name, value.c_str(), 1);
#endif
}

inline void UnsetTestEnvironment(const char* name) {
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}
