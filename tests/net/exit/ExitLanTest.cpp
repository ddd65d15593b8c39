// SPDX-License-Identifier: MIT
// A program that stops discovery and returns from main under a flood of replies must end
// cleanly: the registry, the hand-over and the log outlive every receive thread that can reach
// them (with AddressSanitizer a destroyed registry showed as a use after free in 1 of 5 runs).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/net/TestLan.h"
#include "tests/net/coordinator/NetTestSupport.h"

namespace {

// Runs program and waits for it at most timeout; its exit code, or -1 when it did not end
// (then it is killed) or did not exit normally.
int RunWithTimeout(const std::string& program, std::chrono::seconds timeout) {
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    const auto end = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ExitLan, ReturningFromMainUnderAReplyFloodEndsCleanly) {
    ASSERT_EQ(testlan::WhyNotInTestLan(), "");
    const std::string driver = testlan::Env("LUMISCA_EXIT_DRIVER");
    ASSERT_FALSE(driver.empty());
    // Distinct replies to the group port and to port 67, far more than the runs take (the
    // driver waits until it hears them).
    testlan::Simulator ssdp(
        1, {"--device", "address=" + testlan::DeviceAddress(1) + " id=fl host=nas vendor=KAVEM",
            "--flood", "50000000", "--rate", "100000", "--send", "ssdp", "--to",
            testlan::ProgramAddress() + ":1900"});
    testlan::Simulator broadcast(
        2, {"--device", "address=" + testlan::DeviceAddress(2) + " id=fb host=nas vendor=KAVEM",
            "--flood", "50000000", "--rate", "100000", "--send", "broadcast", "--to",
            testlan::ProgramAddress() + ":67"});
    CTempFolder folder;
    for (int run = 0; run < 20; ++run) {
        // Half the runs with the log on, which widened the window.
        if (run % 2 == 0) {
            setenv("LUMISCA_LOG", folder.File("exit.log").c_str(), 1);
        } else {
            unsetenv("LUMISCA_LOG");
        }
        EXPECT_EQ(RunWithTimeout(driver, std::chrono::seconds(30)), 0) << "run " << run;
    }
    unsetenv("LUMISCA_LOG");
}

}  // namespace
