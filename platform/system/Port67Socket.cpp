// SPDX-License-Identifier: MIT
#include "platform/system/Port67Socket.h"

namespace {

constexpr std::uint16_t kPort67 = 67;

class CPort67Category : public std::error_category {
public:
    const char* name() const noexcept override { return "port 67 helper"; }
    std::string message(int value) const override {
        switch (static_cast<Port67Error>(value)) {
            case Port67Error::kHelperMissing:
                return "the helper that binds port 67 is not installed";
            case Port67Error::kHelperNotStarted:
                return "the helper that binds port 67 could not be started";
            case Port67Error::kHelperSilent:
                return "the helper that binds port 67 ended without handing over a socket";
            case Port67Error::kHelperWrongSocket:
                return "the helper that binds port 67 handed over something else";
        }
        return "unknown port 67 helper error";
    }
};

}  // namespace

const std::error_category& Port67Category() {
    static const CPort67Category category;
    return category;
}

std::error_code make_error_code(Port67Error error) {
    return {static_cast<int>(error), Port67Category()};
}

SocketHandle BindPort67Socket(std::error_code& ec) {
    const SocketHandle socket = OpenUdpSocket(ec);
    if (ec) {
        return kNoSocket;
    }
    if (!(ec = ShareAddress(socket)) && !(ec = AllowBroadcast(socket)) &&
        !(ec = BindUdp(socket, {0, kPort67}))) {
        return socket;
    }
    CloseUdpSocket(socket);
    return kNoSocket;
}
