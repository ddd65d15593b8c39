// SPDX-License-Identifier: MIT
#include "app/InfoOptions.h"

#include "lumisca/Version.h"

namespace {

const char* const kHelp =
    "Usage: lumisca [--help | --version]\n"
    "Finds the network storage devices of the accepted vendors on the local network (UDP\n"
    "broadcast query from port 67, SSDP on a private multicast group, SSDP from every local\n"
    "IPv4 address), lists them in a small window and opens the chosen device's web page\n"
    "(Log In) or its shared storage (My Storage). One copy runs per user; starting another\n"
    "brings the running window to the front.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "Any other argument is ignored.\n"
    "\n"
    "Environment:\n"
    "  LUMISCA_LOG=PATH       write the diagnostic log of the search to PATH\n"
    "  LUMISCA_BASE_DIR=PATH  keep the working folder below PATH instead of the user's data\n"
    "                         folder\n"
    "\n"
    "Exit status: 1 when started as root, which Lumisca refuses, or where no display can be\n"
    "opened; 0 otherwise.\n"
    "\n"
    "The broadcast search gets its socket on port 67 from a small helper that alone holds\n"
    "the right to bind it (cap_net_bind_service); without it the SSDP searches go on alone.\n"
    "See lumisca(1).\n";

}  // namespace

std::optional<std::string> InfoOptionText(const std::vector<std::string>& arguments) {
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--help") {
            return std::string(kHelp);
        }
        if (arguments[i] == "--version") {
            return std::string("lumisca ") + kLumiscaVersion + '\n';
        }
    }
    return std::nullopt;
}
