// SPDX-License-Identifier: MIT
#include "app/DisplayOpening.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

// Only the main thread opens the display, before any other thread of the program exists.
QtMessageHandler previous = nullptr;
std::vector<HeldMessage> held;

std::string EnvironmentText(const char* name) {
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? std::string(name) + " is not set"
                           : std::string(name) + "=" + value.toStdString();
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    if (type != QtFatalMsg) {
        held.push_back({type, text});
        return;
    }
    std::fprintf(stderr,
                 "lumisca: no display was found to show the window on (%s, %s); start Lumisca "
                 "in a desktop session\n",
                 EnvironmentText("DISPLAY").c_str(), EnvironmentText("WAYLAND_DISPLAY").c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

CDisplayOpening::CDisplayOpening() {
    previous = qInstallMessageHandler(HoldOrEnd);
}

CDisplayOpening::~CDisplayOpening() {
    qInstallMessageHandler(previous);
    const QMessageLogContext context;
    for (const HeldMessage& message : held) {
        if (previous != nullptr) {
            previous(message.type, context, message.text);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(message.text));
        }
    }
    held.clear();
}
