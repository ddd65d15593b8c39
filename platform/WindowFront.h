// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

// Brings a top-level window in front of the others without leaving it on top: raised (the
// keyboard focus is not moved), then, where an EWMH window manager runs, marked "above" and
// unmarked at once. A minimised window stays minimised. On Wayland, where a client may not raise
// itself, the window asks to be activated with `activationToken` (a token the launcher gave the
// start that asked for this); without one the compositor decides.
void BringWindowToFront(QWidget* window, const QString& activationToken = {});
