// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <system_error>

#include "platform/system/Sockets.h"

// The socket of the broadcast search: UDP over IPv4 bound to port 67 of every address, with
// the broadcast option, and shared with the sockets of other programs that allow it
// (SO_REUSEADDR, as DHCP servers bind the port).
//
// On Linux binding a port below 1024 needs cap_net_bind_service. No program that links a
// toolkit holds it (such a program loads plugins its user names): a small helper,
// lumisca-port67, holds it as a file capability, binds the socket, hands it over on a local
// socket and ends. Windows needs no privilege for the port; there the process binds it itself.

// The helper OpenPort67Socket starts: the installed one (its folders fixed when the program
// was built, root's), else, for a program that runs from its build tree, the build tree's own
// copy. Never a path from the environment.
struct Port67Helper {
    std::string path;        // empty where no helper is used (Windows)
    bool installed = false;  // an installed copy, which may hold the capability
    bool found = false;      // the file is there
    std::string buildTree;   // the build tree of a build tree's copy, else empty
};
Port67Helper FindPort67Helper();

// The broadcast search's socket, from the helper (Linux) or bound here (Windows), not
// inherited by programs started later. kNoSocket and ec on failure: the bind's own error
// (permission_denied without the privilege, address_in_use when another program holds the
// port without sharing it) or one of Port67Error.
SocketHandle OpenPort67Socket(std::error_code& ec);

// Opens, configures and binds that socket in this process; the helper's one job.
SocketHandle BindPort67Socket(std::error_code& ec);

// What can go wrong with the helper itself, beside the bind.
enum class Port67Error {
    kHelperMissing = 1,    // no helper file
    kHelperNotStarted,     // it could not be started
    kHelperSilent,         // it ended, or took too long, without an answer
    kHelperWrongSocket,    // it handed over something else than a socket bound to port 67
};
const std::error_category& Port67Category();
std::error_code make_error_code(Port67Error error);

template <>
struct std::is_error_code_enum<Port67Error> : std::true_type {};
