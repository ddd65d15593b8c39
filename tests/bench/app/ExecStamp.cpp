// SPDX-License-Identifier: MIT
// The last helper before the program under app_startup_bench: writes the wall-clock time of
// the program's own start on standard error ("exec_ns=NS") and becomes the program.
//   lumisca-exec-stamp PROGRAM [ARGUMENTS...]
#include <time.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "exec_ns=%lld\n",
                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stderr);
    ::execv(argv[1], argv + 1);
    std::perror("lumisca-exec-stamp");
    return 127;
}
