// SPDX-License-Identifier: MIT
#pragma once

// The Qt application object a test fixture needs, with the argument vector it must outlive.
// Declare it as the fixture's first member so that it exists before anything else.
template <class Application>
class CTestApplication {
public:
    CTestApplication() = default;
    CTestApplication(const CTestApplication&) = delete;
    CTestApplication& operator=(const CTestApplication&) = delete;

private:
    int m_argc = 1;
    char m_arg0[8] = "test";
    char* m_argv[1] = {m_arg0};
    Application m_app{m_argc, m_argv};
};
