// SPDX-License-Identifier: MIT
#include <cstdio>

#include "app/FarsweepApp.h"
#include "platform/system/ProcessUser.h"

int main(int argc, char** argv) {
    // A desktop tool has no business with root's rights; the install step grants the one
    // capability discovery may want (binding port 67) to the program instead.
    if (RunsAsAdministrator()) {
        std::fprintf(stderr,
                     "lumisca: refusing to run as root; start it as your own user (the search "
                     "needs no administrator rights)\n");
        return 1;
    }
    CFarsweepApp app(argc, argv);
    app.InitInstance();
    return app.ExitInstance();
}
