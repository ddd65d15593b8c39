// SPDX-License-Identifier: MIT
#pragma once

#include <system_error>

#include "platform/system/Sockets.h"

// A socket handed from one process to another over a local socket (one end of a
// SOCK_SEQPACKET socket pair), with the sender's result: one message of a 32-bit error number
// and, when there is no error, the socket itself (SCM_RIGHTS). POSIX only.

// Sends that message; error is 0 exactly when socket is not kNoSocket.
std::error_code PassSocket(SocketHandle channel, SocketHandle socket, int error);

struct PassedSocket {
    bool answered = false;         // one whole, well-formed message came
    int error = 0;                 // the sender's error number (0: socket holds the socket)
    SocketHandle socket = kNoSocket;  // close-on-exec
};
// Waits at most timeoutMs for that message. Anything else (no message in time, the other end
// closed, a cut message, a socket with an error, several sockets) is no answer, and every
// descriptor that came with it is closed.
PassedSocket ReceivePassedSocket(SocketHandle channel, int timeoutMs);
