// SPDX-License-Identifier: MIT
#include "platform/system/Port67Socket.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "platform/system/SocketPassing.h"

// The helper's folders, fixed when the program was built (CMake): the installed copy in the
// build's own libexec folder and in the distribution's, and the build tree's copy with the
// build tree it belongs to.
#ifndef LUMISCA_PORT67_HELPER_INSTALLED
#error "LUMISCA_PORT67_HELPER_INSTALLED names the installed helper"
#endif

namespace {

constexpr const char* kInstalledHelpers[] = {LUMISCA_PORT67_HELPER_INSTALLED,
                                             "/usr/libexec/lumisca/lumisca-port67"};
// The descriptor on which the helper answers.
constexpr int kHelperChannel = 3;
// The helper binds one socket and ends; far longer than that means it hangs.
constexpr int kAnswerTimeoutMs = 5000;
constexpr std::uint16_t kPort67 = 67;

bool IsFile(const char* path) {
    struct stat status = {};
    return ::stat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// True when the running program's file lies in the build tree it was built in: only such a
// program trusts that tree's helper as much as it trusts itself. Never for a package's build,
// which names no build tree.
bool RunsFromBuildTree() {
    if (std::string_view(LUMISCA_BUILD_TREE).empty()) {
        return false;
    }
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    const std::string tree = std::string(LUMISCA_BUILD_TREE) + "/";
    return !error && self.compare(0, tree.size(), tree) == 0;
}

// Starts the helper with channel as its descriptor 3, an empty environment and no argument
// but its name, signals as the system starts a program. The spawn's error number (0: started).
int StartHelper(const std::string& path, int channel, pid_t& pid) {
    // dup2 onto the same number would leave the close-on-exec flag standing.
    const int moved = channel == kHelperChannel ? ::fcntl(channel, F_DUPFD_CLOEXEC, 4) : channel;
    if (moved < 0) {
        return errno;
    }
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_adddup2(&actions, moved, kHelperChannel);
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string name = path;
    std::array<char*, 2> argv = {name.data(), nullptr};
    std::array<char*, 1> environment = {nullptr};
    const int error = ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(),
                                    environment.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (moved != channel) {
        ::close(moved);
    }
    return error;
}

// Collects the helper; one that did not answer is ended first.
void EndHelper(pid_t pid, bool answered) {
    if (!answered) {
        ::kill(pid, SIGKILL);
    }
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool IsPort67Socket(SocketHandle socket) {
    int type = 0;
    socklen_t typeSize = sizeof type;
    sockaddr_in local{};
    socklen_t localSize = sizeof local;
    return ::getsockopt(static_cast<int>(socket), SOL_SOCKET, SO_TYPE, &type, &typeSize) == 0 &&
           type == SOCK_DGRAM &&
           ::getsockname(static_cast<int>(socket), reinterpret_cast<sockaddr*>(&local),
                         &localSize) == 0 &&
           local.sin_family == AF_INET && ntohs(local.sin_port) == kPort67;
}

}  // namespace

Port67Helper FindPort67Helper() {
    for (const char* installed : kInstalledHelpers) {
        if (IsFile(installed)) {
            return {installed, true, true, {}};
        }
    }
    if (RunsFromBuildTree()) {
        return {LUMISCA_PORT67_HELPER_BUILT, false, IsFile(LUMISCA_PORT67_HELPER_BUILT),
                LUMISCA_BUILD_TREE};
    }
    return {kInstalledHelpers[0], true, false, {}};
}

SocketHandle OpenPort67Socket(std::error_code& ec) {
    const Port67Helper helper = FindPort67Helper();
    if (!helper.found) {
        ec = Port67Error::kHelperMissing;
        return kNoSocket;
    }
    std::array<int, 2> ends{};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) != 0) {
        ec = {errno, std::system_category()};
        return kNoSocket;
    }
    pid_t pid = 0;
    const int started = StartHelper(helper.path, ends[1], pid);
    ::close(ends[1]);
    if (started != 0) {
        ::close(ends[0]);
        ec = started == ENOENT ? Port67Error::kHelperMissing : Port67Error::kHelperNotStarted;
        return kNoSocket;
    }
    const PassedSocket passed = ReceivePassedSocket(ends[0], kAnswerTimeoutMs);
    ::close(ends[0]);
    EndHelper(pid, passed.answered);
    if (!passed.answered) {
        ec = Port67Error::kHelperSilent;
        return kNoSocket;
    }
    if (passed.error != 0) {
        ec = {passed.error, std::system_category()};
        return kNoSocket;
    }
    if (!IsPort67Socket(passed.socket)) {
        CloseUdpSocket(passed.socket);
        ec = Port67Error::kHelperWrongSocket;
        return kNoSocket;
    }
    ec.clear();
    return passed.socket;
}
