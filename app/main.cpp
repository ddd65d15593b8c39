// SPDX-License-Identifier: MIT
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/DisplayOpening.h"
#include "app/FarsweepApp.h"
#include "app/InfoOptions.h"
#include "platform/SessionBus.h"
#include "platform/StartupNotice.h"
#include "platform/system/ProcessUser.h"

int main(int argc, char** argv) {
    if (const auto text = InfoOptionText(std::vector<std::string>(argv, argv + argc))) {
        std::fputs(text->c_str(), stdout);
        return 0;
    }
    // A desktop tool has no business with root's rights; the port-67 helper holds the one
    // privilege the search uses.
    if (RunsAsRoot()) {
        std::fprintf(stderr,
                     "lumisca: refusing to run as root; start it as your own user (the search "
                     "needs no administrator rights)\n");
        return 1;
    }
    // Before the application object, which takes the launcher's notice out of the environment
    // and may connect to the session bus.
    CStartupNotice notice = ReadStartupNotice();
    KeepSessionBusFromBeingAutolaunched();
    auto opening = std::make_unique<CDisplayOpening>();
    CFarsweepApp app(argc, argv, std::move(notice));
    opening.reset();
    app.InitInstance();
    return app.ExitInstance();
}
